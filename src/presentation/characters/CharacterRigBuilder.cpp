// Builds the flat character rigs from content/characters/rig.json: the child templates per
// gender and age band (for the boot object's CharacterManager) and the mother; the level scene
// and the home make their characters from them.
#include "presentation/characters/CharacterRigBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <memory>

#include "foundation/JsonEnum.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/FileIO.h"
#include "platform/services/JsonRecord.h"
#include "platform/services/Paths.h"
#include "platform/services/StampedCache.h"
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

// The first problem met while building from the rig (an animator that cannot be read).
struct Ctx {
    std::string source;
    // May be null: the failure is still recorded in `failed`, and only its text is dropped.
    std::string* error;
    bool failed = false;
    // Later calls return early, so the message keeps naming the first problem, in the form
    // "characters/rig.json: boy.teen: cannot read animator ...".
    void Fail(const std::string& where, const std::string& why) {
        if (failed) return;
        failed = true;
        if (error) *error = fmt::format("{}: {}: {}", source, where, why);
    }
};

// Returns one shared controller per file, so characters with the same animator path share it. A
// null return always comes with `ctx.failed` set, which is what the builders test before they
// create objects.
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
    // Only a parsed controller is kept, so a file that failed is tried again on the next call. An
    // entry stays for the rest of the run: unlike the rig, an animator file is not read again when
    // it changes.
    cache[full] = controller;
    return controller;
}

// Adds a child object that draws one picture. Layers given the same parent, size and default pivot
// cover the same rectangle, so body, clothes and face line up without offsets and differ only in
// `order`.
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
    // Poses may carry a layer picture of their own, so these join the faces before the list is
    // tidied.
    for (const RigPose::Pose& p : poses) art.push_back(p.layer);
    std::erase_if(art, [](const std::string& a) { return a.empty(); });
    // Sorted first because `std::unique` drops only neighbouring repeats. A model without
    // surprized, worried and proud faces passes its neutral picture four times, and one remains.
    std::sort(art.begin(), art.end());
    art.erase(std::unique(art.begin(), art.end()), art.end());
    body->alternates = std::move(art);
}

// The map's keys are dropped here, so each pose must already carry its state's name; NamePoses
// sees to that when the rig is read. The result is in order of state name.
std::vector<RigPose::Pose> PosesOf(const RigPoses& poses) {
    std::vector<RigPose::Pose> out;
    for (const auto& [state, pose] : poses) out.push_back(pose);
    return out;
}

// What AddChildBody made, handed on to AddEyes and AddHead so that they can attach their parts to
// the same child.
struct ChildParts {
    CharacterWidget* widget;
    RigPose* pose;
    Object* visual;
    SpriteRenderer* body;
    SpriteRenderer* face;
};

