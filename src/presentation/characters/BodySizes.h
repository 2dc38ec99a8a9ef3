#pragma once
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sprout {

// How big the child is at each age, and how big the things around it are, so that a room or a
// set can draw a newborn smaller than its crib and a teenager taller than it. Authored in
// content/characters/sizes.json; the home reads it to size and place the child, and the
// staging check holds the sets to it.
struct BodySizes {
    static constexpr const char* kContentFile = "characters/sizes.json";

    struct BedRule {
        std::string bed;  // a bed's item name, e.g. "BED_CRIB"
        int from_age = 0, to_age = 0;
        std::string front;              // optional: the bed's front (a crib's rails), drawn over the child it holds
        std::optional<glm::vec3> seat;  // optional: where the child's feet go in it, from its floor point
    };

    std::vector<float> height_by_age;          // metres, one a year from 0 to 18
    std::map<std::string, float> band_height;  // model units of a band's body at scale 1
    float room_units_per_metre = 1.f;          // world units of the room for one metre
    glm::vec3 beside_bed{0.f};                 // where a child out of its bed stands, from the bed
    std::vector<BedRule> in_bed;               // the beds that hold the child, and when
    std::map<std::string, float> real_height;  // art file -> metres, feet to top

    // How far a set may stray from real sizes: a thing's drawn height over the child's, divided
    // by the real ratio, stays from `min` to `max`; small things may be drawn up to `held_max`
    // times their size, so a bottle or a toy still reads on a phone.
    struct Staging {
        float min = 1.f, max = 1.f;
        float held_below_metres = 0.f, held_max = 1.f;
        std::vector<std::string> not_measured;  // pictures with no height to hold (a rug, steam)
    } staging;

    // Metres tall at `age` (clamped to the table).
    float HeightAt(int age) const;
    // The scale that makes a model of `band` as tall in the room as a child of `age`.
    float RoomScale(int age, std::string_view band) const;
    // Whether the child sits or lies in `bed` at `age` rather than standing beside it.
    bool InBed(std::string_view bed, int age) const;
    // Where the child's feet go in `bed`, when it says (else the room's seat on a bed).
    std::optional<glm::vec3> SeatIn(std::string_view bed) const;
    // The picture of `bed`'s front drawn over a child in it, or empty when it has none.
    std::string FrontOf(std::string_view bed) const;

    static std::optional<BodySizes> FromText(std::string_view text, const std::string& file, std::string* error);
    static std::optional<BodySizes> LoadShipped(std::string* error);
};

}  // namespace sprout
