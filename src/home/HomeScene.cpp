// Builds the home scene "baby_room" (the room, the menu, the shops, the options, the prompts)
// from content/ui/home_layout.json and the catalogues. Registered by app/GameRegistry.cpp; the
// level end and the gift scene load it by name.
#include "home/HomeScene.h"

#include <array>
#include <mutex>

#include "foundation/LifeAlbum.h"
#include "foundation/SaveDataManager.h"
#include "foundation/catalogue/PlaceablesDataSetLoader.h"
#include "home/BabyRoomManager.h"
#include "home/ConfirmPurchaseWidget.h"
#include "home/HomeLayout.h"
#include "home/HomeScreenManager.h"
#include "home/ItemsSelectionWidget.h"
#include "home/Material.h"
#include "home/PlacebleObjectProcessor.h"
#include "home/PurchaseItemButton.h"
#include "home/RoomTurnView.h"
#include "home/WallSurface.h"
#include "home/gifts/GiftObjectProcessor.h"
#include "home/gifts/GiftPlaceableObject.h"
#include "home/prompts/WatchVideoForRewardWidget.h"
#include "platform/engine/Animator.h"
#include "platform/engine/CameraBrain.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/VirtualCamera.h"
#include "platform/render/DrawList.h"
#include "platform/render/LayoutCheck.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/FileIO.h"
#include "platform/services/Json.h"
#include "platform/services/Paths.h"
#include "platform/services/StampedCache.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutMark.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextGroup.h"
#include "presentation/characters/BodySizes.h"
#include "presentation/characters/CharacterDisplayWidget.h"
#include "presentation/characters/CharacterFraming.h"
#include "presentation/characters/CharacterManager.h"
#include "presentation/characters/CharacterRigBuilder.h"
#include "presentation/characters/CharacterWidget.h"
#include "presentation/coins/CoinCounter.h"
#include "presentation/coins/CoinParticleSystem.h"
#include "presentation/effects/ObjectRevealWidget.h"
#include "presentation/effects/ParticleEffect.h"
#include "presentation/effects/TouchInteractionWidget.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/global/SceneMusic.h"
#include "presentation/placeables/PlaceableObject.h"
#include "presentation/ui_kit/UiAnimationView.h"
#include "presentation/ui_kit/UiKitFactory.h"
#include "presentation/ui_kit/UiStyle.h"
#include "services/OptionsMenuWidget.h"
#include "services/ads/AdjustScreenWhenBannerIsActiveWidget.h"
#include "services/ads/LoadingAdIndicationWidget.h"
#include "services/ads/ScreenWhenBannerIsActiveWidget.h"

