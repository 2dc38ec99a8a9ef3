/*
 * Reads the body measurements from JSON and answers lookups on them: height by age, scale in the
 * room, and the rules for each bed. FromText passes one JsonReader through every section, so a
 * single run gathers the problems of all of them, and it hands back a value only when no error was
 * counted. The section readers may therefore leave half-read values behind after reporting an
 * error. LoadShipped puts the same reading behind a cache. The lookups fall back to a neutral
 * answer, such as a scale of 1, when nothing matches.
 */
#include "presentation/characters/BodySizes.h"

#include <algorithm>

#include "platform/services/FileIO.h"
#include "platform/services/JsonReader.h"
#include "platform/services/Paths.h"
#include "platform/services/StampedCache.h"

namespace sprout {
namespace {

// Ages 0 to 18. This sets both the required length of the height list and the upper bound of the
// bed ages; the error text in FromText spells the numbers out and must be kept in step.
constexpr int kAges = 19;

// Any name is accepted as a key, so required names must be checked by the caller, as FromText does
// for the bands. An absent key is reported here because ExpectObject is not reached in that case.
bool ReadNumberMap(JsonReader& r, const Json& j, std::string_view key, std::map<std::string, float>& out) {
    const std::string where = JsonReader::Key("", key);
    auto it = j.find(std::string(key));
    if (it == j.end() || !r.ExpectObject(*it, where)) {
        if (it == j.end()) r.Error(where, "missing");
        return false;
    }
    for (const auto& [name, value] : it->items()) {
        float v = 0.f;
        if (r.GetFloat(value, JsonReader::Key(where, name), v) && v <= 0.f)
            r.Error(JsonReader::Key(where, name), "must be more than 0");
        out[name] = v;
    }
    return true;
}

void ReadRoom(JsonReader& r, const Json& j, BodySizes& out) {
    auto it = j.find("room");
    if (it == j.end() || !r.ExpectObject(*it, "room")) {
        if (it == j.end()) r.Error("room", "missing");
        return;
    }
    const Json& room = *it;
    r.CheckKeys(room, "room", {"units_per_metre", "beside_bed", "in_bed"});
    r.ReadFloat(room, "units_per_metre", "room", out.room_units_per_metre, true);
    if (out.room_units_per_metre <= 0.f) r.Error("room.units_per_metre", "must be more than 0");
    r.ReadVec3(room, "beside_bed", "room", out.beside_bed, true);
    auto beds = room.find("in_bed");
    if (beds == room.end() || !beds->is_array()) {
        r.Error("room.in_bed", beds == room.end() ? "missing" : "expected a list");
        return;
    }
    for (size_t i = 0; i < beds->size(); ++i) {
        const Json& b = (*beds)[i];
        const std::string where = JsonReader::Index("room.in_bed", i);
        if (!r.ExpectObject(b, where)) continue;
        r.CheckKeys(b, where, {"bed", "from_age", "to_age", "front", "seat"});
        BodySizes::BedRule rule;
        r.ReadString(b, "bed", where, rule.bed, true);
        r.ReadInt(b, "from_age", where, rule.from_age, true, 0, kAges - 1);
        r.ReadInt(b, "to_age", where, rule.to_age, true, 0, kAges - 1);
        // Both ends are inclusive, so equal ages are a valid rule covering one year.
        if (rule.to_age < rule.from_age) r.Error(where, "to_age is before from_age");
        r.ReadString(b, "front", where, rule.front, false);
        // Without the key the seat stays unset, which SeatIn can tell apart from a seat at the
        // origin.
        if (b.contains("seat")) {
            glm::vec3 seat{0.f};
            r.ReadVec3(b, "seat", where, seat, true);
            rule.seat = seat;
        }
        out.in_bed.push_back(rule);
    }
}

void ReadStaging(JsonReader& r, const Json& j, BodySizes::Staging& out) {
    auto it = j.find("staging");
    if (it == j.end() || !r.ExpectObject(*it, "staging")) {
        if (it == j.end()) r.Error("staging", "missing");
        return;
    }
    const Json& s = *it;
    r.CheckKeys(s, "staging", {"min", "max", "held_below_metres", "held_max", "not_measured"});
    r.ReadFloat(s, "min", "staging", out.min, true);
    r.ReadFloat(s, "max", "staging", out.max, true);
    r.ReadFloat(s, "held_below_metres", "staging", out.held_below_metres, true);
    r.ReadFloat(s, "held_max", "staging", out.held_max, true);
    // The order matters as a whole: min 0.8, max 1.2 and held_max 1.1 is refused because held_max
    // is below max. Negating the full condition also catches NaN.
    if (!(out.min > 0.f && out.min <= 1.f && out.max >= 1.f && out.held_max >= out.max))
        r.Error("staging", "expected 0 < min <= 1 <= max <= held_max");
    auto list = s.find("not_measured");
    if (list == s.end() || !list->is_array()) {
        r.Error("staging.not_measured", list == s.end() ? "missing" : "expected a list of pictures");
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        std::string art;
        if (r.GetString((*list)[i], JsonReader::Index("staging.not_measured", i), art)) out.not_measured.push_back(art);
    }
}

}  // namespace

float BodySizes::HeightAt(int age) const {
    // The empty case must come first, since clamp with an upper bound of -1 is undefined. With 19
    // entries, age -1 reads the first height and age 40 the last.
    if (height_by_age.empty()) return 1.f;
    return height_by_age[static_cast<size_t>(std::clamp(age, 0, static_cast<int>(height_by_age.size()) - 1))];
}

// A height of 1.2 at 2 units per metre with a band height of 1.6 gives 1.5. An unknown band gives
// 1, and so does a height of 0 or less, which avoids dividing by zero.
float BodySizes::RoomScale(int age, std::string_view band) const {
    auto it = band_height.find(std::string(band));
    if (it == band_height.end() || it->second <= 0.f) return 1.f;
    return HeightAt(age) * room_units_per_metre / it->second;
}

bool BodySizes::InBed(std::string_view bed, int age) const {
    return std::any_of(in_bed.begin(), in_bed.end(),
                       [&](const BedRule& r) { return r.bed == bed && age >= r.from_age && age <= r.to_age; });
}

// The first rule for the bed that has a seat wins, whatever ages it covers; rules without one are
// passed over.
std::optional<glm::vec3> BodySizes::SeatIn(std::string_view bed) const {
    for (const BedRule& r : in_bed)
        if (r.bed == bed && r.seat) return r.seat;
    return std::nullopt;
}

std::string BodySizes::FrontOf(std::string_view bed) const {
    for (const BedRule& r : in_bed)
        if (r.bed == bed && !r.front.empty()) return r.front;
    return {};
}

std::optional<BodySizes> BodySizes::FromText(std::string_view text, const std::string& file, std::string* error) {
    std::string problems;
    JsonReader r(file, JsonFailure::Reject, [&](JsonProblem p) { problems += p.ToString() + "\n"; });
    BodySizes out;
    std::optional<Json> j = r.Parse(text);
    if (j && r.ExpectObject(*j, "")) {
        r.CheckKeys(*j, "", {"_about", "height_by_age", "band_height", "room", "real_height", "staging"});
        auto ages = j->find("height_by_age");
        if (ages == j->end() || !ages->is_array() || ages->size() != kAges) {
            r.Error("height_by_age", "expected a list of 19 heights, one for each age from 0 to 18");
        } else {
            for (size_t i = 0; i < ages->size(); ++i) {
                float h = 0.f;
                r.GetFloat((*ages)[i], JsonReader::Index("height_by_age", i), h);
                // Equal heights in a row are allowed. Calling back() is sound because every pass
                // adds an entry, even after a bad value, which also keeps index and age aligned.
                if (i > 0 && h < out.height_by_age.back())
                    r.Error(JsonReader::Index("height_by_age", i), "is shorter than the year before");
                out.height_by_age.push_back(h);
            }
        }
        ReadNumberMap(r, *j, "band_height", out.band_height);
        for (const char* band : {"baby", "pre_teen", "teen", "young_adult"})
            if (!out.band_height.count(band)) r.Error(JsonReader::Key("band_height", band), "missing");
        ReadRoom(r, *j, out);
        ReadNumberMap(r, *j, "real_height", out.real_height);
        ReadStaging(r, *j, out.staging);
    }
    if (r.ErrorCount() == 0) return out;
    // The caller's string is written only on failure and may be null.
    if (error) *error = problems;
    return std::nullopt;
}

std::optional<BodySizes> BodySizes::LoadShipped(std::string* error) {
    // The cache outlives the call and is shared by all callers. error is filled only from inside
    // the reading function, so an answer that does not run it leaves error untouched.
    static StampedCache<BodySizes> read;
    const std::string path = Paths::ContentDir() + "/" + kContentFile;
    return read.Get(path, [&]() -> std::optional<BodySizes> {
        auto text = ReadWholeFile(path, error);
        if (!text) return std::nullopt;
        return FromText(*text, kContentFile, error);
    });
}

}  // namespace sprout