// The root with its animators and pose driver, the body, clothes and face layers.
ChildParts AddChildBody(const ChildModel& model, const std::string& name, Object* parent,
                        std::shared_ptr<const AnimatorController> body_ctl,
                        std::shared_ptr<const AnimatorController> face_ctl) {
    Object* root = Object::Create(name, parent);
    auto* widget = root->AddComponent<CharacterWidget>();
    widget->character_state = model.character_state;
    auto* body_anim = root->AddComponent<Animator>();
    body_anim->controller = std::move(body_ctl);
    // The default state is started at once, so the child has a running state before anything asks
    // for a reaction.
    if (body_anim->controller) body_anim->Play(body_anim->controller->default_state);
    widget->my_animator = body_anim;
    root->AddComponent<ReactionRelay>();
    auto* pose = root->AddComponent<RigPose>();
    pose->animator = body_anim;
    pose->poses = PosesOf(model.poses);

    // Everything that is drawn hangs below `visual`, the object given to the pose driver as its
    // body, so moving it carries all the layers together while the root keeps its own place.
    Object* visual = Object::Create("visual", root);
    pose->body = visual;
    SpriteRenderer* body = Layer(visual, "body", model.body, model.size, kBodyOrder);
    // Created without a picture and so disabled; it shows nothing until clothes are put on.
    widget->body_skinned_mesh_renderer = Layer(visual, "clothes", "", model.size, kClothesOrder);
    SpriteRenderer* face = Layer(visual, "face", model.faces.neutral, model.size, kFaceOrder);
    widget->face_mesh_renderer = face;
    // `hand` is optional in the rig. The anchor sits below `visual`, so a held thing moves with
    // the body; without it the widget's `hand` is left as it was.
    if (model.hand) {
        Object* hand = Object::Create("hand", visual);
        hand->transform.local_position = glm::vec3(*model.hand, 0.f);
        widget->hand = hand;
    }
    const ChildFaces& faces = model.faces;
    widget->happy_face = faces.happy;
    widget->sad_face = faces.sad;
    widget->bawling_face = faces.bawling;
    // The three optional faces fall back to the neutral picture here, so code that switches faces
    // needs no check for a model that lacks one.
    widget->surprized_face = faces.surprized.value_or(faces.neutral);
    widget->worried_face = faces.worried.value_or(faces.neutral);
    widget->proud_face = faces.proud.value_or(faces.neutral);
    // The root then has two Animators, one for the body and one for the face. Each is handed over
    // by pointer, since looking one up by type would not tell them apart.
    if (face_ctl) {
        auto* face_anim = root->AddComponent<Animator>();
        face_anim->controller = std::move(face_ctl);
        face_anim->Play(face_anim->controller->default_state);
        widget->face_animator = face_anim;
        pose->gaze_animator = face_anim;
        // The gaze moves the face layer itself; the eyes and lids that AddEyes puts below it go
        // along.
        pose->gaze_target = &face->object();
    }
    return {widget, pose, visual, body, face};
}

// Blinking hides the open-eye objects; the closed-lids picture shows while they are hidden. Each
// eye may shed tears.
void AddEyes(const ChildModel& model, const ChildParts& parts) {
    // A model without eye positions gets no lids, eyes or tears. When there are positions,
    // CheckEyes has made sure there are exactly two, which the indexing below and the `front()` at
    // the end depend on.
    if (!model.eye_positions) return;
    CharacterWidget* widget = parts.widget;
    Object* face = &parts.face->object();
    SpriteRenderer* lids = Layer(face, "eyelids", model.eyes_closed, model.size, kLidsOrder);
    auto* lid_layer = lids->object().AddComponent<EyelidLayer>();
    lid_layer->lids = lids;
    const char* eye_names[2] = {"eye_left", "eye_right"};
    for (size_t i = 0; i < 2; ++i) {
        const glm::vec3 at((*model.eye_positions)[i], 0.f);
        // Eyes go below the face and so follow the gaze, while the tears below go under `visual`
        // and do not. The same coordinates serve both because the face layer is not offset from
        // `visual`.
        Object* eye = Object::Create(eye_names[i], face);
        eye->transform.local_position = at;
        widget->eyes.push_back(eye);
        if (model.tear.empty()) continue;
        Object* tears = Object::Create(i == 0 ? "tears_left" : "tears_right", parts.visual);
        // Tears start a little under the eye: one at (0.3, 2.0) sheds them from (0.3, 1.92).
        tears->transform.local_position = at - glm::vec3(0.f, 0.08f, 0.f);
        auto* fx = tears->AddComponent<ParticleEffect>();
        fx->velocity = glm::vec3(0.f, -0.9f, 0.f);
        fx->lifetime = 0.7f;
        // Two drops for each eye, pivoted at their centre rather than at the default used by the
        // body's layers.
        for (int d = 0; d < 2; ++d) Layer(tears, "drop", model.tear, {0.14f, 0.14f}, kTearsOrder, {0.5f, 0.5f});
        widget->tears_particle_systems.push_back(fx);
    }
    // The closed lids are one picture for both eyes, so they follow a single eye: the left one,
    // which the loop adds first.
    lid_layer->watched_eye = widget->eyes.front();
}

