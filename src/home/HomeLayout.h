#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Identifiers.h"
#include "platform/engine/FieldRule.h"

namespace sprout {

// How the home scene composes the child's room: the cameras, where each furniture slot stands,
// where gifts land, the shop window and the menu bar. Authored in content/ui/home_layout.json.
// Room points are canvas units of the 1080 x 1920 room picture (top-left origin); cameras are
// world units of the room (6.4 wide, centred on 0, 0).
struct HomeLayout {
    static constexpr const char* kContentFile = "ui/home_layout.json";

    struct Camera {
        glm::vec2 position{0.f};  // the camera stands at z -10, in front of the room
        float ortho_size = 5.f;

        glm::vec3 World() const { return {position.x, position.y, -10.f}; }
        template <typename Field>
        static void ForEachField(Field&& field) {
            field("position", &Camera::position, FieldRule::Required());
            field("ortho_size", &Camera::ortho_size, FieldRule::Required().Above(0));
        }
    };
    struct Slot {
        PlaceableObjectCategory category = PlaceableObjectCategory::NONE;
        glm::vec2 floor_point{0.f};  // where the item's bottom centre stands
        float size = 1.f;            // world size of the 512 x 512 item picture
        int32_t order = 0;           // sorting order of its picture
        bool on_wall = false;        // hangs on the wall (a clock): kept whole or out of a close-up, as the hangings

        template <typename Field>
        static void ForEachField(Field&& field) {
            field("category", &Slot::category, FieldRule::Required());
            field("floor_point", &Slot::floor_point, FieldRule::Required());
            field("size", &Slot::size, FieldRule::Required().Above(0));
            field("order", &Slot::order, FieldRule::Required());
            field("on_wall", &Slot::on_wall, FieldRule::Optional());
        }
    };
    // Furniture that is always there (a bookcase, a plant), not bought: it dresses the room and
    // the wings the turn shows past the room's picture.
    struct Scenery {
        std::string art;             // picture under content/art/
        glm::vec2 floor_point{0.f};  // where its bottom centre stands (x below 0 or past 1080: a wing)
        float size = 1.f;            // world size of its 512 x 512 picture
        int32_t order = 0;           // sorting order of its picture

        template <typename Field>
        static void ForEachField(Field&& field) {
            field("art", &Scenery::art, FieldRule::Required());
            field("floor_point", &Scenery::floor_point, FieldRule::Required());
            field("size", &Scenery::size, FieldRule::Required().Above(0));
            field("order", &Scenery::order, FieldRule::Required());
        }
    };
    // A picture hanging on the wall (the window, a frame): its box on the room picture.
    struct Hanging {
        glm::vec2 top_left{0.f}, size{0.f};

        template <typename Field>
        static void ForEachField(Field&& field) {
            field("top_left", &Hanging::top_left, FieldRule::Required());
            field("size", &Hanging::size, FieldRule::Required());
        }
    };
    // Where the child sits on a bed, and its scale there.
    struct Seat {
        glm::vec2 position{0.f};
        float scale = 1.f;

        glm::vec3 World() const { return {position.x, position.y, 0.f}; }
        template <typename Field>
        static void ForEachField(Field&& field) {
            field("position", &Seat::position, FieldRule::Required());
            field("scale", &Seat::scale, FieldRule::Required().Above(0));
        }
    };
    // The gift places: rows across the floor, every other row shifted right.
    struct GiftPlaces {
        glm::vec2 first{0.f}, step{0.f};
        int32_t per_row = 1;
        float row_offset = 0.f;

        // Where the n-th gift (from 0) stands.
        glm::vec2 At(int n) const;
        template <typename Field>
        static void ForEachField(Field&& field) {
            field("first", &GiftPlaces::first, FieldRule::Required());
            field("step", &GiftPlaces::step, FieldRule::Required());
            field("per_row", &GiftPlaces::per_row, FieldRule::Required().AtLeast(1));
            field("row_offset", &GiftPlaces::row_offset, FieldRule::Required());
        }
    };
    // A slot's close-up shows its item's middle `canvas_y` high on the canvas.
    struct CloseUp {
        float canvas_y = 960.f;
        float ortho_per_size = 1.f, min_ortho = 1.f;

