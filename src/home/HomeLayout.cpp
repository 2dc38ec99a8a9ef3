#include "home/HomeLayout.h"

#include <algorithm>

#include "platform/services/FileIO.h"
#include "platform/services/Json.h"
#include "platform/services/Paths.h"

namespace sprout {
namespace {

// Reads typed values by key and keeps every problem, so an author sees them all at once.
class Reader {
  public:
    explicit Reader(std::string file) : file_(std::move(file)) {}
    const Json* Find(const Json& j, const std::string& key, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) {
            Fail(where + key, "missing");
            return nullptr;
        }
        return &*it;
    }
    float Number(const Json& j, const std::string& key, const std::string& where) {
        const Json* v = Find(j, key, where);
        if (v && v->is_number()) return v->get<float>();
        if (v) Fail(where + key, "expected a number");
        return 0.f;
    }
    glm::vec2 Pair(const Json& j, const std::string& key, const std::string& where) {
        const Json* v = Find(j, key, where);
        if (v && v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number())
            return {(*v)[0].get<float>(), (*v)[1].get<float>()};
        if (v) Fail(where + key, "expected two numbers");
        return glm::vec2(0.f);
    }
    const Json& Object(const Json& j, const std::string& key, const std::string& where) {
        static const Json empty = Json::object();
        const Json* v = Find(j, key, where);
        if (v && v->is_object()) return *v;
        if (v) Fail(where + key, "expected an object");
        return empty;
    }
    HomeLayout::Camera Camera(const Json& j, const std::string& key) {
        const Json& c = Object(j, key, "");
        const std::string where = key + ".";
        const glm::vec2 p = Pair(c, "position", where);
        HomeLayout::Camera out{{p.x, p.y, -10.f}, Number(c, "ortho_size", where)};
        if (out.ortho_size <= 0.f) Fail(where + "ortho_size", "must be more than 0");
        return out;
    }
    void Fail(const std::string& key, const std::string& why) { problems_ += file_ + ": " + key + ": " + why + "\n"; }
    const std::string& problems() const { return problems_; }

  private:
    std::string file_;
    std::string problems_;
};

}  // namespace

std::optional<HomeLayout> HomeLayout::Load(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<HomeLayout> {
        if (error) *error = why;
        return std::nullopt;
    };
    auto text = ReadWholeFile(path);
    if (!text) return fail(path + ": cannot be read");
    auto json = ParseJson(*text, path);
    if (!json || !json->is_object()) return fail(path + ": not a JSON object");
    const Json& j = *json;
    Reader r(path);
    HomeLayout out;
    out.overview_camera = r.Camera(j, "overview_camera");
    out.focus_camera = r.Camera(j, "focus_camera");
    out.gift_camera = r.Camera(j, "gift_camera");
    out.display_camera = r.Camera(j, "display_camera");
    out.display_feet = r.Pair(j, "display_feet", "");
    out.floor_extension = r.Number(j, "floor_extension", "");
    if (const Json* slots = r.Find(j, "slots", ""); slots && slots->is_array()) {
        for (size_t i = 0; i < slots->size(); ++i) {
            const Json& s = (*slots)[i];
            const std::string where = "slots[" + std::to_string(i) + "].";
            Slot slot;
            const std::string name = s.is_object() ? s.value("category", "") : "";
            if (auto c = TryParse<PlaceableObjectCategory>(name); c && *c != PlaceableObjectCategory::NONE)
                slot.category = *c;
            else
                r.Fail(where + "category", "\"" + name + "\" is not a furniture category");
            slot.floor_point = r.Pair(s, "floor_point", where);
            slot.size = r.Number(s, "size", where);
            slot.order = static_cast<int>(r.Number(s, "order", where));
            out.slots.push_back(slot);
        }
    } else if (slots) {
        r.Fail("slots", "expected a list");
    }
    const Json& seat = r.Object(j, "seat", "");
    const glm::vec2 at = r.Pair(seat, "position", "seat.");
    out.seat = {at.x, at.y, 0.f};
    out.seat_scale = r.Number(seat, "scale", "seat.");
    const Json& gifts = r.Object(j, "gift_places", "");
    out.gift_first = r.Pair(gifts, "first", "gift_places.");
    out.gift_step = r.Pair(gifts, "step", "gift_places.");
    out.gifts_per_row = static_cast<int>(r.Number(gifts, "per_row", "gift_places."));
    if (out.gifts_per_row < 1) r.Fail("gift_places.per_row", "must be 1 or more");
    out.gift_row_offset = r.Number(gifts, "row_offset", "gift_places.");
    const Json& close_up = r.Object(j, "close_up", "");
    out.close_up_canvas_y = r.Number(close_up, "canvas_y", "close_up.");
    out.close_up_ortho_per_size = r.Number(close_up, "ortho_per_size", "close_up.");
    out.close_up_min_ortho = r.Number(close_up, "min_ortho", "close_up.");
    const Json& shop = r.Object(j, "shop_window", "");
    out.shop_window_position = r.Pair(shop, "position", "shop_window.");
    out.shop_window_size = r.Pair(shop, "size", "shop_window.");
    const Json& menu = r.Object(j, "menu_bar", "");
    out.menu_bar_height = r.Number(menu, "height", "menu_bar.");
    out.menu_button_y = r.Number(menu, "button_y", "menu_bar.");
    if (!r.problems().empty()) return fail(r.problems());
    return out;
}