// The default hair and the head pivot where hats sit.
void AddHead(const ChildModel& model, const ChildParts& parts) {
    const glm::vec3 pivot(model.head_pivot, 0.f);
    if (model.hair) {
        const float s = model.hair->size;
        // The hair is a square of side `size` placed at the head pivot, but below `visual` rather
        // than below the pivot object, so `head_pivot_scale` does not change it.
        SpriteRenderer* h = Layer(parts.visual, "hair", model.hair->sprite, {s, s}, kHairOrder);
        h->object().transform.local_position = pivot;
        parts.widget->default_hair = &h->object();
    }
    Object* head = Object::Create("head_pivot", parts.visual);
    head->transform.local_position = pivot;
    // Scales whatever is parented to the pivot. Hat art is built 1 by 1, so at a pivot scale of
    // 0.8 a hat is drawn 0.8 wide.
    head->transform.local_scale = glm::vec3(model.head_pivot_scale);
    parts.widget->head_pivot_transform = head;
}

// Loads both animators before creating any object, so a child whose animator cannot be read leaves
// nothing half built in the scene.
CharacterWidget* BuildChild(Ctx& ctx, const ChildModel& model, const std::string& where, const std::string& name,
                            Object* parent) {
    auto body_ctl = LoadController(ctx, model.body_animator, where);
    std::shared_ptr<const AnimatorController> face_ctl;
    if (model.face_animator) face_ctl = LoadController(ctx, *model.face_animator, where);
    // This also stops on a failure recorded earlier in the same `ctx`: once one band has failed,
    // the bands that BuildTemplates asks for afterwards come back null too.
    if (ctx.failed) return nullptr;
    const ChildParts parts = AddChildBody(model, name, parent, std::move(body_ctl), std::move(face_ctl));
    AddEyes(model, parts);
    AddHead(model, parts);
    const ChildFaces& f = model.faces;
    // Has to follow AddChildBody, which settles the fallback faces and fills the poses that are
    // listed here.
    ReadyAtTheBody(parts.body,
                   {f.neutral, f.happy, f.sad, f.bawling, parts.widget->surprized_face, parts.widget->worried_face,
                    parts.widget->proud_face, model.eyes_closed},
                   parts.pose->poses);
    return parts.widget;
}

// Makes the wearable templates of one gender. A hat has art of its own, while clothes hold just a
// picture name per age band, because the character already has a clothes layer to show them on.
void BuildItems(const RigGender& g, CharacterTemplateData& data, Object* holder) {
    for (const RigHat& item : g.hats) {
        Object* root = Object::Create(ToString(item.object_id), holder);
        auto* hat = root->AddComponent<PlaceableObject>();
        hat->object_id = item.object_id;
        SpriteRenderer* art = Layer(root, "art", item.sprite, {1.f, 1.f}, kHatOrder);
        auto* reveal = root->AddComponent<ObjectRevealWidget>();
        // The reveal scales the art below the root, not the root, so the hat's own transform stays
        // free for placing it.
        reveal->thing_to_scale = &art->object();
        reveal->end_scale = glm::vec3(1.f);
        hat->my_object_reveal_widget = reveal;
        data.hats.push_back(hat);
    }
    for (const RigClothes& item : g.clothes) {
        Object* root = Object::Create(ToString(item.object_id), holder);
        auto* clothes = root->AddComponent<ClothesPlaceableObject>();
        clothes->object_id = item.object_id;
        clothes->material = item.material;
        clothes->pre_teen_material = item.pre_teen_material;
        clothes->teen_material = item.teen_material;
        clothes->young_adult_material = item.young_adult_material;
        data.clothes.push_back(clothes);
    }
}