namespace sprout {
namespace {

constexpr glm::vec4 kPlum{0x4a / 255.f, 0x3b / 255.f, 0x52 / 255.f, 1.f};
constexpr glm::vec4 kPanel{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kCream{0xff / 255.f, 0xf4 / 255.f, 0xe6 / 255.f, 1.f};
// The same colour as kPlum at a fifth of its opacity; a change to one wants the same change in the
// other.
constexpr glm::vec4 kShadow{0x4a / 255.f, 0x3b / 255.f, 0x52 / 255.f, 0.2f};

constexpr int kHomeCanvasOrder = 0;
// Far above kHomeCanvasOrder, so the loading curtain covers the menu, the shops and their dialogs.
constexpr int kCurtainCanvasOrder = 500;

// The room picture is 1080 x 1920 canvas units; the world shows it 6.4 units wide.
constexpr float kWorldPerCanvas = 6.4f / 1080.f;
constexpr glm::vec2 kRoomSize{1080.f * kWorldPerCanvas, 1920.f * kWorldPerCanvas};
// The wall rectangle of the room picture (top-left origin), covered by the wallpaper tiles.
constexpr float kWallBottom = 1240.f;
constexpr int kWallColumns = 4;
// The room goes on past its picture by one wallpaper column on each side, so a drag turns it
// far enough to see round it (plain wall and floor there; the furniture keeps to the middle).
constexpr int kWingColumns = 1;
constexpr float kWing = 1080.f / kWallColumns * kWingColumns * kWorldPerCanvas;
constexpr glm::vec2 kRoomSpan{kRoomSize.x + 2.f * kWing, kRoomSize.y};
constexpr int kWallRows = 5;
constexpr float kBannerHeight = 170.f;
constexpr float kTopBarDepth = 270.f;     // canvas units the home's top bar takes from the top, its captions too
constexpr float kShopTitleInset = 150.f;  // canvas units each side of a shop's title

// A shop's shelf holds rows of three items, two rows at most; its window is as tall as the
// layout says for two rows and one row lower for one.
constexpr float kShelfRow = 320.f;
constexpr int kShelfRowsMost = 2;
int ShelfRows(int items) { return items <= 3 ? 1 : kShelfRowsMost; }
float ShopPanelHeight(float full, int items) {
    return full - kShelfRow * static_cast<float>(kShelfRowsMost - ShelfRows(items));
}

// A canvas point of the room picture (top-left origin) in the room's world space.
glm::vec3 RoomPoint(float x, float y) { return {(x - 540.f) * kWorldPerCanvas, (960.f - y) * kWorldPerCanvas, 0.f}; }

// Catalogues handed in through UseCatalogues, kept until the next call replaces them. Each pointer
// may be null on its own, in which case Build loads that catalogue from the content. The mutex
// guards the two pointers, not the data behind them.
struct CatalogueSlot {
    std::mutex mutex;
    std::shared_ptr<PlaceablesDataSet> decorations;
    std::shared_ptr<PlaceablesDataSet> skins;
};
CatalogueSlot& Injected() {
    static CatalogueSlot slot;
    return slot;
}

// The room being shown, for the layout check.
Ref<HomeScreenManager>& ShownHome() {
    // A Ref rather than a raw pointer, because the layout check can ask at a time when the home is
    // gone; readers go through get() and test for null.
    static Ref<HomeScreenManager> home;
    return home;
}

// At the room's overview, with the menu up, the child on the bed must be in view; while the
// child is being dressed, the child above the clothes shop.
void KeptInViewAtHome(std::vector<KeptInView>& out) {
    HomeScreenManager* home = ShownHome().get();
    BabyRoomManager* room = home ? home->babyRoomManager : nullptr;
    CameraBrain* brain = CameraBrain::Current();
    if (!room || !brain || brain->IsBlending()) return;
    auto keep = [&](const CharacterWidget* child) {
        if (auto box = child ? ChildFaceAndUpperBody(*child) : std::nullopt)
            out.push_back({"child", OnCanvas(*box, CameraView::Current())});
    };
    const bool menu = home->HOME_SCREEN_RECT && home->HOME_SCREEN_RECT->gameObject()->activeInHierarchy();
    if (menu && brain->LiveCamera() == room->default_camera) keep(room->main_character);
    // Each tab of the room shop shows its slot with the child beside it.
    for (const PlacebleObjectProcessor* slot : room->placebleObjectProcessors)
        if (slot && slot->focus_camera && brain->LiveCamera() == slot->focus_camera) keep(room->main_character);
    CharacterDisplayWidget* display = room->characterDisplayWidget;
    if (display && display->gameObject()->activeInHierarchy()) keep(display->my_character);
}

using UiKitFactory::AddImage;
using UiKitFactory::AddSprite;
using UiKitFactory::Dormant;
using UiKitFactory::RectOf;
using UiKitFactory::UiObject;

// The object starts dormant so that position and ortho size are in place before the camera can
// become live. The position is local to the parent, so a camera under a moving parent moves with
// it. The active flag applies to the camera's own object; under a dormant parent it takes effect
// when the parent is shown.
VirtualCamera* MakeCamera(std::string name, Object* parent, glm::vec3 position, float ortho, bool active) {
    Object* o = Dormant(std::move(name), parent);
    o->transform.local_position = position;
    auto* cam = o->AddComponent<VirtualCamera>();
    cam->ortho_size = ortho;
    o->SetActive(active);
    return cam;
}

std::string T(const char* key, const char* text) { return GlobalSystemsManager::Translate(key, text); }

// Built on the first call and shared by later ones. It has a single state, just enough to give the
// menu's Animator a valid controller to run.
std::shared_ptr<const AnimatorController> MenuController() {
    static std::shared_ptr<const AnimatorController> c = [] {
        auto a = std::make_shared<AnimatorController>();
        a->name = "home_menu";
        a->default_state = "idle";
        a->states = {{"idle", 0.f, false, "", ""}};
        return a;
    }();
    return c;
}

// One shared controller, built on first use, for the video marks on the item buttons and the
// loading line in the purchase dialog.
std::shared_ptr<const AnimatorController> PulseController() {
    static std::shared_ptr<const AnimatorController> c = [] {
        auto a = std::make_shared<AnimatorController>();
        a->name = "video_pulse";
        a->default_state = "pulse";
        a->states = {{"pulse", 1.2f, true, "", ""}};
        return a;
    }();
    return c;
}

// The child's animation set while it sits in the car bed: the usual reactions, coming back to
// a "driving" pose instead of the idle one.
std::shared_ptr<const AnimatorController> CarBedController() {
    static StampedCache<std::shared_ptr<const AnimatorController>> read;
    const std::string path = Paths::ContentDir() + "/characters/child_body.animator.json";
    return read
        .Get(path,
             [&]() -> std::optional<std::shared_ptr<const AnimatorController>> {
                 auto text = ReadWholeFile(path);
                 std::string error;
                 std::shared_ptr<AnimatorController> base =
                     text ? AnimatorController::FromJsonText(*text, "characters/child_body.animator.json", &error)
                          : nullptr;
                 if (!base) {
                     Log::Errorf("baby room: no car-bed animation set ({})",
                                 error.empty() ? "the child's body animations are missing" : error);
                     return std::nullopt;
                 }
                 auto car = std::make_shared<AnimatorController>(*base);
                 car->name = "car_bed";
                 for (AnimatorState& s : car->states)
                     if (s.next == base->default_state) s.next = "driving";
                 car->states.push_back({"driving", 1.0f, true, "", ""});
                 car->default_state = "driving";
                 return car;
             })
        .value_or(nullptr);
}

// Returns the effect still dormant, so it can start playing when someone shows its object. The
// order should be above that of the thing it decorates, and spread is the distance between columns
// in world units.
ParticleEffect* MakeSparkles(Object* parent, std::string name, int order, float spread) {
    Object* o = Dormant(std::move(name), parent);
    auto* fx = o->AddComponent<ParticleEffect>();
    fx->velocity = {0.f, 1.2f, 0.f};
    fx->lifetime = 0.8f;
    fx->play_on_awake = true;
    fx->one_shot = true;  // a reveal plays once and is gone
    for (int i = 0; i < 6; ++i) {
        Object* p = Object::Create("Sparkle" + std::to_string(i), o);
        // Lays the six sparkles out in two rows of three, centred sideways on the parent. With a
        // spread of 0.6, sparkle 0 sits at (-0.6, 0) and sparkle 5 at (0.6, 0.25), since 5 % 3 - 1
        // is 1 and 5 / 3 is 1 in whole numbers.
        p->transform.local_position = {spread * (static_cast<float>(i % 3) - 1.f), 0.25f * static_cast<float>(i / 3),
                                       0.f};
        AddSprite(p, "ui/sparkle.svg", {0.35f, 0.35f}, {0.5f, 0.5f}, order);
    }
    return fx;
}

// ---------------------------------------------------------------- the room

// Over the child's layers: the front of a bed that holds the child (a crib's rails).
constexpr int kBedFrontOrder = 18;

PlaceableObject* MakeItem(Object* slot, const PlaceableDefinition& def, const HomeLayout::Slot& layout,
                          const HomeLayout& home, const BodySizes* sizes) {
    Object* o = Dormant(ToString(def.object_id), slot);
    auto* placeable = o->AddComponent<PlaceableObject>();
    placeable->object_id = def.object_id;
    Object* visual = Object::Create("Visual", o);
    AddSprite(visual, def.sprite, {layout.size, layout.size}, {0.5f, 0.f}, layout.order);
    // The bed's front is the same drawing as the bed's own, so it only shows over a child in it.
    if (const std::string front = sizes ? sizes->FrontOf(ToString(def.object_id)) : std::string(); !front.empty())
        AddSprite(Object::Create("Front", visual), front, {layout.size, layout.size}, {0.5f, 0.f}, kBedFrontOrder);
    auto* reveal = o->AddComponent<ObjectRevealWidget>();
    reveal->thing_to_scale = visual;
    reveal->start_scale = glm::vec3(0.f);
    reveal->end_scale = glm::vec3(1.f);
    reveal->duration = 0.5f;
    placeable->my_object_reveal_widget = reveal;
    placeable->reveal_effect = MakeSparkles(o, "RevealEffect", layout.order + 1, layout.size * 0.3f)->gameObject();
    if (def.object_category == PlaceableObjectCategory::BED) {
        Object* seat = Object::Create("Seat", o);
        seat->transform.local_position = home.seat.World();
        seat->transform.local_scale = glm::vec3(home.seat.scale);
        placeable->attachment_point = seat;
    }
    return placeable;
}

void BuildSlots(BabyRoomManager& room, Object* view, const PlaceablesDataSet& decorations, const HomeLayout& home) {
    for (const HomeLayout::Slot& layout : home.slots) {
        const PlaceableDefinitionListScriptableObject* shelf = decorations.FindShelf(layout.category);
        if (!shelf) continue;
        Object* slot_object = Object::Create("Slot_" + ToString(layout.category), view);
        slot_object->transform.local_position = RoomPoint(layout.floor_point.x, layout.floor_point.y);
        auto* slot = slot_object->AddComponent<PlacebleObjectProcessor>();
        slot->PlaceableObjectCategory = layout.category;
        for (const auto& def : shelf->placeables)
            if (def) slot->placeableObjects.push_back(MakeItem(slot_object, *def, layout, home, room.body_sizes.get()));
        // A close-up that frames the item above the shop window.
        const HomeLayout::Camera close_up = home.CloseUpOf(layout, kRoomSize, kWing);
        slot->focus_camera =
            MakeCamera("CloseUp", slot_object, close_up.World() - slot_object->transform.local_position,
                       close_up.ortho_size, false);
        room.placebleObjectProcessors.push_back(slot);
    }
}

void BuildWall(BabyRoomManager& room, Object* view) {
    Object* wall = Object::Create("Wall", view);
    auto* surface = wall->AddComponent<WallSurface>();
    surface->material = room.walls_material;
    surface->texture_property = Material::PropertyToID(BabyRoomManager::kWallTextureProperty);
    const float tile_w = 1080.f / kWallColumns, tile_h = kWallBottom / kWallRows;
    constexpr int columns = kWallColumns + 2 * kWingColumns;
    for (int r = 0; r < kWallRows; ++r)
        for (int k = 0; k < columns; ++k) {
            const int c = k - kWingColumns;
            Object* tile = Object::Create("Tile" + std::to_string(r * columns + k), wall);
            tile->transform.local_position = RoomPoint(tile_w * static_cast<float>(c), tile_h * static_cast<float>(r));
            surface->tiles.push_back(AddSprite(tile, room.normal_wallpaper,
                                               {tile_w * kWorldPerCanvas, tile_h * kWorldPerCanvas}, {0.f, 1.f}, -90));
        }
}

void BuildGiftPlaces(BabyRoomManager& room, Object* view, const HomeLayout& home) {
    GiftPlaceableObject::RegisterAssetFactory();
    Object* gifts = Object::Create("Gifts", view);
    auto* processor = gifts->AddComponent<GiftObjectProcessor>();
    room.giftObjectProcessor = processor;
    // One place per gift, in staggered rows across the floor.
    int n = 0;
    for (const auto& member : Members<GiftID>()) {
        const GiftID gift = member.value;
        if (gift == GiftID::NONE) continue;
        const glm::vec2 at = home.gift_places.At(n++);
        // Hidden until its gift is shown: a model loading for an arrival must not appear early.
        Object* o = Dormant(ToString(gift), gifts);
        o->transform.local_position = RoomPoint(at.x, at.y);
        auto* place = o->AddComponent<GiftPlaceableObject>();
        place->gift_id = gift;
        Object* scale = Object::Create("Scale", o);
        Object* placement = Object::Create("Placement", scale);
        auto* reveal = o->AddComponent<ObjectRevealWidget>();
        reveal->thing_to_scale = scale;
        reveal->start_scale = glm::vec3(0.f);
        reveal->end_scale = glm::vec3(1.f);
        place->my_object_reveal_widget = reveal;
        place->reveal_effect = MakeSparkles(o, "RevealEffect", 0, 0.3f)->gameObject();
        place->placement_transform = placement;
        processor->giftObjects.push_back(place);
    }
}

// The parts of the built room that Build still has to connect to the controller; the rest is
// reached through the manager's fields.
struct Room {
    BabyRoomManager* manager = nullptr;
    TouchInteractionWidget* turn = nullptr;
};

// The room's settings: its wallpapers, the car bed's animations, its size and the child's sizes.
void SetUpRoomManager(BabyRoomManager& room, const HomeLayout& home) {
    room.walls_material = std::make_shared<Material>();
    room.normal_wallpaper = "items/WALLPAPER_NORMAL.svg";
    room.dogs_wallpaper = "items/WALLPAPER_DOGS.svg";
    room.cats_wallpaper = "items/WALLPAPER_CATS.svg";
    room.clowns_wallpaper = "items/WALLPAPER_CLOWNS.svg";
    room.bed_animations_controller = CarBedController();
    room.seat_on_bed = home.seat.World();
    room.layout = std::make_shared<const HomeLayout>(home);
    room.room_size = kRoomSize;
    room.room_wings = kWing;
    // Between the shop window's top (it stands on the banner) and the top bar.
    room.shop_band = {kBannerHeight + home.shop_window.position.y + home.shop_window.size.y * 0.5f + 30.f,
                      1920.f - kTopBarDepth};
    // A shelf of one row lowers the window's top, and the band's bottom with it.
    const float window_bottom = kBannerHeight + home.shop_window.position.y - home.shop_window.size.y * 0.5f;
    room.shop_band_bottom_for = [window_bottom, full = home.shop_window.size.y](int items) {
        return window_bottom + ShopPanelHeight(full, items) + 30.f;
    };
    std::string sizes_error;
    if (auto sizes = BodySizes::LoadShipped(&sizes_error))
        room.body_sizes = std::make_shared<const BodySizes>(std::move(*sizes));
    else
        Log::Errorf("baby room: the child keeps one size at every age ({})", sizes_error);
}

// The floor going on below the room picture for `extension` world units: its picture laid
// again as often as that takes (it repeats seamlessly; the last one is squeezed to fit, so
// the extension is best a whole number of pictures, 4.267 units each).
void AddFloorBelow(Object* parent, float extension, int order) {
    constexpr float kFloorPicture = 720.f * kWorldPerCanvas;  // the 1080 x 720 picture's height
    Object* floor = Object::Create("FloorBelow", parent);
    floor->transform.local_position = {0.f, -kRoomSize.y * 0.5f, 0.f};
    for (int k = 0; static_cast<float>(k) * kFloorPicture < extension; ++k) {
        Object* piece = k == 0 ? floor : Object::Create("More" + std::to_string(k), floor);
        piece->transform.local_position = {0.f, k == 0 ? 0.f : -kFloorPicture * static_cast<float>(k), 0.f};
        const float h = std::min(kFloorPicture, extension - kFloorPicture * static_cast<float>(k));
        AddSprite(piece, "backgrounds/baby_room_floor.svg", {kRoomSize.x, h}, {0.5f, 1.f}, order);
    }
}

// What the room shows: its picture with the wings and the floor below, the wall, the furniture
// slots and the gift places.
Object* BuildRoomView(BabyRoomManager& room, Object* root, const PlaceablesDataSet& decorations,
                      const HomeLayout& home) {
    Object* view = Object::Create("View", root);
    AddSprite(Object::Create("Background", view), "backgrounds/baby_room.svg", kRoomSize, {0.5f, 0.5f}, -100);
    for (float side : {-1.f, 1.f}) {
        // The wings: the same wall, skirting and floor drawn on at each side (only its inner
        // edge is ever seen), and the floor below them.
        Object* wing = Object::Create(side < 0.f ? "WingLeft" : "WingRight", view);
        wing->transform.local_position = {side * kRoomSize.x, 0.f, 0.f};
        AddSprite(wing, "backgrounds/baby_room.svg", kRoomSize, {0.5f, 0.5f}, -101);
        AddFloorBelow(wing, home.floor_extension, -101);
    }
    // The floor goes on below the picture, so the low close-ups see floor, not the void.
    AddFloorBelow(view, home.floor_extension, -100);
    BuildWall(room, view);
    // The window and the pictures hang over whichever wallpaper is laid.
    AddSprite(Object::Create("WallHangings", view), "backgrounds/baby_room_wall.svg", kRoomSize, {0.5f, 0.5f}, -85);
    // The furniture that is always there, in the room and its wings.
    Object* scenery = Object::Create("Scenery", view);
    for (size_t i = 0; i < home.scenery.size(); ++i) {
        const HomeLayout::Scenery& piece = home.scenery[i];
        Object* o = Object::Create("Piece" + std::to_string(i), scenery);
        o->transform.local_position = RoomPoint(piece.floor_point.x, piece.floor_point.y);
        AddSprite(o, piece.art, {piece.size, piece.size}, {0.5f, 0.f}, piece.order);
    }
    BuildSlots(room, view, decorations, home);
    BuildGiftPlaces(room, view, home);
    room.item_purchased_explosion = MakeSparkles(view, "PurchaseEffect", 20, 0.6f);
    return view;
}

// The touch turn: the widget turns an invisible pivot and the room slides with it.
TouchInteractionWidget* BuildTurn(Object* root, Object* view, const HomeLayout& home) {
    Object* pivot = Object::Create("Pivot", root);
    Object* turn_object = Object::Create("Turn", root);
    auto* touch = turn_object->AddComponent<TouchInteractionWidget>();
    touch->object_to_rotate = pivot;
    auto* turn_view = turn_object->AddComponent<RoomTurnView>();
    turn_view->touch = touch;
    turn_view->pivot = pivot;
    turn_view->view = view;
    // At the end of the turn the room's edge meets the edge of the overview.
    constexpr float kAspect = 1080.f / 1920.f;
    const float pan_range = std::max(0.f, kRoomSpan.x * 0.5f - home.overview_camera.ortho_size * kAspect);
    turn_view->max_turn_degrees = 60.f;
    turn_view->pan_per_degree = pan_range / turn_view->max_turn_degrees;
    // The room slides under the finger as far as the finger goes.
    const float canvas_per_world = Canvas::kReferenceHeight * 0.5f / home.overview_camera.ortho_size;
    if (pan_range > 0.f) touch->degrees_per_unit = turn_view->max_turn_degrees / (pan_range * canvas_per_world);
    return touch;
}

void BuildRoomCameras(BabyRoomManager& room, Object* root, const HomeLayout& home) {
    room.default_camera =
        MakeCamera("DefaultCamera", root, home.overview_camera.World(), home.overview_camera.ortho_size, true);
    room.focus_camera = MakeCamera("FocusCamera", root, home.focus_camera.World(), home.focus_camera.ortho_size, false);
    room.grant_gift_indication_camera =
        MakeCamera("GiftCamera", root, home.gift_camera.World(), home.gift_camera.ortho_size, false);
    // The flying gift starts in front of the gift camera.
    Object* center = Dormant("Center", &room.grant_gift_indication_camera->object());
    center->transform.local_position = {0.f, 0.6f, 10.f};
    Object* scale = Object::Create("Scale", center);
    auto* reveal = center->AddComponent<ObjectRevealWidget>();
    reveal->thing_to_scale = scale;
    reveal->start_scale = glm::vec3(0.f);
    reveal->end_scale = glm::vec3(1.6f);
    reveal->duration = 0.5f;
    room.grant_gift_indication_camera_center = reveal;
}

// The child's four templates: the character manager's, or built here from the rig.
void AttachChildTemplates(BabyRoomManager& room, Object* root, Gender gender) {
    CharacterManager* characters = CharacterManager::Current();
    if (characters && characters->Loaded()) {
        room.baby_character = characters->GetCharacter(gender, 0);
        room.pre_teen_character = characters->GetCharacter(gender, 5);
        room.teen_character = characters->GetCharacter(gender, 10);
        room.young_adult_character = characters->GetCharacter(gender, 16);
    }
    if (!room.baby_character || !room.pre_teen_character || !room.teen_character || !room.young_adult_character) {
        std::string error;
        if (auto rig = CharacterRigBuilder::LoadRig(CharacterRigBuilder::kRigFile, &error)) {
            Object* templates = Dormant("Templates", root);
            const std::string g = ToString(KnownOr(gender, Gender::boy));
            room.baby_character = CharacterRigBuilder::BuildChildModel(*rig, g, "baby", templates, &error);
            room.pre_teen_character = CharacterRigBuilder::BuildChildModel(*rig, g, "pre_teen", templates, &error);
            room.teen_character = CharacterRigBuilder::BuildChildModel(*rig, g, "teen", templates, &error);
            room.young_adult_character =
                CharacterRigBuilder::BuildChildModel(*rig, g, "young_adult", templates, &error);
        }
        if (!error.empty()) Log::Errorf("baby room: {}", error);
    }
}

// The dressing close-up stands apart from the room, with its own camera: showing it cuts to it.
void BuildCharacterDisplay(BabyRoomManager& room, Object* root, const HomeLayout& home) {
    Object* display_object = Dormant("CharacterDisplay", root);
    display_object->transform.local_position = {40.f, 0.f, 0.f};
    auto* display = display_object->AddComponent<CharacterDisplayWidget>();
    AddSprite(Object::Create("Backdrop", display_object), "backgrounds/baby_room.svg", kRoomSize, {0.5f, 0.5f}, -100)
        ->gameObject()
        ->transform.local_position = {0.f, -1.2f, 0.f};
    Object* holder = Object::Create("Holder", display_object);
    holder->transform.local_position = {home.display_feet.x, home.display_feet.y, 0.f};
    display->character_holder = holder;
    display->clothes_purchased_indication = MakeSparkles(display_object, "ClothesPurchased", 20, 0.6f);
    display->clothes_purchased_indication->object().transform.local_position = {0.f, 0.8f, 0.f};
    // Framed so the child stands whole above the shop window.
    MakeCamera("DisplayCamera", display_object, home.display_camera.World(), home.display_camera.ortho_size, true);
    room.characterDisplayWidget = display;
}

Room BuildRoom(const PlaceablesDataSet& decorations, Gender gender, const HomeLayout& home) {
    Object* root = Dormant("Room", nullptr);
    auto* room = root->AddComponent<BabyRoomManager>();
    SetUpRoomManager(*room, home);
    Object* view = BuildRoomView(*room, root, decorations, home);
    TouchInteractionWidget* turn = BuildTurn(root, view, home);
    BuildRoomCameras(*room, root, home);
    AttachChildTemplates(*room, root, gender);
    BuildCharacterDisplay(*room, root, home);
    return {room, turn};
}

// ---------------------------------------------------------------- the shops

PurchaseItemButton* MakeItemButtonTemplate(Object* parent, glm::vec2 size) {
    // Makes the button that the shop's item buttons are modelled on. Its marks start hidden, and
    // its parts are stored in the button's fields so that a definition can be applied later.
    UiKitFactory::ButtonSpec spec;
    spec.name = "ItemButton";
    spec.size = size;
    spec.font_size = 48.f;
    auto* button = UiKitFactory::MakeButton<PurchaseItemButton>(parent, spec);
    Object* holder = button->holder_rect_transform->gameObject();
    if (Image* icon = button->button_additional_image.get()) {
        RectTransform* rt = icon->GetComponent<RectTransform>();
        // The picture gets the upper 72 percent and the price strip the rest. On a button 300 high
        // the text area is 84 units and the badge behind it 78, before the insets; raise one of
        // these fractions and the picture's lower anchor has to follow.
        rt->SetAnchors({0.f, 0.28f}, {1.f, 1.f});
        rt->SetOffsets(18.f, 6.f, 18.f, 18.f);
    }
    Object* panel = Object::Create("PricePanel", holder);
    RectOf(panel)->SetAnchors({0.f, 0.f}, {1.f, 0.26f});
    RectOf(panel)->SetOffsets(10.f, 10.f, 10.f, 0.f);
    button->price_panel = UiStyle::Apply(AddImage(panel, "", glm::vec4(1.f)), UiStyle::kBadge);
    panel->SetSiblingIndex(0);  // under the text
    if (Label* text = button->button_text.get()) {
        RectTransform* rt = text->GetComponent<RectTransform>();
        rt->SetAnchors({0.f, 0.f}, {1.f, 0.28f});
        rt->SetOffsets(10.f, 10.f, 10.f, 0.f);
        text->gameObject()->SetActive(true);
    }
    Object* lock = UiObject("Lock", holder, {1.f, 1.f}, {-44.f, -44.f}, {72.f, 72.f});
    button->locked_indicator = AddImage(lock, "ui/lock.svg", glm::vec4(1.f));
    lock->SetActive(false);
    Object* in_use = UiObject("InUse", holder, {0.f, 1.f}, {44.f, -44.f}, {72.f, 72.f});
    button->item_in_use_indication = AddImage(in_use, "ui/check.svg", glm::vec4(1.f));
    in_use->SetActive(false);
    Object* video = UiObject("VideoMark", holder, {0.f, 1.f}, {48.f, -48.f}, {80.f, 80.f});
    AddImage(video, "ui/video.svg", glm::vec4(1.f));
    auto* pulse = video->AddComponent<Animator>();
    pulse->controller = PulseController();
    button->button_animator = pulse;
    // The objects listed here are to be shown and hidden together as the video marking; another
    // decoration for it belongs in this list as well.
    button->watch_video_indication_stuff = {video};
    video->SetActive(false);
    return button;
}

// The shop's window at the bottom of the screen, so the room or the child stays in view above it.
Object* BuildShopWindow(Object* root, ItemsSelectionWidget& shop, const std::string& title, const HomeLayout& home) {
    UiKitFactory::WindowSpec spec;
    spec.name = "Window";
    spec.title = title;
    spec.body = " ";
    spec.panel_size = home.shop_window.size;
    spec.with_close_button = false;
    GenericWindowWidget* window = UiKitFactory::MakeWindow(root, spec);
    if (!window) return nullptr;
    shop.my_generic_window = window;
    // The room and the dressed child above the shop are its preview: the backdrop still takes
    // the taps around the shop but does not dim what it shows.
    if (auto* view = window->GetComponent<UiAnimationView>()) view->backdrop = nullptr;
    Object* panel = UiKitFactory::WindowPanel(window);
    RectOf(panel)->Place({0.5f, 0.f}, home.shop_window.position, spec.panel_size);
    // The title keeps clear of the close button in the top-right corner, on both sides so it stays centred.
    if (Label* t = window->title_text.get()) t->GetComponent<RectTransform>()->size_delta.x = -2.f * kShopTitleInset;
    return panel;
}

void BuildShopTabs(Object* panel, ItemsSelectionWidget& shop) {
    Object* tabs = UiObject("Tabs", panel, {0.5f, 1.f}, {0.f, -250.f}, {1000.f, 140.f});  // under the title
    tabs->AddComponent<TextGroup>();
    shop.TABS_content = tabs;
    UiKitFactory::ButtonSpec tab_spec;
    tab_spec.name = "Tab";
    tab_spec.size = {128.f, 128.f};
    Object* tab_templates = Dormant("Templates", tabs);
    shop.tab_button_template = UiKitFactory::MakeButton<PurchaseItemButton>(tab_templates, tab_spec);
    PurchaseItemButton::AddSelectionRing(shop.tab_button_template);
    shop.place_tab_button = [](Object* b, int i) {
        RectOf(b)->Place({0.f, 0.5f}, {72.f + 142.f * static_cast<float>(i), 0.f}, {128.f, 128.f});
    };
}

void BuildShopShelf(Object* panel, ItemsSelectionWidget& shop) {
    Object* shelf = UiObject("Shelf", panel, {0.5f, 0.f}, {0.f, 350.f}, {1000.f, 660.f});
    shop.shelf_background_images.push_back(UiStyle::Apply(AddImage(shelf, "", glm::vec4(1.f)), UiStyle::kCard));
    Object* items = UiObject("Items", shelf, {0.5f, 0.5f}, {0.f, 0.f}, {1000.f, 660.f});
    shop.ITEMS_content = items;
    Object* item_templates = Dormant("Templates", items);
    shop.item_button_template = MakeItemButtonTemplate(item_templates, {290.f, 300.f});
    PurchaseItemButton::AddSelectionRing(shop.item_button_template);
    // Rows of three; a shelf of one row takes one row's height, and the panel with it (its top
    // edge moves down, the bottom stays where the layout put it).
    auto rows = std::make_shared<int>(kShelfRowsMost);
    shop.place_item_button = [rows](Object* b, int i) {
        const float x = -315.f + 315.f * static_cast<float>(i % 3);
        const float y = 160.f * static_cast<float>(*rows - 1) - 320.f * static_cast<float>(i / 3);
        RectOf(b)->Place({0.5f, 0.5f}, {x, y}, {290.f, 300.f});
    };
    Ref<RectTransform> panel_ref = RectOf(panel), shelf_ref = RectOf(shelf), items_ref = RectOf(items);
    const glm::vec2 full = RectOf(panel)->size_delta;
    const float bottom = RectOf(panel)->anchored_position.y - full.y * 0.5f;
    shop.arrange_shelf = [rows, panel_ref, shelf_ref, items_ref, full, bottom](int count) {
        *rows = ShelfRows(count);
        const float shelf_height = kShelfRow * static_cast<float>(*rows) + 20.f;
        const float panel_height = ShopPanelHeight(full.y, count);
        if (RectTransform* p = panel_ref.get())
            p->Place({0.5f, 0.f}, {0.f, bottom + panel_height * 0.5f}, {full.x, panel_height});
        if (RectTransform* sh = shelf_ref.get())
            sh->Place({0.5f, 0.f}, {0.f, 20.f + shelf_height * 0.5f}, {1000.f, shelf_height});
        if (RectTransform* it = items_ref.get()) it->Place({0.5f, 0.5f}, {0.f, 0.f}, {1000.f, shelf_height});
    };
}

void BuildShopCloseButton(Object* panel, ItemsSelectionWidget& shop) {
    // The shade is made before the button at the same spot, so the button draws on top of it. A
    // side of 120 with a corner radius of 60 makes a circle, 8 units wider than the button all
    // round.
    Object* close_bkg = UiObject("CloseBackground", panel, {1.f, 1.f}, {-70.f, -70.f}, {120.f, 120.f});
    AddImage(close_bkg, "", kShadow)->shape.corner_radius = 60.f;  // a round shade behind the close button
    shop.close_button_bkg = close_bkg;
    UiKitFactory::ButtonSpec close_spec;
    close_spec.name = "CloseButton";
    close_spec.style = UiKitFactory::kQuietButtonStyle;
    close_spec.anchor = {1.f, 1.f};
    close_spec.position = {-70.f, -70.f};
    close_spec.size = {104.f, 104.f};
    // The action holds a Ref, so a tap that arrives after the shop is gone does nothing.
    Ref<ItemsSelectionWidget> self = &shop;
    close_spec.action = [self] {
        if (ItemsSelectionWidget* s = self.get()) s->CloseSystem();
    };
    shop.close_button = UiKitFactory::MakeButton(panel, close_spec);
    // Applies the icon to the finished button. SetUp takes the action along with the icon, so the
    // same action is passed again.
    shop.close_button->SetUp("", "ui/close.svg", nullptr, close_spec.action, true);
    shop.close_button->MakeBackAction(UiKitFactory::kBackShop);
    shop.close_button->re_enable_after_click = true;  // the same button closes every opening
}

// The purchase dialog's buy and back buttons and its video-loading line.
void BuildConfirmPurchaseControls(Object* dpanel, ConfirmPurchaseWidget& dialog) {
    // The two buttons share the panel's foot without touching: the buy button spans x from -50 to
    // 350 and the back button from -380 to -80, which leaves 30 units between them. A wider one
    // needs the other moved.
    UiKitFactory::ButtonSpec buy_spec;
    buy_spec.name = "BuyButton";
    buy_spec.anchor = {0.5f, 0.f};
    buy_spec.position = {150.f, 130.f};
    buy_spec.size = {400.f, 150.f};
    // A PurchaseItemButton like those on the shelf, so it has the same price, picture and video
    // fields; here they are laid out side by side, with 42 percent of the width for the picture.
    dialog.buy_button = UiKitFactory::MakeButton<PurchaseItemButton>(dpanel, buy_spec);
    // The picture on the left and the price beside it, never over it.
    if (Image* icon = dialog.buy_button->button_additional_image.get()) {
        RectOf(icon->gameObject())->SetAnchors({0.f, 0.f}, {0.42f, 1.f});
        RectOf(icon->gameObject())->SetOffsets(20.f, 16.f, 0.f, 16.f);
    }
    if (Label* price = dialog.buy_button->button_text.get()) {
        RectOf(price->gameObject())->SetAnchors({0.42f, 0.f}, {1.f, 1.f});
        RectOf(price->gameObject())->SetOffsets(0.f, 0.f, 16.f, 0.f);
    }
    Object* video = UiObject("VideoMark", dialog.buy_button->gameObject(), {0.f, 0.5f}, {50.f, 0.f}, {80.f, 80.f});
    AddImage(video, "ui/video.svg", glm::vec4(1.f));
    dialog.buy_button->watch_video_indication_stuff = {video};
    video->SetActive(false);
    UiKitFactory::ButtonSpec back_spec;
    back_spec.name = "CloseButton";
    back_spec.style = UiKitFactory::kSecondaryButtonStyle;
    back_spec.caption = T("shop_back", "Back");
    back_spec.anchor = {0.5f, 0.f};
    back_spec.position = {-230.f, 130.f};
    back_spec.size = {300.f, 150.f};
    Ref<ConfirmPurchaseWidget> dialog_ref = &dialog;
    back_spec.action = [dialog_ref] {
        if (ConfirmPurchaseWidget* d = dialog_ref.get()) d->ClosePressed();
    };
    dialog.close_button = UiKitFactory::MakeButton(dpanel, back_spec);
    dialog.close_button->MakeBackAction(UiKitFactory::kBackWindow);
    // Spans y from 225 to 295, between the tops of the buttons at 205 and the bottom of the item
    // picture at 310, so it can appear without covering either.
    Object* loading = UiObject("AdLoading", dpanel, {0.5f, 0.f}, {0.f, 260.f}, {800.f, 70.f});
    dialog.loading_ad_indicator_section = loading;
    auto* indication = loading->AddComponent<LoadingAdIndicationWidget>();
    Object* indicator = Object::Create("Indicator", loading);
    RectOf(indicator)->Stretch();
    UiKitFactory::MakeLabel(indicator, "Text", T("shop_video_loading", "The video is loading..."), 40.f, kPlum);
    indicator->AddComponent<Animator>()->controller = PulseController();
    indication->indication_aniamtor = indicator;
}

// The purchase dialog, over the shop's window: it dims that window only, so the child above it,
// trying the item on, stays bright; the dialog's panel covers the window's title and shelf.
void BuildConfirmPurchase(Object* window, ItemsSelectionWidget& shop,
                          std::unordered_map<PlaceableObjectID, std::string> names, const HomeLayout& home) {
    Object* dialog_object = Dormant("ConfirmPurchase", window);
    RectOf(dialog_object)->Place({0.5f, 0.f}, home.shop_window.position, home.shop_window.size);
    AddImage(dialog_object, "", glm::vec4(kPlum.r, kPlum.g, kPlum.b, 0.35f), true)->shape.corner_radius =
        UiStyle::Shape(UiStyle::kPanel).corner_radius;  // the window's own corners
    dialog_object->AddComponent<LayoutMark>();          // a dialog: meant to cover the shelf under it
    auto* dialog = dialog_object->AddComponent<ConfirmPurchaseWidget>();
    dialog->itemsSelectionWidget = &shop;
    dialog->item_names = std::move(names);
    shop.confirmPurchaseWidget = dialog;
    constexpr float kDialogHeight = 900.f;
    Object* dpanel =
        UiObject("Panel", dialog_object, {0.5f, 1.f}, {0.f, -kDialogHeight * 0.5f}, {860.f, kDialogHeight});
    UiStyle::Apply(AddImage(dpanel, "", kPanel), UiStyle::kPanel);
    dpanel->AddComponent<TextGroup>();  // "Back" and the price at one size
    dialog->item_name_text = UiKitFactory::MakeLabel(dpanel, "Name", "", 60.f, kPlum);
    dialog->item_name_text->bold = true;
    RectOf(dialog->item_name_text->gameObject())->Place({0.5f, 1.f}, {0.f, -80.f}, {800.f, 100.f});
    Object* picture = UiObject("Picture", dpanel, {0.5f, 1.f}, {0.f, -370.f}, {440.f, 440.f});
    dialog->display_image = AddImage(picture, "", glm::vec4(1.f));
    dialog->display_image->preserve_aspect = true;
    BuildConfirmPurchaseControls(dpanel, *dialog);
}

ItemsSelectionWidget* MakeShop(Object* canvas, const std::string& name, const std::string& title,
                               std::shared_ptr<PlaceablesDataSet> data_set,
                               std::unordered_map<PlaceableObjectID, std::string> names,
                               WatchVideoForRewardWidget* coin_offer, const HomeLayout& home) {
    Object* root = Object::Create(name, canvas);
    RectOf(root)->Stretch();
    auto* shop = root->AddComponent<ItemsSelectionWidget>();
    root->AddComponent<AdjustScreenWhenBannerIsActiveWidget>()->rectTransform = RectOf(root);
    shop->placeablesDataSet = std::move(data_set);
    shop->default_button_definition = ButtonUIDefinition::Load(UiKitFactory::kButtonStyle);
    shop->video_button_definition = ButtonUIDefinition::Load(UiKitFactory::kPremiumButtonStyle);
    shop->watchVideoForRewardWidget = coin_offer;
    shop->COIN_DEFINITION = std::make_shared<PlaceableDefinition>();
    shop->COIN_DEFINITION->object_id = PlaceableObjectID::COIN;
    shop->COIN_DEFINITION->sprite = "ui/coin.svg";

    Object* panel = BuildShopWindow(root, *shop, title, home);
    if (!panel) return nullptr;
    BuildShopTabs(panel, *shop);
    BuildShopShelf(panel, *shop);
    BuildShopCloseButton(panel, *shop);
    BuildConfirmPurchase(shop->my_generic_window->gameObject(), *shop, std::move(names), home);
    return shop;
}

// ---------------------------------------------------------------- the menu

GenericButton* MenuButton(Object* parent, const char* name, std::string caption, const char* icon, glm::vec2 anchor,
                          glm::vec2 position, glm::vec2 size, std::function<void()> action,
                          const char* style = UiKitFactory::kButtonStyle) {
    // With an icon the caption is replaced by an empty text; without one the button keeps the
    // caption from the spec.
    UiKitFactory::ButtonSpec spec;
    spec.name = name;
    spec.caption = std::move(caption);
    spec.style = style;
    spec.anchor = anchor;
    spec.position = position;
    spec.size = size;
    // Copied and not moved, because SetUp below needs the action a second time when there is an
    // icon.
    spec.action = action;
    GenericButton* button = UiKitFactory::MakeButton(parent, spec);
    if (icon) button->SetUp("", icon, nullptr, action, true);
    // The menu stays usable: every menu button answers every tap.
    button->re_enable_after_click = true;
    return button;
}

void BuildMenu(HomeScreenManager& home, Object* canvas, const HomeLayout& layout) {
    Object* menu = Object::Create("HomeScreen", canvas);
    RectOf(menu)->Stretch();
    menu->AddComponent<TextGroup>();  // the menu bar's buttons at one size
    home.HOME_SCREEN_RECT = RectOf(menu);
    auto* animator = menu->AddComponent<Animator>();
    animator->controller = MenuController();
    home.babyRoomManager->main_canvas_animator = animator;
    // Hidden until the room has shown its new gifts.
    menu->SetActive(false);

    // Behind the top bar while the room shop is open: the close-ups' wall ends at its edge.
    Object* backing = UiObject("TopBarBacking", menu, {0.5f, 1.f}, {0.f, -kTopBarDepth * 0.5f}, {1080.f, kTopBarDepth});
    UiStyle::Apply(AddImage(backing, "", kPanel), UiStyle::kPanel);
    backing->SetActive(false);
    home.top_bar_backing = backing;
    Object* top = UiObject("TopBar", menu, {0.5f, 1.f}, {0.f, -110.f}, {1040.f, 160.f});
    // The coins and the age read as one row: their numbers at one size.
    Object* badges = Object::Create("Badges", top);
    RectOf(badges)->Stretch();
    badges->AddComponent<TextGroup>()->captions_only = false;
    Object* coins = UiObject("Coins", badges, {0.f, 0.5f}, {190.f, 0.f}, {340.f, 120.f});
    UiStyle::Apply(AddImage(coins, "", kPanel), UiStyle::kBadge);
    AddImage(UiObject("CoinIcon", coins, {0.f, 0.5f}, {60.f, 0.f}, {90.f, 90.f}), "ui/coin.svg", glm::vec4(1.f));
    home.coin_count_text = UiKitFactory::MakeLabel(coins, "CoinCount", "", 56.f, kPlum);
    RectOf(home.coin_count_text->gameObject())->Place({0.f, 0.5f}, {215.f, 0.f}, {220.f, 110.f});
    home.coin_count_text->bold = true;
    home.coin_count_text->padding = UiStyle::Shape(UiStyle::kBadge).text_padding;
    CoinCounter::Attach(home.coin_count_text, RectOf(coins));
    // Coins paid here (the coins-for-video prompt) fly to the counter as in the levels.
    CoinParticleSystem::Create(canvas, coins);
    // As wide as the row allows between the coins and the gifts' star ("ALTER 18" at 150%).
    Object* age = UiObject("Age", badges, {0.5f, 0.5f}, {35.f, 0.f}, {330.f, 120.f});
    UiStyle::Apply(AddImage(age, "", kPanel), UiStyle::kBadge);
    home.current_age_text = UiKitFactory::MakeLabel(age, "AgeText", "", 56.f, kPlum);
    home.current_age_text->bold = true;
    home.current_age_text->padding = UiStyle::Shape(UiStyle::kBadge).text_padding;

    Ref<HomeScreenManager> self = home.gameObject()->GetComponent<HomeScreenManager>();
    auto call = [self](void (HomeScreenManager::*fn)()) {
        return [self, fn] {
            if (HomeScreenManager* h = self.get()) (h->*fn)();
        };
    };
    MenuButton(top, "OptionsButton", "", "ui/gear.svg", {1.f, 0.5f}, {-80.f, 0.f}, {130.f, 130.f},
               call(&HomeScreenManager::OptionsClicked), UiKitFactory::kQuietButtonStyle)
        ->MakeBackAction(UiKitFactory::kBackHomeMenu);
    GenericButton* gifts =
        MenuButton(top, "BirthdayButton", "", "ui/star.svg", {1.f, 0.5f}, {-230.f, 0.f}, {130.f, 130.f},
                   call(&HomeScreenManager::OpenBirthdayGiftsOptions), UiKitFactory::kPremiumButtonStyle);
    // The star alone does not say where it leads.
    Label* gifts_caption =
        UiKitFactory::MakeLabel(gifts->gameObject(), "Caption", T("home_gifts_shortcut", "Gifts"), 34.f, kPlum);
    gifts_caption->bold = true;
    // Room for the caption at every text size.
    RectOf(gifts_caption->gameObject())->Place({0.5f, 0.f}, {0.f, -44.f}, {300.f, 66.f});
    // The album of the finished lives, once there is one, under the coins.
    const LifeAlbum* album = LifeAlbum::Live();
    GenericButton* album_button =
        MenuButton(menu, "AlbumButton", "", "ui/album.svg", {0.f, 1.f}, {110.f, -300.f}, {130.f, 130.f},
                   call(&HomeScreenManager::AlbumClicked), UiKitFactory::kQuietButtonStyle);
    Label* album_caption =
        UiKitFactory::MakeLabel(album_button->gameObject(), "Caption", T("album_home_button", "Album"), 34.f, kPlum);
    album_caption->bold = true;
    RectOf(album_caption->gameObject())->Place({0.5f, 0.f}, {0.f, -44.f}, {220.f, 66.f});
    album_button->gameObject()->SetActive(album && !album->book().lives.empty());
    // The menu sits in a bar at the bottom (the screen's rect already clears the banner); the
    // room's furniture stands above the bar.
    Object* bar =
        UiObject("MenuBar", menu, {0.5f, 0.f}, {0.f, layout.menu_bar.height * 0.5f}, {1080.f, layout.menu_bar.height});
    UiStyle::Apply(AddImage(bar, "", kPanel), UiStyle::kPanel);
    home.menu_bar = {bar};
    const float y = layout.menu_bar.button_y;
    for (GenericButton* b :
         {MenuButton(menu, "EditRoomButton", T("home_room", "Room"), nullptr, {0.5f, 0.f}, {-350.f, y}, {300.f, 150.f},
                     call(&HomeScreenManager::EditRoomClicked), UiKitFactory::kQuietButtonStyle),
          MenuButton(menu, "EditClothesButton", T("home_clothes", "Clothes"), nullptr, {0.5f, 0.f}, {350.f, y},
                     {300.f, 150.f}, call(&HomeScreenManager::EditClothesClicked), UiKitFactory::kQuietButtonStyle),
          MenuButton(menu, "PlayButton", T("home_play", "Play"), nullptr, {0.5f, 0.f}, {0.f, y}, {340.f, 180.f},
                     call(&HomeScreenManager::PlayClicked))})
        home.menu_bar.push_back(b->gameObject());
}

}  // namespace

// Reads the names from the catalogue's JSON into a map by id. A missing or unreadable file gives
// an empty map, and a malformed shelf or item is skipped without a log entry, so callers must cope
// with an id that has no name.
std::unordered_map<PlaceableObjectID, std::string> HomeScene::ReadDisplayNames(const std::string& path) {
    std::unordered_map<PlaceableObjectID, std::string> names;
    auto text = ReadWholeFile(path);
    if (!text) return names;
    auto json = ParseJsonShared(*text, path);
    if (!json || !json->is_object() || !json->contains("placeables_list")) return names;
    for (const Json& shelf : (*json)["placeables_list"]) {
        if (!shelf.is_object() || !shelf.contains("placeables") || !shelf["placeables"].is_array()) continue;
        for (const Json& item : shelf["placeables"]) {
            if (!item.is_object() || !item.contains("display_name") || !item["display_name"].is_string()) continue;
            std::optional<PlaceableObjectID> id;
            // A missing object_id gives a null value, which is neither text nor a whole number, so
            // the id stays empty and the item is passed over. An id may be written as the enum's
            // name or as its number.
            const Json& raw = item.value("object_id", Json());
            if (raw.is_string())
                id = TryParse<PlaceableObjectID>(raw.get<std::string>());
            else if (raw.is_number_integer())
                id = FromNumber<PlaceableObjectID>(raw.get<int64_t>());
            // If an id occurs twice, the later entry wins.
            if (id) names[*id] = item["display_name"].get<std::string>();
        }
    }
    return names;
}

// Takes effect at the next Build; a home already standing keeps the catalogues it was built with.
// Passing null for one of them makes Build load that one from the content again.
void HomeScene::UseCatalogues(std::shared_ptr<PlaceablesDataSet> decorations,
                              std::shared_ptr<PlaceablesDataSet> skins) {
    CatalogueSlot& slot = Injected();
    std::lock_guard lock(slot.mutex);
    slot.decorations = std::move(decorations);
    slot.skins = std::move(skins);
}

void HomeScene::Register(Engine& engine) {
    engine.RegisterScene(kName, &HomeScene::Build);
    // The static makes sure the region source is added once per run, even if Register is called
    // again for another engine; a second entry would report the same child twice. Registering the
    // scene itself is repeated at each call.
    static const bool regions_added = [] {
        LayoutCheck::AddRegionSource(&KeptInViewAtHome);
        return true;
    }();
    (void)regions_added;
}

namespace {

// The two catalogues: those a test handed in, else the shipped files; null (logged) when one
// cannot be used.
bool LoadCatalogues(std::shared_ptr<PlaceablesDataSet>& decorations, std::shared_ptr<PlaceablesDataSet>& skins) {
    {
        CatalogueSlot& slot = Injected();
        std::lock_guard lock(slot.mutex);
        decorations = slot.decorations;
        skins = slot.skins;
    }
    auto load = [](std::shared_ptr<PlaceablesDataSet>& set, auto loader, const char* what) {
        if (set) return true;
        std::string error;
        auto loaded = loader(&error);
        if (!loaded) {
            Log::Errorf("home scene: the {} catalogue cannot be used: {}", what, error);
            return false;
        }
        set = std::make_shared<PlaceablesDataSet>(std::move(*loaded));
        return true;
    };
    if (!load(decorations, PlaceablesDataSetLoader::LoadDecorations, "room") ||
        !load(skins, PlaceablesDataSetLoader::LoadSkins, "clothes"))
        return false;
    if (decorations->placeables_list.empty() || skins->placeables_list.empty()) {
        Log::Error("home scene: a catalogue has no shelf; every catalogue needs at least one");
        return false;
    }
    return true;
}

// The screen above the banner, the menu, both shops with their coin offer, the options and the
// curtain.
void BuildHomeUi(HomeScreenManager& home, const std::shared_ptr<PlaceablesDataSet>& decorations,
                 const std::shared_ptr<PlaceablesDataSet>& skins, const HomeLayout& layout) {
    Object* canvas = UiKitFactory::MakeCanvas("HomeCanvas", kHomeCanvasOrder);
    Object* banner = Object::Create("BannerLayout", canvas);
    RectTransform* banner_rect = RectOf(banner);
    banner_rect->Stretch();
    banner_rect->size_delta = {0.f, -kBannerHeight};
    banner_rect->anchored_position = {0.f, kBannerHeight * 0.5f};
    banner->AddComponent<ScreenWhenBannerIsActiveWidget>()->rectTransform = banner_rect;
    home.SCREEN_WHEN_BANNER_IS_ACTIVE = banner_rect;

    BuildMenu(home, canvas, layout);

    const std::string dir = Paths::ContentDir() + "/catalogues/";
    WatchVideoForRewardWidget* coin_offer = WatchVideoForRewardWidget::Create(canvas);
    home.itemsSelectionWidget = MakeShop(canvas, "RoomShop", T("shop_room_title", "Decorate the room"), decorations,
                                         HomeScene::ReadDisplayNames(dir + "decorations.json"), coin_offer, layout);
    home.clothesItemsSelectionWidget = MakeShop(canvas, "ClothesShop", T("shop_clothes_title", "Dress up"), skins,
                                                HomeScene::ReadDisplayNames(dir + "skins.json"), coin_offer, layout);
    if (coin_offer) coin_offer->object().SetAsLastSibling();  // over the shops
    for (ItemsSelectionWidget* shop : {home.itemsSelectionWidget, home.clothesItemsSelectionWidget})
        if (shop) shop->ReadyBeforeOpening();
    home.options_menu_widget = OptionsMenuWidget::Create(canvas);

    Object* curtain_canvas = UiKitFactory::MakeCanvas("CurtainCanvas", kCurtainCanvasOrder);
    home.loading_screen_widget = UiKitFactory::MakeCurtain(curtain_canvas, "LoadingScreen");
}

}  // namespace

bool HomeScene::Build(Scene&) {
    // The controller first: without the global services it sends the player to the boot scene.
    Object* systems = Dormant("HomeSystems", nullptr);
    auto* home = systems->AddComponent<HomeScreenManager>();
    ShownHome() = home;
    systems->AddComponent<SceneMusic>()->piece = "home";
    if (!GlobalSystemsManager::globalSystemsManager) {
        systems->SetActive(true);
        return true;
    }

    std::shared_ptr<PlaceablesDataSet> decorations, skins;
    if (!LoadCatalogues(decorations, skins)) return false;
    std::string layout_error;
    const std::optional<HomeLayout> layout = HomeLayout::LoadShipped(&layout_error);
    if (!layout) {
        Log::Errorf("home scene: the room layout cannot be used:\n{}", layout_error);
        return false;
    }

    const SaveData* save = SaveDataManager::Live();
    const Gender gender = save ? save->current_character.gender : Gender::boy;
    Room room = BuildRoom(*decorations, gender, *layout);
    home->babyRoomManager = room.manager;
    home->room_rotation_touchInteractionWidget = room.turn;
    BuildHomeUi(*home, decorations, skins, *layout);

    // Everything is wired: wake the controller, then the room, so the defaults step of the
    // controller's start has run when the room's start reads the record.
    systems->SetActive(true);
    room.manager->object().SetActive(true);
    if (CameraBrain* brain = CameraBrain::Current()) {
        brain->default_blend = 1.0f;
        brain->Cut();
    }
    return true;
}

}  // namespace sprout
