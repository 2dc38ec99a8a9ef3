#pragma once
#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace sprout {

class Object;

// The child as a window shows it (the birthday, the failed level): its body for the age band,
// a face and its hair, as UI pictures in a box `width` wide and half as tall again (a child's
// canvas is 2 by 3). Built from the rig, so it matches the child on the set.
struct ChildPortrait {
    // A portrait under `parent` placed like any UI object; null, with the reason logged, when the
    // rig cannot be read. `face` is a face of the rig ("happy", "sad", ...), else the neutral one.
    static Object* Build(Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, float width,
                         int age, std::string_view face);
};

}  // namespace sprout
