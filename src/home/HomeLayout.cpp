#include "home/HomeLayout.h"

#include <algorithm>

#include "foundation/JsonEnum.h"
#include "platform/services/JsonRecord.h"
#include "platform/services/Paths.h"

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
    return Load(Paths::ContentDir() + "/" + kContentFile, error);
}

HomeLayout::Camera HomeLayout::CloseUpOf(const Slot& slot, glm::vec2 room_size) const {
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
    const float max_x = room_size.x * 0.5f - cam.ortho_size * kAspect;
    const float top = room_size.y * 0.5f - cam.ortho_size,
                bottom = -room_size.y * 0.5f - floor_extension + cam.ortho_size;
    x = std::clamp(x, -max_x, max_x);
    y = std::clamp(y, std::min(bottom, top), top);
    cam.position = {x, y};
    return cam;
}

}  // namespace sprout