        template <typename Field>
        static void ForEachField(Field&& field) {
            field("canvas_y", &CloseUp::canvas_y, FieldRule::Required());
            field("ortho_per_size", &CloseUp::ortho_per_size, FieldRule::Required().Above(0));
            field("min_ortho", &CloseUp::min_ortho, FieldRule::Required().Above(0));
        }
    };
    struct ShopWindow {
        glm::vec2 position{0.f}, size{0.f};

        template <typename Field>
        static void ForEachField(Field&& field) {
            field("position", &ShopWindow::position, FieldRule::Required());
            field("size", &ShopWindow::size, FieldRule::Required());
        }
    };
    struct MenuBar {
        float height = 0.f, button_y = 0.f;

        template <typename Field>
        static void ForEachField(Field&& field) {
            field("height", &MenuBar::height, FieldRule::Required().AtLeast(0));
            field("button_y", &MenuBar::button_y, FieldRule::Required());
        }
    };

    Camera overview_camera, focus_camera, gift_camera, display_camera;
    glm::vec2 display_feet{0.f};  // where the dressed child stands in the dressing view
    float floor_extension = 0.f;  // world units of floor drawn on below the room picture
    std::vector<Slot> slots;
    std::vector<Hanging> wall_hangings;  // what backgrounds/baby_room_wall.svg hangs on the wall
    std::vector<Scenery> scenery;
    Seat seat;
    GiftPlaces gift_places;
    CloseUp close_up;
    ShopWindow shop_window;
    MenuBar menu_bar;

    template <typename Field>
    static void ForEachField(Field&& field) {
        field("overview_camera", &HomeLayout::overview_camera, FieldRule::Required());
        field("focus_camera", &HomeLayout::focus_camera, FieldRule::Required());
        field("gift_camera", &HomeLayout::gift_camera, FieldRule::Required());
        field("display_camera", &HomeLayout::display_camera, FieldRule::Required());
        field("display_feet", &HomeLayout::display_feet, FieldRule::Required());
        field("floor_extension", &HomeLayout::floor_extension, FieldRule::Required().AtLeast(0));
        field("slots", &HomeLayout::slots, FieldRule::Required());
        field("wall_hangings", &HomeLayout::wall_hangings, FieldRule::Required());
        field("scenery", &HomeLayout::scenery, FieldRule::Required());
        field("seat", &HomeLayout::seat, FieldRule::Required());
        field("gift_places", &HomeLayout::gift_places, FieldRule::Required());
        field("close_up", &HomeLayout::close_up, FieldRule::Required());
        field("shop_window", &HomeLayout::shop_window, FieldRule::Required());
        field("menu_bar", &HomeLayout::menu_bar, FieldRule::Required());
    }

    // The layout file below the content folder; nullopt with every problem ("file: key: reason",
    // a line each) in `error`.
    static std::optional<HomeLayout> Load(const std::string& path, std::string* error);
    static std::optional<HomeLayout> LoadShipped(std::string* error);

    // The close-up of a slot: its item framed above the shop window, inside the room (its
    // picture, `room_size`, and the `wings` it goes on by at each side).
    Camera CloseUpOf(const Slot& slot, glm::vec2 room_size, float wings = 0.f) const;
    // A slot's close-up that also keeps `keep` (world units: the child's face and upper body)
    // in view: both inside the canvas band `band_y` (lowest and highest canvas y the shop
    // window leaves free), zoomed out as far as that needs and the room allows. What hangs on
    // the wall (the hangings and the wall slots other than this one) is then, where a little
    // more zoom or a shift inside the band allows it, whole below the band's top or wholly
    // above the canvas; otherwise the top bar's backing cuts it at the band's top.
    Camera CloseUpKeeping(const Slot& slot, glm::vec2 room_size, float wings, glm::vec2 keep_min, glm::vec2 keep_max,
                          glm::vec2 band_y) const;
};

}  // namespace sprout
