#include "home/HomeLayout.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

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
    for (size_t i = 0; layout && i < layout->scenery.size(); ++i) {
        const std::string& art = layout->scenery[i].art;
        if (art.empty() || art.find("..") != std::string::npos || art.front() == '/' ||
            !std::filesystem::is_regular_file(Paths::ContentDir() + "/art/" + art))
            problems.push_back({path, JsonReader::Key(JsonReader::Index("scenery", i), "art"),
                                "\"" + art + "\" is not a picture in content/art"});
    }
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

namespace {

// How much further than the fitted frame a close-up zooms out to keep the hangings whole, and
// how far (a share of the band) it moves the child up from the band's middle for them: more
// would leave the item and the child high over empty floor.
constexpr float kMostZoomOutForHangings = 1.25f;
constexpr float kMostShiftForHangings = 0.2f;

// Closed ranges of camera y, kept sorted and apart.
using Spans = std::vector<glm::vec2>;

// `spans` without the open range (lo, hi).
Spans Without(const Spans& spans, float lo, float hi) {
    Spans out;
    for (glm::vec2 s : spans) {
        if (s.y <= lo || s.x >= hi) {
            out.push_back(s);
            continue;
        }
        if (s.x <= lo) out.push_back({s.x, lo});
        if (s.y >= hi) out.push_back({hi, s.y});
    }
    return out;
}

}  // namespace

HomeLayout::Camera HomeLayout::CloseUpKeeping(const Slot& slot, glm::vec2 room_size, float wings, glm::vec2 keep_min,
                                              glm::vec2 keep_max, glm::vec2 band_y) const {
    constexpr float kAspect = 1080.f / 1920.f, kSide = 40.f;  // canvas units kept free at each side
    const float per_unit = room_size.x / 1080.f;
    auto world = [&](glm::vec2 p) { return glm::vec2{(p.x - 540.f) * per_unit, (960.f - p.y) * per_unit}; };
    const glm::vec2 floor = world(slot.floor_point);
    // The item's picture (bottom centre on its floor point) and the kept box together.
    const glm::vec2 lo = glm::min(glm::vec2(floor.x - slot.size * 0.5f, floor.y), keep_min);
    const glm::vec2 hi = glm::max(glm::vec2(floor.x + slot.size * 0.5f, floor.y + slot.size), keep_max);
    const float band = std::max(1.f, band_y.y - band_y.x);
    // What hangs on the wall, as world boxes (min, max).
    std::vector<std::pair<glm::vec2, glm::vec2>> hung;
    for (const Hanging& h : wall_hangings)
        hung.push_back(
            {world({h.top_left.x, h.top_left.y + h.size.y}), world({h.top_left.x + h.size.x, h.top_left.y})});
    for (const Slot& s : slots)
        if (s.on_wall && &s != &slot && s.category != slot.category)
            hung.push_back({world(s.floor_point) - glm::vec2(s.size * 0.5f, 0.f),
                            world(s.floor_point) + glm::vec2(s.size * 0.5f, s.size)});
    // Canvas units per world unit are 960 / ortho: the box must fit the band and the width.
    const float fitted = std::max({close_up.min_ortho, slot.size * close_up.ortho_per_size,
                                   (hi.y - lo.y) * 960.f / band, (hi.x - lo.x) * 960.f / (1080.f - 2.f * kSide)});
    const float widest = std::min((room_size.y + floor_extension) * 0.5f, (room_size.x * 0.5f + wings) / kAspect);
    auto frame = [&](float ortho, bool keep_hangings_whole) -> std::optional<Camera> {
        Camera cam;
        cam.ortho_size = std::min(ortho, widest);
        const float upw = 960.f / cam.ortho_size;
        const float max_x = room_size.x * 0.5f + wings - cam.ortho_size * kAspect;
        const float x = std::clamp((lo.x + hi.x) * 0.5f, -max_x, max_x);
        const float top = room_size.y * 0.5f - cam.ortho_size,
                    bottom = std::min(-room_size.y * 0.5f - floor_extension + cam.ortho_size, top);
        // The box's middle in the band's middle; when the room cannot zoom out enough, the kept
        // box wins: its top stays under the band's top.
        float y = (lo.y + hi.y) * 0.5f - ((band_y.x + band_y.y) * 0.5f - 960.f) / upw;
        y = std::max(y, keep_max.y - (band_y.y - 960.f) / upw);
        y = std::clamp(y, bottom, top);
        cam.position = {x, y};
        if (!keep_hangings_whole) return cam;
        // Where the camera may stand: the box inside the band, from its middle up a little
        // (never down, where the child would sink behind the shop window), the view inside the
        // room, and each hanging in view either whole under the band's top or wholly above the canvas.
        Spans spans{{std::max({bottom, hi.y - (band_y.y - 960.f) / upw, y - kMostShiftForHangings * band / upw}),
                     std::min({top, y, lo.y - (band_y.x - 960.f) / upw})}};
        if (spans[0].x > spans[0].y) return std::nullopt;
        const float half_w = cam.ortho_size * kAspect;
        for (const auto& [h_min, h_max] : hung)
            if (h_max.x > x - half_w && h_min.x < x + half_w)
                spans = Without(spans, h_min.y - 960.f / upw, h_max.y - (band_y.y - 960.f) / upw);
        std::optional<float> best;
        for (glm::vec2 s : spans) {
            const float at = std::clamp(y, s.x, s.y);
            if (!best || std::abs(at - y) < std::abs(*best - y)) best = at;
        }
        if (!best) return std::nullopt;
        cam.position.y = *best;
        return cam;
    };
    // Zoomed out a step at a time, a little at most, until the hangings allow a frame; else
    // the plain frame, and the top bar's backing cuts the wall at its edge.
    const float furthest = std::min(widest, fitted * kMostZoomOutForHangings);
    for (float ortho = std::min(fitted, widest);; ortho *= 1.02f) {
        if (auto cam = frame(ortho, true)) return *cam;
        if (ortho >= furthest) break;
    }
    return *frame(fitted, false);
}

}  // namespace sprout
