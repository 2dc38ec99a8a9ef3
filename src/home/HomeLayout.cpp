#include "home/HomeLayout.h"

#include <algorithm>

#include "foundation/JsonEnum.h"
#include "platform/services/JsonRecord.h"
#include "platform/services/Paths.h"
#include "platform/services/StampedCache.h"

namespace sprout {

std::optional<HomeLayout> HomeLayout::Load(const std::string& path, std::string* error) {
    std::vector<JsonProblem> problems;
    std::optional<HomeLayout> layout = LoadRecordFile<HomeLayout>(path, problems);
    for (size_t i = 0; layout && i < layout->slots.size(); ++i)
        if (layout->slots[i].category == PlaceableObjectCategory::NONE)
            problems.push_back(
                {path, JsonReader::Key(JsonReader::Index("slots", i), "category"), "NONE is not a furniture category"});
    if (problems.empty()) return layout;
    if (error) *error = JoinProblems(problems);
    return std::nullopt;
}

glm::vec2 HomeLayout::GiftPlaces::At(int n) const {
    const int col = n % per_row, row = n / per_row;
    return {first.x + step.x * static_cast<float>(col) + (row % 2 ? row_offset : 0.f),
            first.y + step.y * static_cast<float>(row)};
}

std::optional<HomeLayout> HomeLayout::LoadShipped(std::string* error) {
    static StampedCache<HomeLayout> read;
    const std::string path = Paths::ContentDir() + "/" + kContentFile;
    return read.Get(path, [&] { return Load(path, error); });
}

HomeLayout::Camera HomeLayout::CloseUpOf(const Slot& slot, glm::vec2 room_size, float wings) const {
    constexpr float kAspect = 1080.f / 1920.f;
    const float per_unit = room_size.x / 1080.f;
    Camera cam;
    cam.ortho_size = std::max(close_up.min_ortho, slot.size * close_up.ortho_per_size);
    // Never wider or taller than the room, so the close-up sees only the room.
    cam.ortho_size = std::min({cam.ortho_size, (room_size.y + floor_extension) * 0.5f, room_size.x * 0.5f / kAspect});
    const glm::vec2 floor{(slot.floor_point.x - 540.f) * per_unit, (960.f - slot.floor_point.y) * per_unit};
    const float middle = floor.y + slot.size * 0.5f;
    float y = middle - (close_up.canvas_y - 960.f) * cam.ortho_size / 960.f;
    float x = floor.x;
    const float max_x = room_size.x * 0.5f + wings - cam.ortho_size * kAspect;
    const float top = room_size.y * 0.5f - cam.ortho_size,
                bottom = -room_size.y * 0.5f - floor_extension + cam.ortho_size;
    x = std::clamp(x, -max_x, max_x);
    y = std::clamp(y, std::min(bottom, top), top);
    cam.position = {x, y};
    return cam;
}

HomeLayout::Camera HomeLayout::CloseUpKeeping(const Slot& slot, glm::vec2 room_size, float wings, glm::vec2 keep_min,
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
    cam.ortho_size = std::max({close_up.min_ortho, slot.size * close_up.ortho_per_size, (hi.y - lo.y) * 960.f / band,
                               (hi.x - lo.x) * 960.f / (1080.f - 2.f * kSide)});
    cam.ortho_size =
        std::min({cam.ortho_size, (room_size.y + floor_extension) * 0.5f, (room_size.x * 0.5f + wings) / kAspect});
    const float upw = 960.f / cam.ortho_size;
    float x = (lo.x + hi.x) * 0.5f;
    // The box's middle in the band's middle; when the room cannot zoom out enough, the kept box
    // wins: its top stays under the band's top.
    float y = (lo.y + hi.y) * 0.5f - ((band_y.x + band_y.y) * 0.5f - 960.f) / upw;
    y = std::max(y, keep_max.y - (band_y.y - 960.f) / upw);
    const float max_x = room_size.x * 0.5f + wings - cam.ortho_size * kAspect;
    const float top = room_size.y * 0.5f - cam.ortho_size,
                bottom = -room_size.y * 0.5f - floor_extension + cam.ortho_size;
    x = std::clamp(x, -max_x, max_x);
    y = std::clamp(y, std::min(bottom, top), top);
    cam.position = {x, y};
    return cam;
}

}  // namespace sprout
