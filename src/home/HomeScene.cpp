#include "home/HomeScene.h"

#include <array>
#include <mutex>

#include "foundation/SaveDataManager.h"
#include "foundation/catalogue/PlaceablesDataSetLoader.h"
#include "home/BabyRoomManager.h"
#include "home/ConfirmPurchaseWidget.h"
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
#include "platform/render/SpriteRenderer.h"
#include "platform/services/FileIO.h"
#include "platform/services/Json.h"
#include "platform/services/Paths.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "presentation/characters/CharacterDisplayWidget.h"
#include "presentation/characters/CharacterManager.h"
#include "presentation/characters/CharacterRigBuilder.h"
#include "presentation/characters/CharacterWidget.h"
#include "presentation/coins/CoinParticleSystem.h"
#include "presentation/effects/ObjectRevealWidget.h"
#include "presentation/effects/ParticleEffect.h"
#include "presentation/effects/TouchInteractionWidget.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/placeables/PlaceableObject.h"
#include "presentation/ui_kit/UiKitFactory.h"
#include "services/OptionsMenuWidget.h"
#include "services/ads/AdjustScreenWhenBannerIsActiveWidget.h"
#include "services/ads/LoadingAdIndicationWidget.h"
#include "services/ads/ScreenWhenBannerIsActiveWidget.h"