// What the fields alone cannot say: a model's two eyes, with their closed lids.
void CheckEyes(JsonReader& r, const ChildModel& model, const std::string& where) {
    // Problems go through the reader, so ReadRig's one test for rejection covers them along with
    // the field rules. Both checks run, and a model can report a wrong count and missing lids
    // together.
    if (!model.eye_positions) return;
    if (model.eye_positions->size() != 2)
        r.Error(where + ".eye_positions", fmt::format("must hold two points, holds {}", model.eye_positions->size()));
    if (model.eyes_closed.empty()) r.Error(where + ".eyes_closed", "missing (the eyes need their closed lids)");
}

void NamePoses(RigPoses& poses) {
    // Copies the map key into the pose, because PosesOf later turns the map into a plain list.
    for (auto& [state, pose] : poses) pose.state = state;
}

// The rig read from its parsed document, checked, with each pose named after its state.
std::shared_ptr<const CharacterRig> ReadRig(const Json& json, const std::string& rig_path, std::string* error) {
    std::vector<JsonProblem> problems;
    // Each problem is collected rather than just the first, so one message can list everything to
    // be mended in the rig.
    JsonReader r(rig_path, JsonFailure::Reject, [&](JsonProblem p) { problems.push_back(std::move(p)); });
    auto rig = std::make_shared<CharacterRig>();
    ReadRecord(r, json, "", *rig);
    // The pairs hold pointers into `rig`, so naming the poses changes the record itself and not a
    // copy.
    for (auto& [gender, g] : {std::pair{"boy", &rig->boy}, std::pair{"girl", &rig->girl}}) {
        if (!*g) continue;
        for (auto& [band, model] : {std::pair{"baby", &(*g)->baby}, std::pair{"pre_teen", &(*g)->pre_teen},
                                    std::pair{"teen", &(*g)->teen}, std::pair{"young_adult", &(*g)->young_adult}}) {
            CheckEyes(r, *model, fmt::format("{}.{}", gender, band));
            NamePoses(model->poses);
        }
    }
    if (rig->mother) NamePoses(rig->mother->poses);
    // Tested after the eye checks, since they can reject the rig as well. Past this point the rig
    // is handed out as const and shared.
    if (r.Rejected()) {
        if (error) *error = JoinProblems(problems);
        return nullptr;
    }
    return rig;
}

}  // namespace

// Upper bounds are inclusive: 4 is still "baby", 5 is "pre_teen", 10 is "teen" and 16 is
// "young_adult". The names must match those RigGender::Band knows, because CreateChild passes one
// to the other.
const char* CharacterRigBuilder::BandOf(int age) {
    if (age <= 4) return "baby";
    if (age <= 9) return "pre_teen";
    if (age <= 15) return "teen";
    return "young_adult";
}

// The match is exact, and the pointer leads into this record, so it is good only while the rig is
// held.
const ChildModel* RigGender::Band(std::string_view band) const {
    if (band == "baby") return &baby;
    if (band == "pre_teen") return &pre_teen;
    if (band == "teen") return &teen;
    if (band == "young_adult") return &young_adult;
    return nullptr;
}

// An optional face counts only when the model has it, and a face whose picture name is empty is
// treated as lacking: asking for "proud" then gives the neutral picture. The reference points into
// this record.
const std::string& ChildFaces::Named(std::string_view name) const {
    const std::string* found = name == "neutral"                  ? &neutral
                               : name == "happy"                  ? &happy
                               : name == "sad"                    ? &sad
                               : name == "bawling"                ? &bawling
                               : name == "surprized" && surprized ? &*surprized
                               : name == "worried" && worried     ? &*worried
                               : name == "proud" && proud         ? &*proud
                                                                  : nullptr;
    return found && !found->empty() ? *found : neutral;
}

// An unknown name and a known gender without content both give null, so callers handle the two
// alike.
const RigGender* CharacterRig::OfGender(std::string_view name) const {
    if (name == "boy") return boy ? &*boy : nullptr;
    if (name == "girl") return girl ? &*girl : nullptr;
    return nullptr;
}