std::optional<HomeLayout> HomeLayout::LoadShipped(std::string* error) {
    return Load(Paths::ContentDir() + "/" + kContentFile, error);
}

HomeLayout::Camera HomeLayout::CloseUpOf(const Slot& slot, glm::vec2 room_size) const {
    constexpr float kAspect = 1080.f / 1920.f;
    const float per_unit = room_size.x / 1080.f;
    Camera cam;
    cam.ortho_size = std::max(close_up_min_ortho, slot.size * close_up_ortho_per_size);
    // Never wider or taller than the room, so the close-up sees only the room.
    cam.ortho_size = std::min({cam.ortho_size, (room_size.y + floor_extension) * 0.5f, room_size.x * 0.5f / kAspect});
    const glm::vec2 floor{(slot.floor_point.x - 540.f) * per_unit, (960.f - slot.floor_point.y) * per_unit};
    const float middle = floor.y + slot.size * 0.5f;
    float y = middle - (close_up_canvas_y - 960.f) * cam.ortho_size / 960.f;
    float x = floor.x;
    const float max_x = room_size.x * 0.5f - cam.ortho_size * kAspect;
    const float top = room_size.y * 0.5f - cam.ortho_size,
                bottom = -room_size.y * 0.5f - floor_extension + cam.ortho_size;
    x = std::clamp(x, -max_x, max_x);
    y = std::clamp(y, std::min(bottom, top), top);
    cam.position = {x, y, -10.f};
    return cam;
}

HomeLayout::Camera HomeLayout::CloseUpKeeping(const Slot& slot, glm::vec2 room_size, glm::vec2 keep_min,
                                              glm::vec2 keep_max, glm::vec2 band_y) const {
    constexpr float kAspect = 1080.f / 1920.f, kSide = 40.f;  // canvas units kept free at each side
    const float per_unit = room_size.x / 1080.f;
    const glm::vec2 floor{(slot.floor_point.x - 540.f) * per_unit, (960.f - slot.floor_point.y) * per_unit};
    // The item's picture (bottom centre on its floor point) and the kept box together.
    const glm::vec2 lo = glm::min(glm::vec2(floor.x - slot.size * 0.5f, floor.y), keep_min);
    const glm::vec2 hi = glm::max(glm::vec2(floor.x + slot.size * 0.5f, floor.y + slot.size), keep_max);
    const float band = std::max(1.f, band_y.y - band_y.x);
    // Canvas units per world unit are 960 / ortho: the box must fit the band and the width.
    Camera cam;
    cam.ortho_size = std::max({close_up_min_ortho, slot.size * close_up_ortho_per_size, (hi.y - lo.y) * 960.f / band,
                               (hi.x - lo.x) * 960.f / (1080.f - 2.f * kSide)});
    cam.ortho_size = std::min({cam.ortho_size, (room_size.y + floor_extension) * 0.5f, room_size.x * 0.5f / kAspect});
    const float upw = 960.f / cam.ortho_size;
    float x = (lo.x + hi.x) * 0.5f;
    // The box's middle in the band's middle; when the room cannot zoom out enough, the kept box
    // wins: its top stays under the band's top.
    float y = (lo.y + hi.y) * 0.5f - ((band_y.x + band_y.y) * 0.5f - 960.f) / upw;
    y = std::max(y, keep_max.y - (band_y.y - 960.f) / upw);
    const float max_x = room_size.x * 0.5f - cam.ortho_size * kAspect;
    const float top = room_size.y * 0.5f - cam.ortho_size,
                bottom = -room_size.y * 0.5f - floor_extension + cam.ortho_size;
    x = std::clamp(x, -max_x, max_x);
    y = std::clamp(y, std::min(bottom, top), top);
    cam.position = {x, y, -10.f};
    return cam;
}

}  // namespace sprout
