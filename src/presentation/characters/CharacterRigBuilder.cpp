// Builds the flat character rigs from content/characters/rig.json: the child templates per
// gender and age band (for the boot object's CharacterManager) and the mother; the level scene
// and the home make their characters from them.
#include "presentation/characters/CharacterRigBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <memory>

#include "platform/engine/Animator.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/FileIO.h"
#include "platform/services/Paths.h"
#include "presentation/characters/CharacterManager.h"
#include "presentation/characters/CharacterWidget.h"
#include "presentation/characters/MotherWidget.h"
#include "presentation/characters/ReactionRelay.h"
#include "presentation/characters/RigPose.h"
#include "presentation/effects/ObjectRevealWidget.h"
#include "presentation/effects/ParticleEffect.h"
#include "presentation/placeables/ClothesPlaceableObject.h"

namespace sprout {
namespace {

// Draw order of a character's layers; a scene puts its stage below 10.
constexpr int kBodyOrder = 10, kClothesOrder = 11, kPoseOrder = 12, kFaceOrder = 13, kLidsOrder = 14, kHairOrder = 15,
              kHatOrder = 16, kTearsOrder = 17;

struct Ctx {
    std::string source;
    std::string* error;
    bool failed = false;
    void Fail(const std::string& where, const std::string& why) {
        if (failed) return;
        failed = true;
        if (error) *error = fmt::format("{}: {}: {}", source, where, why);
    }
    std::string Text(const Json& o, const char* key, const std::string& where, bool required = true) {
        auto it = o.find(key);
        if (it != o.end() && it->is_string()) return it->get<std::string>();
        if (it != o.end() || required) Fail(where, fmt::format("\"{}\" must be a text", key));
        return {};
    }
    float Number(const Json& o, const char* key, float fallback) {
        auto it = o.find(key);
        return it != o.end() && it->is_number() ? it->get<float>() : fallback;
    }
    glm::vec2 Vec2(const Json& o, const char* key, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
            Fail(where, fmt::format("\"{}\" must be [x, y]", key));
            return glm::vec2(0.f);
        }
        return {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
};

std::shared_ptr<const AnimatorController> LoadController(Ctx& ctx, const std::string& path, const std::string& where) {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    const std::string full = Paths::ContentDir() + "/" + path;
    if (auto it = cache.find(full); it != cache.end()) return it->second;
    auto text = ReadWholeFile(full);
    if (!text) {
        ctx.Fail(where, "cannot read animator " + path);
        return nullptr;
    }
    std::string why;
    auto controller = AnimatorController::FromJsonText(*text, path, &why);
    if (!controller) {
        ctx.Fail(where, why);
        return nullptr;
    }
    cache[full] = controller;
    return controller;
}

SpriteRenderer* Layer(Object* parent, const char* name, const std::string& sprite, glm::vec2 size, int order,
                      glm::vec2 pivot = {0.5f, 0.f}) {
    Object* o = Object::Create(name, parent);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->size = size;
    r->pivot = pivot;
    r->sorting_order = order;
    if (sprite.empty()) r->SetEnabled(false);  // nothing to draw until a picture is set
    return r;
}

// The pictures a character switches to (faces, lids, pose layers) all cover its body's canvas:
// the body, always drawn, carries them, so a window has them ready before a reaction shows one.
void ReadyAtTheBody(SpriteRenderer* body, std::vector<std::string> art, const std::vector<RigPose::Pose>& poses) {
    for (const RigPose::Pose& p : poses) art.push_back(p.layer);
    std::erase_if(art, [](const std::string& a) { return a.empty(); });
    std::sort(art.begin(), art.end());
    art.erase(std::unique(art.begin(), art.end()), art.end());
    body->alternates = std::move(art);
}

std::vector<RigPose::Pose> ReadPoses(Ctx& ctx, const Json& model, const std::string& where) {
    std::vector<RigPose::Pose> poses;
    auto it = model.find("poses");
    if (it == model.end()) return poses;
    if (!it->is_object()) {
        ctx.Fail(where, "\"poses\" must be an object of state names");
        return poses;
    }
    for (auto& [state, p] : it->items()) {
        if (!p.is_object()) {
            ctx.Fail(where + ".poses." + state, "expected an object");
            break;
        }
        RigPose::Pose pose;
        pose.state = state;
        pose.bob = ctx.Number(p, "bob", 0.f);
        pose.sway = ctx.Number(p, "sway", 0.f);
        pose.pulse = ctx.Number(p, "pulse", 0.f);
        pose.frequency = ctx.Number(p, "frequency", 1.f);
        pose.layer = ctx.Text(p, "layer", where + ".poses." + state, false);
        poses.push_back(pose);
    }
    return poses;
}

CharacterWidget* BuildChild(Ctx& ctx, const Json& model, const std::string& where, const std::string& name,
                            Object* parent) {
    if (!model.is_object()) {
        ctx.Fail(where, "expected an object");
        return nullptr;
    }
    const glm::vec2 size = ctx.Vec2(model, "size", where);
    const std::string body_art = ctx.Text(model, "body", where);
    auto body_ctl = LoadController(ctx, ctx.Text(model, "body_animator", where), where);
    std::shared_ptr<const AnimatorController> face_ctl;
    if (model.contains("face_animator")) face_ctl = LoadController(ctx, ctx.Text(model, "face_animator", where), where);
    const Json faces = model.value("faces", Json::object());
    const std::string neutral = ctx.Text(faces, "neutral", where + ".faces");
    const std::string happy = ctx.Text(faces, "happy", where + ".faces");
    const std::string sad = ctx.Text(faces, "sad", where + ".faces");
    const std::string bawling = ctx.Text(faces, "bawling", where + ".faces");
    // Faces a set may ask for beyond the reactions; a model without one shows its neutral face.
    auto optional_face = [&](const char* key) {
        return faces.contains(key) ? ctx.Text(faces, key, where + ".faces") : neutral;
    };
    const std::string surprized = optional_face("surprized"), worried = optional_face("worried"),
                      proud = optional_face("proud");
    const glm::vec2 pivot = ctx.Vec2(model, "head_pivot", where);
    auto state = TryParse<CharacterState>(model.value("character_state", std::string("idle")));
    if (!state) ctx.Fail(where, "unknown \"character_state\"");
    if (ctx.failed) return nullptr;

    Object* root = Object::Create(name, parent);
    auto* widget = root->AddComponent<CharacterWidget>();
    widget->character_state = *state;
    auto* body_anim = root->AddComponent<Animator>();
    body_anim->controller = body_ctl;
    if (body_anim->controller) body_anim->Play(body_anim->controller->default_state);
    widget->my_animator = body_anim;
    root->AddComponent<ReactionRelay>();
    auto* pose = root->AddComponent<RigPose>();
    pose->animator = body_anim;
    pose->poses = ReadPoses(ctx, model, where);

    Object* visual = Object::Create("visual", root);
    pose->body = visual;
    SpriteRenderer* child_body = Layer(visual, "body", body_art, size, kBodyOrder);
    widget->body_skinned_mesh_renderer = Layer(visual, "clothes", "", size, kClothesOrder);
    SpriteRenderer* face = Layer(visual, "face", neutral, size, kFaceOrder);
    widget->face_mesh_renderer = face;
    widget->happy_face = happy;
    widget->sad_face = sad;
    widget->bawling_face = bawling;
    widget->surprized_face = surprized;
    widget->worried_face = worried;
    widget->proud_face = proud;
    if (face_ctl) {
        auto* face_anim = root->AddComponent<Animator>();
        face_anim->controller = face_ctl;
        if (face_anim->controller) face_anim->Play(face_anim->controller->default_state);
        widget->face_animator = face_anim;
        pose->gaze_animator = face_anim;
        pose->gaze_target = &face->object();
    }

    // Blinking hides the open-eye objects; the closed-lids picture shows while they are hidden.
    if (model.contains("eye_positions")) {
        SpriteRenderer* lids =
            Layer(&face->object(), "eyelids", ctx.Text(model, "eyes_closed", where), size, kLidsOrder);
        auto* lid_layer = lids->object().AddComponent<EyelidLayer>();
        lid_layer->lids = lids;
        const Json& eyes = model["eye_positions"];
        if (!eyes.is_array() || eyes.size() != 2) ctx.Fail(where, "\"eye_positions\" must hold two points");
        const std::string tear = model.value("tear", std::string());
        const char* eye_names[2] = {"eye_left", "eye_right"};
        for (size_t i = 0; i < 2 && !ctx.failed; ++i) {
            const Json& p = eyes[i];
            glm::vec3 at(p[0].get<float>(), p[1].get<float>(), 0.f);
            Object* eye = Object::Create(eye_names[i], &face->object());
            eye->transform.local_position = at;
            widget->eyes.push_back(eye);
            if (!tear.empty()) {
                Object* tears = Object::Create(i == 0 ? "tears_left" : "tears_right", visual);
                tears->transform.local_position = at - glm::vec3(0.f, 0.08f, 0.f);
                auto* fx = tears->AddComponent<ParticleEffect>();
                fx->velocity = glm::vec3(0.f, -0.9f, 0.f);
                fx->lifetime = 0.7f;
                for (int d = 0; d < 2; ++d) Layer(tears, "drop", tear, {0.14f, 0.14f}, kTearsOrder, {0.5f, 0.5f});
                widget->tears_particle_systems.push_back(fx);
            }
        }
        lid_layer->watched_eye = widget->eyes.empty() ? nullptr : widget->eyes.front();
    }

    if (auto hair = model.find("hair"); hair != model.end()) {
        float s = ctx.Number(*hair, "size", 1.f);
        SpriteRenderer* h = Layer(visual, "hair", ctx.Text(*hair, "sprite", where + ".hair"), {s, s}, kHairOrder);
        h->object().transform.local_position = glm::vec3(pivot, 0.f);
        widget->default_hair = &h->object();
    }
    Object* head = Object::Create("head_pivot", visual);
    head->transform.local_position = glm::vec3(pivot, 0.f);
    head->transform.local_scale = glm::vec3(ctx.Number(model, "head_pivot_scale", 1.f));
    widget->head_pivot_transform = head;
    if (ctx.failed) {
        Object::Destroy(root);
        return nullptr;
    }
    ReadyAtTheBody(child_body,
                   {neutral, happy, sad, bawling, surprized, worried, proud, model.value("eyes_closed", std::string())},
                   pose->poses);
    return widget;
}

bool BuildItems(Ctx& ctx, const Json& g, const std::string& where, CharacterTemplateData& data, Object* holder) {
    for (const char* key : {"hats", "clothes"}) {
        auto it = g.find(key);
        if (it == g.end()) continue;
        if (!it->is_array()) {
            ctx.Fail(where, fmt::format("\"{}\" must be a list", key));
            return false;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& item = (*it)[i];
            std::string iw = fmt::format("{}.{}[{}]", where, key, i);
            auto id = TryParse<PlaceableObjectID>(item.is_object() ? item.value("object_id", std::string()) : "");
            if (!id) {
                ctx.Fail(iw, "\"object_id\" must name an item");
                return false;
            }
            if (std::string(key) == "hats") {
                Object* root = Object::Create(ToString(*id), holder);
                auto* hat = root->AddComponent<PlaceableObject>();
                hat->object_id = *id;
                SpriteRenderer* art = Layer(root, "art", ctx.Text(item, "sprite", iw), {1.f, 1.f}, kHatOrder);
                auto* reveal = root->AddComponent<ObjectRevealWidget>();
                reveal->thing_to_scale = &art->object();
                reveal->end_scale = glm::vec3(1.f);
                hat->my_object_reveal_widget = reveal;
                data.hats.push_back(hat);
            } else {
                Object* root = Object::Create(ToString(*id), holder);
                auto* clothes = root->AddComponent<ClothesPlaceableObject>();
                clothes->object_id = *id;
                clothes->material = ctx.Text(item, "material", iw, false);
                clothes->pre_teen_material = ctx.Text(item, "pre_teen_material", iw, false);
                clothes->teen_material = ctx.Text(item, "teen_material", iw, false);
                clothes->young_adult_material = ctx.Text(item, "young_adult_material", iw, false);
                data.clothes.push_back(clothes);
            }
            if (ctx.failed) return false;
        }
    }
    return true;
}

}  // namespace

const char* CharacterRigBuilder::BandOf(int age) {
    if (age <= 4) return "baby";
    if (age <= 9) return "pre_teen";
    if (age <= 15) return "teen";
    return "young_adult";
}

std::shared_ptr<const Json> CharacterRigBuilder::LoadRig(const std::string& rig_path, std::string* error) {
    const std::string full = Paths::ContentDir() + "/" + rig_path;
    auto text = ReadWholeFile(full);
    if (!text) {
        if (error) *error = rig_path + ": cannot read the file";
        return nullptr;
    }
    auto json = ParseJsonShared(*text, full);
    if (!json || !json->is_object()) {
        if (error) *error = rig_path + ": not a JSON object";
        return nullptr;
    }
    return json;
}

CharacterWidget* CharacterRigBuilder::BuildChildModel(const Json& rig, const std::string& gender,
                                                      const std::string& band, Object* parent, std::string* error) {
    Ctx ctx{kRigFile, error};
    auto g = rig.find(gender);
    if (g == rig.end() || !g->is_object() || !g->contains(band)) {
        ctx.Fail(gender, "no \"" + band + "\" model");
        return nullptr;
    }
    return BuildChild(ctx, (*g)[band], gender + "." + band, "child_" + band, parent);
}

bool CharacterRigBuilder::BuildTemplates(CharacterManager& manager, Object& holder, const std::string& rig_path,
                                         std::string* error) {
    auto rig = LoadRig(rig_path, error);
    if (!rig) return false;
    Ctx ctx{rig_path, error};
    for (const char* gender : {"boy", "girl"}) {
        auto g = rig->find(gender);
        if (g == rig->end()) continue;  // a gender without content has no templates
        CharacterTemplateData& data = std::string(gender) == "girl" ? manager.girl : manager.boy;
        Object* group = Object::Create(gender, &holder);
        data.baby = BuildChild(ctx, g->value("baby", Json()), std::string(gender) + ".baby", "child_baby", group);
        data.pre_teen =
            BuildChild(ctx, g->value("pre_teen", Json()), std::string(gender) + ".pre_teen", "child_pre_teen", group);
        data.teen = BuildChild(ctx, g->value("teen", Json()), std::string(gender) + ".teen", "child_teen", group);
        data.young_adult = BuildChild(ctx, g->value("young_adult", Json()), std::string(gender) + ".young_adult",
                                      "child_young_adult", group);
        if (ctx.failed || !BuildItems(ctx, *g, gender, data, group)) return false;
    }
    return !ctx.failed;
}

CharacterWidget* CharacterRigBuilder::CreateChild(Gender gender, int age, Object* parent, std::string* error) {
    std::string local;
    std::string* err = error ? error : &local;
    if (CharacterManager* manager = CharacterManager::Current(); manager && manager->Loaded()) {
        CharacterWidget* model = manager->GetCharacter(gender, age);
        if (!model) {
            *err = fmt::format("no {} model for age {}", ToString(gender), age);
            Log::Error(*err);
            return nullptr;
        }
        Object* copy = Object::Instantiate(model->object(), parent);
        copy->SetActive(true);
        return copy->GetComponent<CharacterWidget>();
    }
    auto rig = LoadRig(kRigFile, err);
    CharacterWidget* child =
        rig ? BuildChildModel(*rig, gender == Gender::girl ? "girl" : "boy", BandOf(age), parent, err) : nullptr;
    if (!child) Log::Error(*err);
    return child;
}

MotherWidget* CharacterRigBuilder::CreateMother(Object* parent, std::string* error) {
    std::string local;
    std::string* err = error ? error : &local;
    auto rig = LoadRig(kRigFile, err);
    Ctx ctx{kRigFile, err};
    if (!rig || !rig->contains("mother")) {
        if (rig) ctx.Fail("top level", "no \"mother\"");
        Log::Error(*err);
        return nullptr;
    }
    const Json& m = (*rig)["mother"];
    const glm::vec2 size = ctx.Vec2(m, "size", "mother");
    const std::string body = ctx.Text(m, "body", "mother");
    auto ctl = LoadController(ctx, ctx.Text(m, "body_animator", "mother"), "mother");
    const Json faces = m.value("faces", Json::object());
    const std::string happy = ctx.Text(faces, "happy", "mother.faces");
    const std::string sad = ctx.Text(faces, "sad", "mother.faces");
    const std::string surprized = ctx.Text(faces, "surprized", "mother.faces");
    auto poses = ReadPoses(ctx, m, "mother");
    if (ctx.failed) {
        Log::Error(*err);
        return nullptr;
    }
    Object* root = Object::Create("mother", parent);
    auto* mother = root->AddComponent<MotherWidget>();
    auto* anim = root->AddComponent<Animator>();
    anim->controller = ctl;
    if (anim->controller) anim->Play(anim->controller->default_state);
    mother->my_animator = anim;
    auto* pose = root->AddComponent<RigPose>();
    pose->animator = anim;
    pose->poses = std::move(poses);
    Object* visual = Object::Create("visual", root);
    pose->body = visual;
    SpriteRenderer* mother_body = Layer(visual, "body", body, size, kBodyOrder);
    pose->pose_layer = Layer(visual, "pose", "", size, kPoseOrder);
    mother->face_material = Layer(visual, "face", happy, size, kFaceOrder);
    mother->happy_face = happy;
    mother->sad_face = sad;
    mother->surprized_face = surprized;
    ReadyAtTheBody(mother_body, {happy, sad, surprized}, pose->poses);
    return mother;
}

}  // namespace sprout