// Gives a shared rig, or null with the reason in `error`. A caller that keeps its pointer keeps
// its rig alive even if a later call reads a newer one.
std::shared_ptr<const CharacterRig> CharacterRigBuilder::LoadRig(const std::string& rig_path, std::string* error) {
    // Read again only when the file changed: every scene builds its characters from it.
    static std::map<std::string, StampedCache<std::shared_ptr<const CharacterRig>>> read;
    const std::string full = Paths::ContentDir() + "/" + rig_path;
    return read[full]
        .Get(full,
             [&]() -> std::optional<std::shared_ptr<const CharacterRig>> {
                 std::string why;
                 // This reader serves the parsing alone; ReadRig makes its own for the fields and
                 // the checks.
                 JsonReader r(rig_path, JsonFailure::Reject, [&why](JsonProblem p) { why = p.ToString(); });
                 auto json = json_record::ParseFile(r, full);
                 if (!json) {
                     if (error) *error = why;
                     return std::nullopt;
                 }
                 auto rig = ReadRig(*json, rig_path, error);
                 if (!rig) return std::nullopt;
                 return rig;
             })
        .value_or(nullptr);
}

// Reads the rig and every animator it names without creating any object. It goes on after a
// failure, but the message stays that of the first one. A gender or mother that the rig leaves out
// is no error.
bool CharacterRigBuilder::CheckRig(std::string* error) {
    auto rig = LoadRig(kRigFile, error);
    if (!rig) return false;
    Ctx ctx{kRigFile, error};
    for (const char* gender : {"boy", "girl"}) {
        const RigGender* g = rig->OfGender(gender);
        for (const char* band : {"baby", "pre_teen", "teen", "young_adult"}) {
            if (!g) break;
            const ChildModel* model = g->Band(band);
            const std::string where = fmt::format("{}.{}", gender, band);
            // Called for its effect on `ctx`; the controller also stays cached for a later build.
            LoadController(ctx, model->body_animator, where);
            if (model->face_animator) LoadController(ctx, *model->face_animator, where);
        }
    }
    if (rig->mother) LoadController(ctx, rig->mother->body_animator, "mother");
    return !ctx.failed;
}

CharacterWidget* CharacterRigBuilder::BuildChildModel(const CharacterRig& rig, const std::string& gender,
                                                      const std::string& band, Object* parent, std::string* error) {
    Ctx ctx{kRigFile, error};
    const RigGender* g = rig.OfGender(gender);
    const ChildModel* model = g ? g->Band(band) : nullptr;
    if (!model) {
        // Reached both for a gender without content and for a band name that is not known.
        ctx.Fail(gender, "no \"" + band + "\" model");
        return nullptr;
    }
    // For a boy's teen model, problems are reported under "boy.teen" and the object is named
    // "child_teen".
    return BuildChild(ctx, *model, gender + "." + band, "child_" + band, parent);
}

// Fills the manager gender by gender. After a false return, models built before the failing one
// remain below `holder` and in the manager, so the result counts as loaded only when this returns
// true.
bool CharacterRigBuilder::BuildTemplates(CharacterManager& manager, Object& holder, const std::string& rig_path,
                                         std::string* error) {
    auto rig = LoadRig(rig_path, error);
    if (!rig) return false;
    Ctx ctx{rig_path, error};
    for (const char* gender : {"boy", "girl"}) {
        const RigGender* g = rig->OfGender(gender);
        if (!g) continue;  // a gender without content has no templates
        CharacterTemplateData& data = std::string(gender) == "girl" ? manager.girl : manager.boy;
        Object* group = Object::Create(gender, &holder);
        const std::string prefix = std::string(gender) + ".";
        data.baby = BuildChild(ctx, g->baby, prefix + "baby", "child_baby", group);
        data.pre_teen = BuildChild(ctx, g->pre_teen, prefix + "pre_teen", "child_pre_teen", group);
        data.teen = BuildChild(ctx, g->teen, prefix + "teen", "child_teen", group);
        data.young_adult = BuildChild(ctx, g->young_adult, prefix + "young_adult", "child_young_adult", group);
        // One test covers all four bands, since `ctx` remembers a failure in any of them; hats and
        // clothes are made only once they have all succeeded.
        if (ctx.failed) return false;
        BuildItems(*g, data, group);
    }
    return true;
}