namespace sprout {
namespace {

constexpr glm::vec4 kPlum{0x4a / 255.f, 0x3b / 255.f, 0x52 / 255.f, 1.f};
constexpr glm::vec4 kPanel{1.f, 1.f, 1.f, 0.95f};
constexpr glm::vec4 kCream{0xff / 255.f, 0xf4 / 255.f, 0xe6 / 255.f, 1.f};
constexpr glm::vec4 kShadow{0x4a / 255.f, 0x3b / 255.f, 0x52 / 255.f, 0.2f};

constexpr int kHomeCanvasOrder = 0;
constexpr int kCurtainCanvasOrder = 500;

// The room picture is 1080 x 1920 canvas units; the world shows it 6.4 units wide.
constexpr float kWorldPerCanvas = 6.4f / 1080.f;
constexpr glm::vec2 kRoomSize{1080.f * kWorldPerCanvas, 1920.f * kWorldPerCanvas};
// The wall rectangle of the room picture (top-left origin), covered by the wallpaper tiles.
constexpr float kWallBottom = 1240.f;
constexpr int kWallColumns = 4;
constexpr int kWallRows = 5;
// The overview leaves a little of the room outside the view, which the touch turn reveals.
constexpr float kOverviewOrtho = 5.2f;
constexpr float kBannerHeight = 170.f;

// A canvas point of the room picture (top-left origin) in the room's world space.
glm::vec3 RoomPoint(float x, float y) { return {(x - 540.f) * kWorldPerCanvas, (960.f - y) * kWorldPerCanvas, 0.f}; }

struct SlotLayout {
    PlaceableObjectCategory category;
    glm::vec2 floor_point;  // canvas point where the item's bottom centre stands
    float size;             // world size of the 512 x 512 item picture
    int order;
};

// Where the room's furniture stands: bed on the left, desk and chair on the right, the clock
// on the wall, the carpet in front, the bear in the front corner.
constexpr std::array<SlotLayout, 6> kSlots{{
    {PlaceableObjectCategory::CARPET, {560.f, 1880.f}, 3.2f, -40},
    {PlaceableObjectCategory::CLOCK, {560.f, 720.f}, 1.1f, -38},
    {PlaceableObjectCategory::DESK, {850.f, 1430.f}, 2.0f, -36},
    {PlaceableObjectCategory::DESK_CHAIR, {740.f, 1580.f}, 1.4f, -35},
    {PlaceableObjectCategory::BED, {300.f, 1650.f}, 2.6f, -30},
    {PlaceableObjectCategory::BIG_BEAR, {940.f, 1890.f}, 1.6f, -28},
}};
// Where the child sits on a bed, and how big it is there.
constexpr glm::vec3 kSeat{0.f, 0.75f, 0.f};
constexpr float kSeatScale = 0.55f;

struct CatalogueSlot {
    std::mutex mutex;
    std::shared_ptr<PlaceablesDataSet> decorations;
    std::shared_ptr<PlaceablesDataSet> skins;
};
CatalogueSlot& Injected() {
    static CatalogueSlot slot;
    return slot;
}

using UiKitFactory::AddImage;
using UiKitFactory::AddSprite;
using UiKitFactory::Dormant;
using UiKitFactory::RectOf;
using UiKitFactory::UiObject;

VirtualCamera* MakeCamera(std::string name, Object* parent, glm::vec3 position, float ortho, bool active) {
    Object* o = Dormant(std::move(name), parent);
    o->transform.local_position = position;
    auto* cam = o->AddComponent<VirtualCamera>();
    cam->ortho_size = ortho;
    o->SetActive(active);
    return cam;
}

std::string T(const char* key, const char* text) { return GlobalSystemsManager::Translate(key, text); }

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
    auto text = ReadWholeFile(Paths::ContentDir() + "/characters/child_body.animator.json");
    std::string error;
    std::shared_ptr<AnimatorController> base =
        text ? AnimatorController::FromJsonText(*text, "characters/child_body.animator.json", &error) : nullptr;
    if (!base) {
        Log::Errorf("baby room: no car-bed animation set ({})",
                    error.empty() ? "the child's body animations are missing" : error);
        return nullptr;
    }
    auto car = std::make_shared<AnimatorController>(*base);
    car->name = "car_bed";
    for (AnimatorState& s : car->states)
        if (s.next == base->default_state) s.next = "driving";
    car->states.push_back({"driving", 1.0f, true, "", ""});
    car->default_state = "driving";
    return car;
}

ParticleEffect* MakeSparkles(Object* parent, std::string name, int order, float spread) {
    Object* o = Dormant(std::move(name), parent);
    auto* fx = o->AddComponent<ParticleEffect>();
    fx->velocity = {0.f, 1.2f, 0.f};
    fx->lifetime = 0.8f;
    fx->play_on_awake = true;
    for (int i = 0; i < 6; ++i) {
        Object* p = Object::Create("Sparkle" + std::to_string(i), o);
        p->transform.local_position = {spread * (static_cast<float>(i % 3) - 1.f), 0.25f * static_cast<float>(i / 3),
                                       0.f};
        AddSprite(p, "ui/sparkle.svg", {0.35f, 0.35f}, {0.5f, 0.5f}, order);
    }
    return fx;
}

// ---------------------------------------------------------------- the room

PlaceableObject* MakeItem(Object* slot, const PlaceableDefinition& def, const SlotLayout& layout) {
    Object* o = Dormant(ToString(def.object_id), slot);
    auto* placeable = o->AddComponent<PlaceableObject>();
    placeable->object_id = def.object_id;
    Object* visual = Object::Create("Visual", o);
    AddSprite(visual, def.sprite, {layout.size, layout.size}, {0.5f, 0.f}, layout.order);
    auto* reveal = o->AddComponent<ObjectRevealWidget>();
    reveal->thing_to_scale = visual;
    reveal->start_scale = glm::vec3(0.f);
    reveal->end_scale = glm::vec3(1.f);
    reveal->duration = 0.5f;
    placeable->my_object_reveal_widget = reveal;
    placeable->reveal_effect = MakeSparkles(o, "RevealEffect", layout.order + 1, layout.size * 0.3f)->gameObject();
    if (def.object_category == PlaceableObjectCategory::BED) {
        Object* seat = Object::Create("Seat", o);
        seat->transform.local_position = kSeat;
        seat->transform.local_scale = glm::vec3(kSeatScale);
        placeable->attachment_point = seat;
    }
    return placeable;
}

void BuildSlots(BabyRoomManager& room, Object* view, const PlaceablesDataSet& decorations) {
    for (const SlotLayout& layout : kSlots) {
        const PlaceableDefinitionListScriptableObject* shelf = decorations.FindShelf(layout.category);
        if (!shelf) continue;
        Object* slot_object = Object::Create("Slot_" + ToString(layout.category), view);
        slot_object->transform.local_position = RoomPoint(layout.floor_point.x, layout.floor_point.y);
        auto* slot = slot_object->AddComponent<PlacebleObjectProcessor>();
        slot->PlaceableObjectCategory = layout.category;
        for (const auto& def : shelf->placeables)
            if (def) slot->placeableObjects.push_back(MakeItem(slot_object, *def, layout));
        // A close-up that frames the item, a little above its foot.
        glm::vec3 at = slot_object->transform.local_position + glm::vec3(0.f, layout.size * 0.5f - 0.6f, -10.f);
        slot->focus_camera = MakeCamera("CloseUp", slot_object, at - slot_object->transform.local_position,
                                        std::max(2.2f, layout.size * 1.2f), false);
        room.placebleObjectProcessors.push_back(slot);
    }
}

void BuildWall(BabyRoomManager& room, Object* view) {
    Object* wall = Object::Create("Wall", view);
    auto* surface = wall->AddComponent<WallSurface>();
    surface->material = room.walls_material;
    surface->texture_property = Material::PropertyToID(BabyRoomManager::kWallTextureProperty);
    const float tile_w = 1080.f / kWallColumns, tile_h = kWallBottom / kWallRows;
    for (int r = 0; r < kWallRows; ++r)
        for (int c = 0; c < kWallColumns; ++c) {
            Object* tile = Object::Create("Tile" + std::to_string(r * kWallColumns + c), wall);
            tile->transform.local_position = RoomPoint(tile_w * static_cast<float>(c), tile_h * static_cast<float>(r));
            surface->tiles.push_back(AddSprite(tile, room.normal_wallpaper,
                                               {tile_w * kWorldPerCanvas, tile_h * kWorldPerCanvas}, {0.f, 1.f}, -90));
        }
}

void BuildGiftPlaces(BabyRoomManager& room, Object* view) {
    GiftPlaceableObject::RegisterAssetFactory();
    Object* gifts = Object::Create("Gifts", view);
    auto* processor = gifts->AddComponent<GiftObjectProcessor>();
    room.giftObjectProcessor = processor;
    // One place per gift, in staggered rows across the floor.
    int n = 0;
    for (const auto& member : Members<GiftID>()) {
        const GiftID gift = member.value;
        if (gift == GiftID::NONE) continue;
        const int col = n % 8, row = n / 8;
        ++n;
        const float x = 80.f + 131.f * static_cast<float>(col) + (row % 2 ? 60.f : 0.f);
        const float y = 1360.f + 150.f * static_cast<float>(row);
        // Hidden until its gift is shown: a model loading for an arrival must not appear early.
        Object* o = Dormant(ToString(gift), gifts);
        o->transform.local_position = RoomPoint(x, y);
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

struct Room {
    BabyRoomManager* manager = nullptr;
    TouchInteractionWidget* turn = nullptr;
};

Room BuildRoom(const PlaceablesDataSet& decorations, Gender gender) {
    Room out;
    Object* root = Dormant("Room", nullptr);
    auto* room = root->AddComponent<BabyRoomManager>();
    out.manager = room;
    room->walls_material = std::make_shared<Material>();
    room->normal_wallpaper = "items/WALLPAPER_NORMAL.svg";
    room->dogs_wallpaper = "items/WALLPAPER_DOGS.svg";
    room->cats_wallpaper = "items/WALLPAPER_CATS.svg";
    room->clowns_wallpaper = "items/WALLPAPER_CLOWNS.svg";
    room->bed_animations_controller = CarBedController();

    Object* view = Object::Create("View", root);
    AddSprite(Object::Create("Background", view), "backgrounds/baby_room.svg", kRoomSize, {0.5f, 0.5f}, -100);
    BuildWall(*room, view);
    BuildSlots(*room, view, decorations);
    BuildGiftPlaces(*room, view);
    room->item_purchased_explosion = MakeSparkles(view, "PurchaseEffect", 20, 0.6f);

    // The touch turn: the widget turns an invisible pivot and the room slides with it.
    Object* pivot = Object::Create("Pivot", root);
    Object* turn_object = Object::Create("Turn", root);
    auto* touch = turn_object->AddComponent<TouchInteractionWidget>();
    touch->object_to_rotate = pivot;
    auto* turn_view = turn_object->AddComponent<RoomTurnView>();
    turn_view->touch = touch;
    turn_view->pivot = pivot;
    turn_view->view = view;
    out.turn = touch;

    room->default_camera = MakeCamera("DefaultCamera", root, {0.f, 0.f, -10.f}, kOverviewOrtho, true);
    room->focus_camera =
        MakeCamera("FocusCamera", root, RoomPoint(540.f, 1350.f) + glm::vec3(0.f, -1.2f, -10.f), 3.6f, false);
    room->grant_gift_indication_camera = MakeCamera("GiftCamera", root, {0.f, 0.f, -10.f}, 2.6f, false);
    {
        // The flying gift starts in front of the gift camera.
        Object* center = Dormant("Center", &room->grant_gift_indication_camera->object());
        center->transform.local_position = {0.f, 0.6f, 10.f};
        Object* scale = Object::Create("Scale", center);
        auto* reveal = center->AddComponent<ObjectRevealWidget>();
        reveal->thing_to_scale = scale;
        reveal->start_scale = glm::vec3(0.f);
        reveal->end_scale = glm::vec3(1.6f);
        reveal->duration = 0.5f;
        room->grant_gift_indication_camera_center = reveal;
    }

    // The child's three templates: the character manager's, or built here from the rig.
    CharacterManager* characters = CharacterManager::Current();
    if (characters && characters->Loaded()) {
        room->baby_character = characters->GetCharacter(gender, 0);
        room->pre_teen_character = characters->GetCharacter(gender, 5);
        room->young_adult_character = characters->GetCharacter(gender, 16);
    }
    if (!room->baby_character || !room->pre_teen_character || !room->young_adult_character) {
        std::string error;
        if (auto rig = CharacterRigBuilder::LoadRig(CharacterRigBuilder::kRigFile, &error)) {
            Object* templates = Dormant("Templates", root);
            const std::string g = ToString(gender);
            room->baby_character = CharacterRigBuilder::BuildChildModel(*rig, g, "baby", templates, &error);
            room->pre_teen_character = CharacterRigBuilder::BuildChildModel(*rig, g, "pre_teen", templates, &error);
            room->young_adult_character =
                CharacterRigBuilder::BuildChildModel(*rig, g, "young_adult", templates, &error);
        }
        if (!error.empty()) Log::Errorf("baby room: {}", error);
    }

    // The dressing close-up stands apart from the room, with its own camera: showing it cuts to it.
    Object* display_object = Dormant("CharacterDisplay", root);
    display_object->transform.local_position = {40.f, 0.f, 0.f};
    auto* display = display_object->AddComponent<CharacterDisplayWidget>();
    AddSprite(Object::Create("Backdrop", display_object), "backgrounds/baby_room.svg", kRoomSize, {0.5f, 0.5f}, -100)
        ->gameObject()
        ->transform.local_position = {0.f, -1.2f, 0.f};
    Object* holder = Object::Create("Holder", display_object);
    holder->transform.local_position = {0.f, -0.4f, 0.f};
    display->character_holder = holder;
    display->clothes_purchased_indication = MakeSparkles(display_object, "ClothesPurchased", 20, 0.6f);
    display->clothes_purchased_indication->object().transform.local_position = {0.f, 0.8f, 0.f};
    MakeCamera("DisplayCamera", display_object, {0.f, -0.6f, -10.f}, 2.9f, true);
    room->characterDisplayWidget = display;
    return out;
}

// ---------------------------------------------------------------- the shops

PurchaseItemButton* MakeItemButtonTemplate(Object* parent, glm::vec2 size) {
    UiKitFactory::ButtonSpec spec;
    spec.name = "ItemButton";
    spec.size = size;
    spec.font_size = 48.f;
    auto* button = UiKitFactory::MakeButton<PurchaseItemButton>(parent, spec);
    Object* holder = button->holder_rect_transform->gameObject();
    if (Image* icon = button->button_additional_image.get()) {
        RectTransform* rt = icon->GetComponent<RectTransform>();
        rt->SetAnchors({0.f, 0.28f}, {1.f, 1.f});
        rt->SetOffsets(18.f, 6.f, 18.f, 18.f);
    }
    Object* panel = Object::Create("PricePanel", holder);
    RectOf(panel)->SetAnchors({0.f, 0.f}, {1.f, 0.26f});
    RectOf(panel)->SetOffsets(10.f, 10.f, 10.f, 0.f);
    button->price_panel = AddImage(panel, "", glm::vec4(1.f));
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
    button->watch_video_indication_stuff = {video};
    video->SetActive(false);
    return button;
}

struct ShopParts {
    ItemsSelectionWidget* shop = nullptr;
};

ItemsSelectionWidget* MakeShop(Object* canvas, const std::string& name, const std::string& title,
                               std::shared_ptr<PlaceablesDataSet> data_set,
                               std::unordered_map<PlaceableObjectID, std::string> names,
                               WatchVideoForRewardWidget* coin_offer) {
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

    UiKitFactory::WindowSpec spec;
    spec.name = "Window";
    spec.title = title;
    spec.body = " ";
    spec.panel_size = {1040.f, 1060.f};
    spec.with_close_button = false;
    GenericWindowWidget* window = UiKitFactory::MakeWindow(root, spec);
    if (!window) return nullptr;
    shop->my_generic_window = window;
    Object* panel = UiKitFactory::WindowPanel(window);
    // The shop sits at the bottom, so the room or the child stays in view above it.
    RectOf(panel)->Place({0.5f, 0.f}, {0.f, 560.f}, spec.panel_size);

    Object* tabs = UiObject("Tabs", panel, {0.5f, 1.f}, {0.f, -190.f}, {1000.f, 140.f});
    shop->TABS_content = tabs;
    UiKitFactory::ButtonSpec tab_spec;
    tab_spec.name = "Tab";
    tab_spec.size = {128.f, 128.f};
    Object* tab_templates = Dormant("Templates", tabs);
    shop->tab_button_template = UiKitFactory::MakeButton<PurchaseItemButton>(tab_templates, tab_spec);
    shop->place_tab_button = [](Object* b, int i) {
        RectOf(b)->Place({0.f, 0.5f}, {72.f + 142.f * static_cast<float>(i), 0.f}, {128.f, 128.f});
    };

    Object* shelf = UiObject("Shelf", panel, {0.5f, 0.f}, {0.f, 350.f}, {1000.f, 660.f});
    shop->shelf_background_images.push_back(AddImage(shelf, "", glm::vec4(1.f)));
    Object* items = UiObject("Items", shelf, {0.5f, 0.5f}, {0.f, 0.f}, {1000.f, 660.f});
    shop->ITEMS_content = items;
    Object* item_templates = Dormant("Templates", items);
    shop->item_button_template = MakeItemButtonTemplate(item_templates, {290.f, 300.f});
    shop->place_item_button = [](Object* b, int i) {
        const float x = -315.f + 315.f * static_cast<float>(i % 3);
        const float y = 160.f - 320.f * static_cast<float>(i / 3);
        RectOf(b)->Place({0.5f, 0.5f}, {x, y}, {290.f, 300.f});
    };

    Object* close_bkg = UiObject("CloseBackground", panel, {1.f, 1.f}, {-70.f, -70.f}, {120.f, 120.f});
    AddImage(close_bkg, "", kShadow);
    shop->close_button_bkg = close_bkg;
    UiKitFactory::ButtonSpec close_spec;
    close_spec.name = "CloseButton";
    close_spec.style = UiKitFactory::kQuietButtonStyle;
    close_spec.anchor = {1.f, 1.f};
    close_spec.position = {-70.f, -70.f};
    close_spec.size = {104.f, 104.f};
    Ref<ItemsSelectionWidget> self = shop;
    close_spec.action = [self] {
        if (ItemsSelectionWidget* s = self.get()) s->CloseSystem();
    };
    shop->close_button = UiKitFactory::MakeButton(panel, close_spec);
    shop->close_button->SetUp("", "ui/close.svg", nullptr, close_spec.action, true);
    shop->close_button->re_enable_after_click = true;  // the same button closes every opening

    // The purchase dialog, over the shelf.
    Object* dialog_object = Dormant("ConfirmPurchase", window->gameObject());
    RectOf(dialog_object)->Stretch();
    AddImage(dialog_object, "", glm::vec4(kPlum.r, kPlum.g, kPlum.b, 0.35f), true);
    auto* dialog = dialog_object->AddComponent<ConfirmPurchaseWidget>();
    dialog->itemsSelectionWidget = shop;
    dialog->item_names = std::move(names);
    shop->confirmPurchaseWidget = dialog;
    Object* dpanel = UiObject("Panel", dialog_object, {0.5f, 0.f}, {0.f, 560.f}, {860.f, 900.f});
    AddImage(dpanel, "", kPanel);
    dialog->item_name_text = UiKitFactory::MakeLabel(dpanel, "Name", "", 60.f, kPlum);
    dialog->item_name_text->bold = true;
    RectOf(dialog->item_name_text->gameObject())->Place({0.5f, 1.f}, {0.f, -80.f}, {800.f, 100.f});
    Object* picture = UiObject("Picture", dpanel, {0.5f, 1.f}, {0.f, -370.f}, {440.f, 440.f});
    dialog->display_image = AddImage(picture, "", glm::vec4(1.f));
    dialog->display_image->preserve_aspect = true;
    UiKitFactory::ButtonSpec buy_spec;
    buy_spec.name = "BuyButton";
    buy_spec.anchor = {0.5f, 0.f};
    buy_spec.position = {150.f, 130.f};
    buy_spec.size = {400.f, 150.f};
    dialog->buy_button = UiKitFactory::MakeButton<PurchaseItemButton>(dpanel, buy_spec);
    Object* video = UiObject("VideoMark", dialog->buy_button->gameObject(), {0.f, 0.5f}, {50.f, 0.f}, {80.f, 80.f});
    AddImage(video, "ui/video.svg", glm::vec4(1.f));
    dialog->buy_button->watch_video_indication_stuff = {video};
    video->SetActive(false);
    UiKitFactory::ButtonSpec back_spec;
    back_spec.name = "CloseButton";
    back_spec.style = UiKitFactory::kQuietButtonStyle;
    back_spec.caption = T("shop_back", "Back");
    back_spec.anchor = {0.5f, 0.f};
    back_spec.position = {-230.f, 130.f};
    back_spec.size = {300.f, 150.f};
    Ref<ConfirmPurchaseWidget> dialog_ref = dialog;
    back_spec.action = [dialog_ref] {
        if (ConfirmPurchaseWidget* d = dialog_ref.get()) d->ClosePressed();
    };
    dialog->close_button = UiKitFactory::MakeButton(dpanel, back_spec);
    Object* loading = UiObject("AdLoading", dpanel, {0.5f, 0.f}, {0.f, 260.f}, {800.f, 70.f});
    dialog->loading_ad_indicator_section = loading;
    auto* indication = loading->AddComponent<LoadingAdIndicationWidget>();
    Object* indicator = Object::Create("Indicator", loading);
    RectOf(indicator)->Stretch();
    UiKitFactory::MakeLabel(indicator, "Text", T("shop_video_loading", "The video is loading..."), 40.f, kPlum);
    indicator->AddComponent<Animator>()->controller = PulseController();
    indication->indication_aniamtor = indicator;
    return shop;
}

// ---------------------------------------------------------------- the menu

GenericButton* MenuButton(Object* parent, const char* name, std::string caption, const char* icon, glm::vec2 anchor,
                          glm::vec2 position, glm::vec2 size, std::function<void()> action,
                          const char* style = UiKitFactory::kButtonStyle) {
    UiKitFactory::ButtonSpec spec;
    spec.name = name;
    spec.caption = std::move(caption);
    spec.style = style;
    spec.anchor = anchor;
    spec.position = position;
    spec.size = size;
    spec.action = action;
    GenericButton* button = UiKitFactory::MakeButton(parent, spec);
    if (icon) button->SetUp("", icon, nullptr, action, true);
    // The menu stays usable: every menu button answers every tap.
    button->re_enable_after_click = true;
    return button;
}

void BuildMenu(HomeScreenManager& home, Object* canvas) {
    Object* menu = Object::Create("HomeScreen", canvas);
    RectOf(menu)->Stretch();
    home.HOME_SCREEN_RECT = RectOf(menu);
    auto* animator = menu->AddComponent<Animator>();
    animator->controller = MenuController();
    home.babyRoomManager->main_canvas_animator = animator;
    // Hidden until the room has shown its new gifts.
    menu->SetActive(false);

    Object* top = UiObject("TopBar", menu, {0.5f, 1.f}, {0.f, -110.f}, {1040.f, 160.f});
    Object* coins = UiObject("Coins", top, {0.f, 0.5f}, {190.f, 0.f}, {340.f, 120.f});
    AddImage(coins, "", kPanel);
    AddImage(UiObject("CoinIcon", coins, {0.f, 0.5f}, {60.f, 0.f}, {90.f, 90.f}), "ui/coin.svg", glm::vec4(1.f));
    home.coin_count_text = UiKitFactory::MakeLabel(coins, "CoinCount", "", 60.f, kPlum);
    RectOf(home.coin_count_text->gameObject())->Place({0.f, 0.5f}, {215.f, 0.f}, {220.f, 110.f});
    home.coin_count_text->bold = true;
    // Coins paid here (the coins-for-video prompt) fly to the counter as in the levels.
    CoinParticleSystem::Create(canvas, coins);
    Object* age = UiObject("Age", top, {0.5f, 0.5f}, {0.f, 0.f}, {280.f, 120.f});
    AddImage(age, "", kPanel);
    home.current_age_text = UiKitFactory::MakeLabel(age, "AgeText", "", 56.f, kPlum);
    home.current_age_text->bold = true;

    Ref<HomeScreenManager> self = home.gameObject()->GetComponent<HomeScreenManager>();
    auto call = [self](void (HomeScreenManager::*fn)()) {
        return [self, fn] {
            if (HomeScreenManager* h = self.get()) (h->*fn)();
        };
    };
    MenuButton(top, "OptionsButton", "", "ui/gear.svg", {1.f, 0.5f}, {-80.f, 0.f}, {130.f, 130.f},
               call(&HomeScreenManager::OptionsClicked), UiKitFactory::kQuietButtonStyle);
    MenuButton(top, "BirthdayButton", "", "ui/star.svg", {1.f, 0.5f}, {-230.f, 0.f}, {130.f, 130.f},
               call(&HomeScreenManager::OpenBirthdayGiftsOptions), UiKitFactory::kPremiumButtonStyle);
    MenuButton(menu, "EditRoomButton", T("home_room", "Room"), nullptr, {0.5f, 0.f}, {-340.f, 300.f}, {300.f, 150.f},
               call(&HomeScreenManager::EditRoomClicked), UiKitFactory::kQuietButtonStyle);
    MenuButton(menu, "EditClothesButton", T("home_clothes", "Clothes"), nullptr, {0.5f, 0.f}, {340.f, 300.f},
               {300.f, 150.f}, call(&HomeScreenManager::EditClothesClicked), UiKitFactory::kQuietButtonStyle);
    MenuButton(menu, "PlayButton", T("home_play", "Play"), nullptr, {0.5f, 0.f}, {0.f, 300.f}, {340.f, 180.f},
               call(&HomeScreenManager::PlayClicked));
}

}  // namespace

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
            const Json& raw = item.value("object_id", Json());
            if (raw.is_string())
                id = TryParse<PlaceableObjectID>(raw.get<std::string>());
            else if (raw.is_number_integer())
                id = FromNumber<PlaceableObjectID>(raw.get<int64_t>());
            if (id) names[*id] = item["display_name"].get<std::string>();
        }
    }
    return names;
}

