#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Identifiers.h"

namespace sprout {

// How the home scene composes the child's room: the cameras, where each furniture slot stands,
// where gifts land, the shop window and the menu bar. Authored in content/ui/home_layout.json.
// Room points are canvas units of the 1080 x 1920 room picture (top-left origin); cameras are
// world units of the room (6.4 wide, centred on 0, 0).
struct HomeLayout {
    static constexpr const char* kContentFile = "ui/home_layout.json";

    struct Camera {
        glm::vec3 position{0.f, 0.f, -10.f};
        float ortho_size = 5.f;
    };
    struct Slot {
        PlaceableObjectCategory category = PlaceableObjectCategory::NONE;
        glm::vec2 floor_point{0.f};  // where the item's bottom centre stands
        float size = 1.f;            // world size of the 512 x 512 item picture
        int order = 0;               // sorting order of its picture
    };

    Camera overview_camera, focus_camera, gift_camera, display_camera;
    glm::vec2 display_feet{0.f};  // where the dressed child stands in the dressing view
    float floor_extension = 0.f;  // world units of floor drawn on below the room picture
    std::vector<Slot> slots;
    glm::vec3 seat{0.f};  // where the child sits on a bed, and its scale there
    float seat_scale = 1.f;
    glm::vec2 gift_first{0.f}, gift_step{0.f};  // the gift places: rows across the floor
    int gifts_per_row = 1;
    float gift_row_offset = 0.f;      // every other row shifts this far right
    float close_up_canvas_y = 960.f;  // a slot's close-up shows its item's middle this high on the canvas
    float close_up_ortho_per_size = 1.f, close_up_min_ortho = 1.f;
    glm::vec2 shop_window_position{0.f}, shop_window_size{0.f};
    float menu_bar_height = 0.f, menu_button_y = 0.f;

    // The layout file below the content folder; nullopt with every problem (by key) in `error`.
    static std::optional<HomeLayout> Load(const std::string& path, std::string* error);
    static std::optional<HomeLayout> LoadShipped(std::string* error);

    // The close-up of a slot: its item framed above the shop window, inside the room.
    Camera CloseUpOf(const Slot& slot, glm::vec2 room_size) const;
    // A slot's close-up that also keeps `keep` (world units: the child's face and upper body)
    // in view: both inside the canvas band `band_y` (lowest and highest canvas y the shop
    // window leaves free), zoomed out as far as that needs and the room allows.
    Camera CloseUpKeeping(const Slot& slot, glm::vec2 room_size, glm::vec2 keep_min, glm::vec2 keep_max,
                          glm::vec2 band_y) const;
};

}  // namespace sprout