// Copies the manager's template when its templates are loaded, and otherwise builds the same band
// straight from the rig, so a child can be made without the boot object. Returns null after
// logging the reason.
CharacterWidget* CharacterRigBuilder::CreateChild(Gender gender, int age, Object* parent, std::string* error) {
    std::string local;
    // Gives the steps below somewhere to write even when the caller passes no `error`, so the log
    // still has the reason.
    std::string* err = error ? error : &local;
    if (CharacterManager* manager = CharacterManager::Current(); manager && manager->Loaded()) {
        CharacterWidget* model = manager->GetCharacter(gender, age);
        if (!model) {
            *err = fmt::format("no {} model for age {}", ToString(gender), age);
            Log::Error(*err);
            return nullptr;
        }
        Object* copy = Object::Instantiate(model->object(), parent);
        // Templates are kept dormant, so the copy has to be switched on to be seen.
        copy->SetActive(true);
        return copy->GetComponent<CharacterWidget>();
    }
    auto rig = LoadRig(kRigFile, err);
    CharacterWidget* child =
        rig ? BuildChildModel(*rig, gender == Gender::girl ? "girl" : "boy", BandOf(age), parent, err) : nullptr;
    if (!child) Log::Error(*err);
    return child;
}

// The mother has no template: each call builds a new one from the rig.
MotherWidget* CharacterRigBuilder::CreateMother(Object* parent, std::string* error) {
    std::string local;
    std::string* err = error ? error : &local;
    auto rig = LoadRig(kRigFile, err);
    Ctx ctx{kRigFile, err};
    std::shared_ptr<const AnimatorController> ctl;
    // Skipped when the rig itself could not be read, as LoadRig has then already written the
    // reason to `err`.
    if (rig && !rig->mother) ctx.Fail("top level", "no \"mother\"");
    if (rig && rig->mother) ctl = LoadController(ctx, rig->mother->body_animator, "mother");
    // Past this test the rig, its mother block and the controller are all present, which the
    // unchecked dereferences below depend on.
    if (!rig || ctx.failed) {
        Log::Error(*err);
        return nullptr;
    }
    const MotherModel& m = *rig->mother;
    Object* root = Object::Create("mother", parent);
    auto* mother = root->AddComponent<MotherWidget>();
    auto* anim = root->AddComponent<Animator>();
    anim->controller = ctl;
    anim->Play(anim->controller->default_state);
    mother->my_animator = anim;
    auto* pose = root->AddComponent<RigPose>();
    pose->animator = anim;
    pose->poses = PosesOf(m.poses);
    Object* visual = Object::Create("visual", root);
    pose->body = visual;
    SpriteRenderer* mother_body = Layer(visual, "body", m.body, m.size, kBodyOrder);
    // Starts empty and hidden. Its order, 12, puts a pose picture over the body (10) and under the
    // face (13), so her expression stays visible in a pose.
    pose->pose_layer = Layer(visual, "pose", "", m.size, kPoseOrder);
    // She starts with the happy face, as her rig has no neutral one.
    mother->face_material = Layer(visual, "face", m.faces.happy, m.size, kFaceOrder);
    mother->happy_face = m.faces.happy;
    mother->sad_face = m.faces.sad;
    mother->surprized_face = m.faces.surprized;
    ReadyAtTheBody(mother_body, {m.faces.happy, m.faces.sad, m.faces.surprized}, pose->poses);
    return mother;
}

}  // namespace sprout
