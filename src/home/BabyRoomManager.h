#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Identifiers.h"
#include "platform/engine/Component.h"

namespace sprout {

struct AnimatorController;
class Animator;
struct BodySizes;
class CharacterDisplayWidget;
class CharacterWidget;
class GiftObjectProcessor;
class GiftPlaceableObject;
struct HomeLayout;
class Material;
class ObjectRevealWidget;
class ParticleEffect;
class PlaceableObject;
class PlacebleObjectProcessor;
class VirtualCamera;

// The child's room: built from the save when the scene starts, changed by the shop through
// the home screen, with the camera's overview and close-ups, and the arrival of each newly
// chosen birthday gift before the menu shows.
class BabyRoomManager : public Behaviour<BabyRoomManager> {
  public:
    static constexpr const char* kWallTextureProperty = "Texture2D_7D89B8C0";

    std::shared_ptr<Material> walls_material;
    std::string normal_wallpaper;
    std::string dogs_wallpaper;
    std::string cats_wallpaper;
    std::string clowns_wallpaper;
    std::vector<PlacebleObjectProcessor*> placebleObjectProcessors;
    int32_t wall_texture_id = 0;
    VirtualCamera* default_camera = nullptr;
    VirtualCamera* focus_camera = nullptr;
    CharacterWidget* main_character = nullptr;
    CharacterWidget* main_character_TEMPLATE = nullptr;
    CharacterWidget* baby_character = nullptr;
    CharacterWidget* pre_teen_character = nullptr;
    CharacterWidget* teen_character = nullptr;
    CharacterWidget* young_adult_character = nullptr;
    CharacterDisplayWidget* characterDisplayWidget = nullptr;
    GiftObjectProcessor* giftObjectProcessor = nullptr;
    std::shared_ptr<const AnimatorController> bed_animations_controller;
    ObjectRevealWidget* grant_gift_indication_camera_center = nullptr;
    VirtualCamera* grant_gift_indication_camera = nullptr;
    Animator* main_canvas_animator = nullptr;
    ParticleEffect* item_purchased_explosion = nullptr;
    GiftID temp_gift_to_indicate = GiftID::NONE;
    bool animate_granting = false;
    float animate_granting_progress = 0.f;
    double animate_granting_start_time = 0.0;
    glm::vec3 animate_granting_start_position{0.f};
    float animate_granting_duration = 0.5f;
    VirtualCamera* active_focus_camera = nullptr;
    std::shared_ptr<const AnimatorController> hold_onto_default_anim_controller;
    // How tall the child is at its age, and whether its bed holds it or it stands beside it.
    std::shared_ptr<const BodySizes> body_sizes;
    glm::vec3 seat_on_bed{0.f};  // the child's feet in a bed that holds it, from the bed's floor point
    // The room as composed, and the canvas band (lowest, highest y) the shop window leaves
    // free: a slot's close-up keeps the child in that band beside the slot.
    std::shared_ptr<const HomeLayout> layout;
    glm::vec2 shop_band{1290.f, 1720.f};
    std::function<float(int items)> shop_band_bottom_for;  // the band's bottom over a shelf of `items`
    glm::vec2 room_size{6.4f, 11.378f};                    // the room's picture
    float room_wings = 0.f;                                // world units the room goes on past it at each side

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetUpRoom();
    void GrantGifts();
    void ShowMainMenu(bool show);
    void GrantedGiftCallback(GiftPlaceableObject* giftPlaceableObject, int state);
    Sequence IndicateGiftGrant(GiftPlaceableObject* giftPlaceableObject);
    void EditRoomTabClickedCallback(PlaceableObjectCategory category);
    void KeepChildInCloseUp(PlacebleObjectProcessor& slot);
    void FocusOn(VirtualCamera* cam);
    void SetProperty(PlaceableObjectCategory category, PlaceableObjectID id, bool animate,
                     bool show_purchase_animation);
    void SetUpPlaceableObject(PlaceableObjectID object_id, bool animation, PlacebleObjectProcessor* processor,
                              bool show_purchase_animation);
    // Empties the category's slot: a preview ends where no item is active.
    void ClearSlot(PlaceableObjectCategory category);
    void SetUpGiftObject(GiftID gift);
    // Puts the child in `bed` (through its `seat`) or beside it, sized for its age.
    void PlaceChildByBed(const PlaceableObject& bed, Object& seat);
    void SetWallpaper(PlaceableObjectID paper, bool animate);
    void SetWallpaper(WallPaper paper);
    void SetWallpaper(const std::string& paper);

    // The character template of an age: baby 0 to 4, pre-teen 5 to 15, young adult 16 and over.
    CharacterWidget* TemplateForAge(int age) const;
    // The first gift place of the room for a gift, or null.
    GiftPlaceableObject* GiftPlaceFor(GiftID gift) const;
    // True while a queued gift is on its way into the room.
    bool IsGranting() const { return granting_; }

    void ForEachRef(RefVisitor& refs) override;

  private:
    void FinishFlight();
    void SetWallTexture(const std::string& texture);
    // Gifts that cannot arrive on this visit (no place, or the model failed to load).
    std::vector<GiftID> skipped_this_visit_;
    GiftPlaceableObject* flying_place_ = nullptr;
    Object* flying_copy_ = nullptr;
    bool flight_landed_ = false;
    bool granting_ = false;
};

}  // namespace sprout