void HomeScene::UseCatalogues(std::shared_ptr<PlaceablesDataSet> decorations,
                              std::shared_ptr<PlaceablesDataSet> skins) {
    CatalogueSlot& slot = Injected();
    std::lock_guard lock(slot.mutex);
    slot.decorations = std::move(decorations);
    slot.skins = std::move(skins);
}

void HomeScene::Register(Engine& engine) { engine.RegisterScene(kName, &HomeScene::Build); }

bool HomeScene::Build(Scene&) {
    // The controller first: without the global services it sends the player to the boot scene.
    Object* systems = Dormant("HomeSystems", nullptr);
    auto* home = systems->AddComponent<HomeScreenManager>();
    if (!GlobalSystemsManager::globalSystemsManager) {
        systems->SetActive(true);
        return true;
    }

    std::shared_ptr<PlaceablesDataSet> decorations, skins;
    {
        CatalogueSlot& slot = Injected();
        std::lock_guard lock(slot.mutex);
        decorations = slot.decorations;
        skins = slot.skins;
    }
    const std::string dir = Paths::ContentDir() + "/catalogues/";
    if (!decorations) {
        std::string error;
        auto loaded = PlaceablesDataSetLoader::LoadDecorations(&error);
        if (!loaded) {
            Log::Errorf("home scene: the room catalogue cannot be used: {}", error);
            return false;
        }
        decorations = std::make_shared<PlaceablesDataSet>(std::move(*loaded));
    }
    if (!skins) {
        std::string error;
        auto loaded = PlaceablesDataSetLoader::LoadSkins(&error);
        if (!loaded) {
            Log::Errorf("home scene: the clothes catalogue cannot be used: {}", error);
            return false;
        }
        skins = std::make_shared<PlaceablesDataSet>(std::move(*loaded));
    }
    if (decorations->placeables_list.empty() || skins->placeables_list.empty()) {
        Log::Error("home scene: a catalogue has no shelf; every catalogue needs at least one");
        return false;
    }

    const SaveData* save = SaveDataManager::saveDataManager ? &SaveDataManager::saveDataManager->save_data : nullptr;
    const Gender gender = save ? save->current_character.gender : Gender::boy;
    Room room = BuildRoom(*decorations, gender);
    home->babyRoomManager = room.manager;
    home->room_rotation_touchInteractionWidget = room.turn;

    Object* canvas = UiKitFactory::MakeCanvas("HomeCanvas", kHomeCanvasOrder);
    Object* banner = Object::Create("BannerLayout", canvas);
    RectTransform* banner_rect = RectOf(banner);
    banner_rect->Stretch();
    banner_rect->size_delta = {0.f, -kBannerHeight};
    banner_rect->anchored_position = {0.f, kBannerHeight * 0.5f};
    banner->AddComponent<ScreenWhenBannerIsActiveWidget>()->rectTransform = banner_rect;
    home->SCREEN_WHEN_BANNER_IS_ACTIVE = banner_rect;

    BuildMenu(*home, canvas);

    WatchVideoForRewardWidget* coin_offer = WatchVideoForRewardWidget::Create(canvas);
    home->itemsSelectionWidget = MakeShop(canvas, "RoomShop", T("shop_room_title", "Decorate the room"), decorations,
                                          ReadDisplayNames(dir + "decorations.json"), coin_offer);
    home->clothesItemsSelectionWidget = MakeShop(canvas, "ClothesShop", T("shop_clothes_title", "Dress up"), skins,
                                                 ReadDisplayNames(dir + "skins.json"), coin_offer);
    if (coin_offer) coin_offer->object().SetAsLastSibling();  // over the shops
    home->options_menu_widget = OptionsMenuWidget::Create(canvas);

    Object* curtain_canvas = UiKitFactory::MakeCanvas("CurtainCanvas", kCurtainCanvasOrder);
    home->loading_screen_widget = UiKitFactory::MakeCurtain(curtain_canvas, "LoadingScreen");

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
