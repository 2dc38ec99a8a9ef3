#pragma once
#include <string>
#include <unordered_map>

#include "platform/engine/Component.h"

namespace sprout {

class Label;

// Marks a container whose labels read as one set (the answers of a question, a row of tabs,
// the menu bar, the options): every visible label under it of the same authored size is drawn
// at one size, the largest that all of them fit at. The draw list works the size out each frame
// from what is shown (a hidden label does not count) and hands it to the labels as their
// `shared_size`; the layout check reports a group whose labels still differ.
class TextGroup final : public Behaviour<TextGroup> {
  public:
    // The size each label fits at on its own, remembered by what it was worked out from.
    struct Natural {
        std::string text;
        float width = -1.f, height = -1.f, resolved = -1.f;
        int px = 0;
    };
    mutable std::unordered_map<const Label*, Natural> naturals;
};

}  // namespace sprout
