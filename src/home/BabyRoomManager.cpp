// The child's room at home: built from the save when the scene starts (items in their slots,
// the child at its age's size), changed by the shops through the home screen, and the arrival
// of each newly chosen birthday gift. Built by HomeScene.
#include "home/BabyRoomManager.h"

#include <algorithm>

#include "foundation/SaveDataManager.h"
#include "home/HomeLayout.h"
#include "home/Material.h"
#include "home/PlacebleObjectProcessor.h"
#include "home/gifts/GiftObjectProcessor.h"
#include "home/gifts/GiftPlaceableObject.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/VirtualCamera.h"
#include "presentation/characters/BodySizes.h"
#include "presentation/characters/CharacterDisplayWidget.h"
#include "presentation/characters/CharacterFraming.h"
#include "presentation/characters/CharacterRigBuilder.h"
#include "presentation/characters/CharacterWidget.h"
#include "presentation/effects/ObjectRevealWidget.h"
#include "presentation/effects/ParticleEffect.h"
#include "presentation/placeables/PlaceableObject.h"

namespace sprout {
namespace {

// The level index is read from the live save on each call, so a caller gets the present age. With
// no live save the age is 0, which selects the baby template.
int Age() {
    SaveData* save = SaveDataManager::Live();
    return save ? save->current_level_index : 0;
}

// Where a place holds its gift: its placement transform, or the place itself.
Object* PlaceTarget(GiftPlaceableObject& place) {
    Object* t = place.placement_transform.get();
    return t ? t : &place.object();
}

constexpr int32_t kFirstCarBed = 3;  // BED_CAR_RED: beds from here on have their own animation set

}  // namespace

// The property name is turned into an id once, and SetWallTexture uses that id for each wallpaper.
// It has to be set before SetUpRoom shows the saved one.
void BabyRoomManager::Awake() { wall_texture_id = Material::PropertyToID(kWallTextureProperty); }

// The bounds are inclusive and tested in rising order: 4 gives the baby, 5 to 9 the pre-teen, 10
// to 15 the teen, and 16 or more the young adult. The result is null when that template is not
// wired, so callers must check it.
CharacterWidget* BabyRoomManager::TemplateForAge(int age) const {
    if (age <= 4) return baby_character;
    if (age <= 9) return pre_teen_character;
    if (age <= 15) return teen_character;
    return young_adult_character;
}

// The order matters. The child is made first because showing the saved bed parents and sizes it.
// Gifts are granted after SetUpRoom, since GrantGifts treats a gift whose place is already loaded
// differently from a new one.
void BabyRoomManager::Start() {
    main_character_TEMPLATE = TemplateForAge(Age());
    if (main_character_TEMPLATE) {
        Object* copy = Object::Instantiate(main_character_TEMPLATE->object(), gameObject());
        copy->SetName("MainCharacter");
        // Templates are kept hidden; the copy wakes as a new object once shown.
        copy->SetActive(true);
        // Later code moves and scales this copy only. The template keeps its own scale, which
        // SetUpPlaceableObject reads again at every bed change.
        main_character = copy->GetComponent<CharacterWidget>();
    } else {
        Log::Error("BabyRoomManager: no character template for the child's age");
    }
    SetUpRoom();
    GrantGifts();
    if (characterDisplayWidget) characterDisplayWidget->SetUp(main_character_TEMPLATE);
}

// Queued gifts are not shown here. A gift joins unlocked_gifts only at the end of
// IndicateGiftGrant, so until then GrantGifts is what brings it in.
void BabyRoomManager::SetUpRoom() {
    SaveData* save = SaveDataManager::Live();
    FAIL_IF_UNWIRED(save);
    // Copies: showing an item never changes the record, but be safe against a list that grows.
    std::vector<std::pair<PlaceableObjectCategory, PlaceableObjectID>> active;
    for (const ItemStateDataList& list : save->placeables_save_data)
        if (list.active_item) active.emplace_back(list.category, list.active_item->id);
    // Both flags are false, so furniture the child already owns appears without the reveal or the
    // purchase effect.
    for (auto [category, id] : active) SetProperty(category, id, false, false);
    const std::vector<GiftID> gifts = save->unlocked_gifts;
    for (GiftID gift : gifts) SetUpGiftObject(gift);
}

void BabyRoomManager::SetProperty(PlaceableObjectCategory category, PlaceableObjectID id, bool animate,
                                  bool show_purchase_animation) {
    Log::Infof("BabyRoomManager: SetProperty : {} <> {}", ToString(id), ToString(category));
    // Wallpaper has no slot object to swap; it is a texture on the wall material, so it leaves
    // before the slot search.
    if (category == PlaceableObjectCategory::WALLPAPER) {
        SetWallpaper(id, false);
        return;
    }
    auto it =
        std::find_if(placebleObjectProcessors.begin(), placebleObjectProcessors.end(),
                     [category](PlacebleObjectProcessor* p) { return p && p->PlaceableObjectCategory == category; });
    // A category without a slot in this room is ignored and nothing shown changes.
    if (it == placebleObjectProcessors.end()) return;
    SetUpPlaceableObject(id, animate, *it, show_purchase_animation);
    if (category != PlaceableObjectCategory::BED || !main_character || !main_character->my_animator) return;
    Animator* animator = main_character->my_animator;
    const int age = Age();
    // Both conditions must hold. Bed number 3 with a child of 7 takes the bed animations; the same
    // bed at 10, or bed number 2 at 7, goes to the other branch.
    if (ToNumber(KnownOr(id, PlaceableObjectID::NONE)) >= kFirstCarBed && age >= 5 && age <= 9) {
        // The default is kept only the first time. Going from one car bed to another would
        // otherwise store the bed controller as the default, and the normal animations could not
        // be restored.
        if (!hold_onto_default_anim_controller) hold_onto_default_anim_controller = animator->controller;
        animator->controller = bed_animations_controller;
        animator->Play(bed_animations_controller ? bed_animations_controller->default_state : "");
    } else if (hold_onto_default_anim_controller && animator->controller != hold_onto_default_anim_controller) {
        // Reached only when the bed animations had replaced the default, so a change between
        // ordinary beds does not restart the child's animation.
        animator->controller = hold_onto_default_anim_controller;
        animator->Play(hold_onto_default_anim_controller->default_state);
    }
}

void BabyRoomManager::ClearSlot(PlaceableObjectCategory category) {
    for (PlacebleObjectProcessor* p : placebleObjectProcessors) {
        if (!p || p->PlaceableObjectCategory != category) continue;
        if (PlaceableObject* shown = p->active_object) shown->Deactivate();
        // With no active object, the next item shown counts as the first of the slot and appears
        // without the reveal.
        p->active_object = nullptr;
    }
}

// The shown item is touched only once a candidate with the wanted id is found, so an id this slot
// does not hold leaves the slot as it was.
void BabyRoomManager::SetUpPlaceableObject(PlaceableObjectID object_id, bool animation,
                                           PlacebleObjectProcessor* processor, bool show_purchase_animation) {
    if (!processor) return;
    for (PlaceableObject* candidate : processor->placeableObjects) {
        if (!candidate || candidate->object_id != object_id) continue;
        PlaceableObject* previous = processor->active_object;
        // The old item goes off before the new one comes on. When both are the same object, the
        // reverse order would leave it hidden.
        if (previous) previous->Deactivate();
        // The first object of a slot and a re-selection of the shown item appear without the reveal.
        candidate->Activate(animation && previous && previous->object_id != object_id);
        processor->active_object = candidate;
        if (show_purchase_animation && item_purchased_explosion) {
            Object& effect = item_purchased_explosion->object();
            effect.SetWorldPosition(candidate->object().WorldPosition());
            // Switching off and on again restarts the effect when it is still active from an
            // earlier purchase.
            effect.SetActive(false);
            effect.SetActive(true);
            item_purchased_explosion->Play();
        }
        if (processor->PlaceableObjectCategory == PlaceableObjectCategory::BED && main_character) {
            Object& child = main_character->object();
            Object* seat = candidate->attachment_point ? candidate->attachment_point : &candidate->object();
            // The child hangs under the bed's attachment point, or under the bed itself if it has
            // none, and is placed relative to it from here on.
            child.SetParent(seat);
            child.transform.local_position = glm::vec3(0.f);
            // The scale starts from the template each time because PlaceChildByBed multiplies it.
            // With a room scale of 0.8, two bed changes give 0.8 of the template's size and not
            // 0.64.
            child.transform.local_scale =
                main_character_TEMPLATE ? main_character_TEMPLATE->object().transform.local_scale : glm::vec3(1.f);
            if (body_sizes) PlaceChildByBed(*candidate, *seat);
            child.SetActive(true);
        }
    }
}

// Moves the seat and leaves the child at zero beneath it. The caller must have checked body_sizes
// and main_character, and must have just reset the child's scale.
void BabyRoomManager::PlaceChildByBed(const PlaceableObject& bed, Object& seat) {
    // A crib holds a small child and the car bed one of its driving age; anyone else has
    // outgrown the bed and stands on the floor beside it, at the height of a child of that age.
    const int age = Age();
    const bool in_bed = body_sizes->InBed(ToString(bed.object_id), age);
    // A bed that holds the child but has no seat position of its own uses seat_on_bed.
    seat.transform.local_position =
        in_bed ? body_sizes->SeatIn(ToString(bed.object_id)).value_or(seat_on_bed) : body_sizes->beside_bed;
    // The seat's own scale is cleared so that it does not add to the child's size, which comes
    // from the template and RoomScale.
    seat.transform.local_scale = glm::vec3(1.f);
    main_character->object().transform.local_scale *= body_sizes->RoomScale(age, CharacterRigBuilder::BandOf(age));
}

// No callback is passed, so a gift set up this way does not start an arrival. A gift without a
// place in the room is passed over.
void BabyRoomManager::SetUpGiftObject(GiftID gift) {
    if (GiftPlaceableObject* place = GiftPlaceFor(gift)) place->SetUp(gift, false);
}

GiftPlaceableObject* BabyRoomManager::GiftPlaceFor(GiftID gift) const {
    if (!giftObjectProcessor) return nullptr;
    for (const Ref<GiftPlaceableObject>& place : giftObjectProcessor->giftObjects)
        if (GiftPlaceableObject* p = place.get(); p && p->gift_id == gift) return p;
    return nullptr;
}

void BabyRoomManager::ShowMainMenu(bool show) {
    if (main_canvas_animator) main_canvas_animator->object().SetActive(show);
}

// Starts at most one arrival and returns; the end of that arrival, or a failed load, calls it
// again. Each round removes a gift from the queue or adds it to the skipped ones, so the rounds
// end with the menu shown. With A, B and C queued and no place for A, B arrives, then C, and A
// stays queued.
void BabyRoomManager::GrantGifts() {
    SaveData* save = SaveDataManager::Live();
    granting_ = false;
    // The oldest queued gift that can arrive on this visit; the others wait for the next one.
    while (save) {
        auto next = std::find_if(save->gifts_to_indicate.begin(), save->gifts_to_indicate.end(), [this](GiftID g) {
            return std::find(skipped_this_visit_.begin(), skipped_this_visit_.end(), g) == skipped_this_visit_.end();
        });
        if (next == save->gifts_to_indicate.end()) break;
        temp_gift_to_indicate = *next;
        GiftPlaceableObject* place = GiftPlaceFor(temp_gift_to_indicate);
        if (!place) {
            Log::Errorf("GrantGifts: the room has no place for {}; it stays queued", ToString(temp_gift_to_indicate));
            // Without this entry the search would find the same gift again and the loop would not
            // end. The list is not saved, so a later visit tries the gift again.
            skipped_this_visit_.push_back(temp_gift_to_indicate);
            continue;
        }
        // Set before SetUp is called, because GrantedGiftCallback drops a report while this is
        // false.
        granting_ = true;
        ShowMainMenu(false);
        // A load can finish after the room has gone; the Ref is then empty and the report does
        // nothing.
        Ref<BabyRoomManager> self = this;
        auto callback = [self](GiftPlaceableObject* p, int32_t state) {
            if (BabyRoomManager* room = self.get()) room->GrantedGiftCallback(p, state);
        };
        if (place->has_been_loaded) {
            // Already in the room (a second copy of a gift): its model is there to fly in at once.
            place->giftPlaceableObjectCallback = callback;
            // No load is started on this path, so the report of a loaded model, state 1, is made
            // directly.
            GrantedGiftCallback(place, 1);
        } else {
            place->SetUp(temp_gift_to_indicate, callback);
        }
        return;
    }
    Log::Info("BabyRoomManager: There are no gifts to grant");
    ShowMainMenu(true);
}

// State 1 starts the arrival and 0 gives the gift up for this visit; other values do nothing.
// Reports for a gift other than the current one are dropped, so a late load cannot start a second
// arrival.
void BabyRoomManager::GrantedGiftCallback(GiftPlaceableObject* giftPlaceableObject, int state) {
    if (!granting_ || !giftPlaceableObject || giftPlaceableObject->gift_id != temp_gift_to_indicate) return;
    if (state == 1) {
        StartSequence(IndicateGiftGrant(giftPlaceableObject));
    } else if (state == 0) {
        // A gift that cannot arrive must not keep the menu away: try the next one.
        Log::Errorf("GrantGifts: the model of {} did not load; it stays queued", ToString(temp_gift_to_indicate));
        skipped_this_visit_.push_back(temp_gift_to_indicate);
        GrantGifts();
    }
}

// Runs over many frames: one second on the gift's place, two seconds with the gift at the centre,
// the flight driven by Update, then one more second. The save is changed only after that, so a
// scene left midway keeps the gift queued and shows it again.
Sequence BabyRoomManager::IndicateGiftGrant(GiftPlaceableObject* place) {
    // The place may go with the scene while this waits.
    Ref<GiftPlaceableObject> place_alive = place;
    Object* target = PlaceTarget(*place);
    if (grant_gift_indication_camera) {
        Object& cam = grant_gift_indication_camera->object();
        grant_gift_indication_camera->look_at = target;
        // A flat camera frames what it looks at by standing over it.
        const glm::vec3 at = target->WorldPosition();
        cam.SetWorldPosition({at.x, at.y, cam.WorldPosition().z});
        cam.SetActive(true);
    }
    co_await Wait(1.0);

    if (!place_alive) co_return;
    // Without a centre widget there is no flying copy, but the flight is still timed and the gift
    // still appears in its place.
    if (grant_gift_indication_camera_center) {
        Object& center = grant_gift_indication_camera_center->object();
        animate_granting_start_position = center.WorldPosition();
        // A copy flies so that the centre object keeps its position as the starting point for the
        // next gift.
        flying_copy_ = Object::Instantiate(center, gameObject());
        flying_copy_->SetName("FlyingGift");
        flying_copy_->SetWorldPosition(animate_granting_start_position);
        flying_copy_->SetActive(true);
        auto* reveal = flying_copy_->GetComponent<ObjectRevealWidget>();
        Object* holder = reveal && reveal->thing_to_scale ? reveal->thing_to_scale : flying_copy_;
        if (Object* model = place->loaded_game_object.get()) {
            Object* shown = Object::Instantiate(*model, holder);
            shown->transform.local_position = glm::vec3(0.f);
            shown->SetActive(true);
        }
    }
    co_await Wait(2.0);

    flying_place_ = place;
    // The previous gift left this true, so without the reset the wait below would end at once.
    flight_landed_ = false;
    animate_granting = true;
    animate_granting_progress = 0.f;
    animate_granting_start_time = Time::time;
    co_await WaitUntil([this] { return flight_landed_; });
    co_await Wait(1.0);

    if (grant_gift_indication_camera) grant_gift_indication_camera->object().SetActive(false);
    if (SaveData* save = SaveDataManager::Live()) {
        const GiftID arrived = temp_gift_to_indicate;
        save->UnlockGift(arrived);
        auto it = std::find(save->gifts_to_indicate.begin(), save->gifts_to_indicate.end(), arrived);
        // Only one entry is erased. A gift queued twice therefore arrives twice, the second time
        // through the branch for a place already loaded.
        if (it != save->gifts_to_indicate.end()) save->gifts_to_indicate.erase(it);
        SaveDataManager::saveDataManager->saveGame();
    }
    // Called after the queue has been shortened, so it picks the next gift, or shows the menu when
    // none is left.
    GrantGifts();
}

void BabyRoomManager::Update() {
    if (!animate_granting) return;
    GiftPlaceableObject* place = flying_place_;
    if (!place) {
        animate_granting = false;
        return;
    }
    // With the default duration of 0.5, a frame 0.2 seconds after the start gives 0.4, so the copy
    // is 40 percent of the way.
    animate_granting_progress =
        static_cast<float>((Time::time - animate_granting_start_time) / animate_granting_duration);
    // A long frame can pass the end: 0.6 seconds gives 1.2, and the cap keeps the copy from
    // overshooting its place.
    const float t = std::min(animate_granting_progress, 1.f);
    // Looked up on every frame, so the copy still lands correctly if the place moves during the
    // flight.
    Object* target = PlaceTarget(*place);
    if (flying_copy_)
        flying_copy_->SetWorldPosition(glm::mix(animate_granting_start_position, target->WorldPosition(), t));
    if (animate_granting_progress >= 1.f) FinishFlight();
}

// Takes the flying copy away and shows the real gift in the same call, so the two are not seen
// together. Setting flight_landed_ lets IndicateGiftGrant go on.
void BabyRoomManager::FinishFlight() {
    animate_granting = false;
    if (flying_copy_) {
        flying_copy_->SetActive(false);
        Object::Destroy(flying_copy_);
        flying_copy_ = nullptr;
    }
    if (flying_place_) flying_place_->Activate(true);
    flying_place_ = nullptr;
    flight_landed_ = true;
}

void BabyRoomManager::EditRoomTabClickedCallback(PlaceableObjectCategory category) {
    for (PlacebleObjectProcessor* p : placebleObjectProcessors)
        if (p && p->PlaceableObjectCategory == category) {
            // The camera is framed before it is switched on, so the close-up starts from its final
            // pose.
            KeepChildInCloseUp(*p);
            FocusOn(p->focus_camera);
            return;
        }
}

void BabyRoomManager::KeepChildInCloseUp(PlacebleObjectProcessor& slot) {
    // Framed when shown, since the child's place depends on its age and its bed: the slot with
    // the child beside it, never the slot's floor alone.
    VirtualCamera* cam = slot.focus_camera;
    Object* view = slot.object().parent();
    // If a needed part is missing, here or in the next check, the camera keeps the pose it had.
    if (!cam || !view || !layout || !main_character) return;
    auto at = std::find_if(layout->slots.begin(), layout->slots.end(),
                           [&](const HomeLayout::Slot& s) { return s.category == slot.PlaceableObjectCategory; });
    const std::optional<WorldBox> child = ChildFaceAndUpperBody(*main_character);
    if (at == layout->slots.end() || !child) return;
    // In the room's own frame: the turn may have slid the room sideways.
    const glm::vec3 origin = view->WorldPosition();
    // The child's box is in world units while the layout is in the room's frame. A child at x 5 in
    // a room that has slid by 2 is passed as 3.
    const glm::vec2 shift{origin.x, origin.y};
    // The box starts at the hat pivot; the hair stands above it.
    const glm::vec2 hair{0.f, (child->max.y - child->min.y) * 0.3f};
    glm::vec2 band = shop_band;
    // The band's bottom depends on how many items the slot offers; its top stays as set.
    if (shop_band_bottom_for) band.x = shop_band_bottom_for(static_cast<int>(slot.placeableObjects.size()));
    const HomeLayout::Camera pose =
        layout->CloseUpKeeping(*at, room_size, room_wings, child->min - shift, child->max - shift + hair, band);
    // The camera's position is relative to its slot, so the slot's position is taken off: a pose
    // at x 3 with the slot at 1 gives 2.
    cam->object().transform.local_position = pose.World() - slot.object().transform.local_position;
    cam->ortho_size = pose.ortho_size;
}

// A null camera selects the general focus_camera. The old camera goes off before the new one comes
// on, so choosing the same one again leaves it on.
void BabyRoomManager::FocusOn(VirtualCamera* cam) {
    if (active_focus_camera) active_focus_camera->object().SetActive(false);
    VirtualCamera* next = cam ? cam : focus_camera;
    if (next) next->object().SetActive(true);
    active_focus_camera = next;
}

void BabyRoomManager::SetWallTexture(const std::string& texture) {
    if (walls_material) walls_material->SetTexture(wall_texture_id, texture);
}

// An id that is not a wallpaper leaves the wall unchanged. The flag is not used, so the texture
// changes at once either way.
void BabyRoomManager::SetWallpaper(PlaceableObjectID paper, bool) {
    if (auto wallpaper = WallPaperOf(paper)) SetWallpaper(*wallpaper);
}

void BabyRoomManager::SetWallpaper(WallPaper paper) {
    switch (paper) {
        case WallPaper::normal:
            SetWallTexture(normal_wallpaper);
            break;
        case WallPaper::dogs:
            SetWallTexture(dogs_wallpaper);
            break;
        case WallPaper::cats:
            SetWallTexture(cats_wallpaper);
            break;
        case WallPaper::clowns:
            SetWallTexture(clowns_wallpaper);
            break;
    }
}

// A name that does not parse as a wallpaper leaves the wall as it is.
void BabyRoomManager::SetWallpaper(const std::string& paper) {
    if (auto wallpaper = TryParse<WallPaper>(paper)) SetWallpaper(*wallpaper);
}

void BabyRoomManager::ForEachRef(RefVisitor& refs) {
    refs(placebleObjectProcessors, default_camera, focus_camera, baby_character, pre_teen_character, teen_character,
         young_adult_character, characterDisplayWidget, giftObjectProcessor, grant_gift_indication_camera_center,
         grant_gift_indication_camera, main_canvas_animator, item_purchased_explosion);
    // The three pointers passed to Fresh are the ones this class sets itself while running: the
    // first two in Start, the last in FocusOn.
    refs.Fresh(main_character);
    refs.Fresh(main_character_TEMPLATE);
    refs.Fresh(active_focus_camera);
}

}  // namespace sprout
