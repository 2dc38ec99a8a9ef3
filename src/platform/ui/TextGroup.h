#pragma once
#include <string>
#include <unordered_map>

#include "platform/engine/Component.h"

namespace sprout {

class Label;

class Object;

// Marks a container whose controls' captions read as one set (the answers of a question, a row
// of tabs, the menu bar, the options): every visible caption of a control under it (a label
// inside a button, a toggle, a tab) of the same authored size is drawn at one size, the largest
// that all of them fit at. Other labels under it (titles, counters) keep their own. The draw list works the size out
// each frame from what is shown (a hidden label does not count) and hands it to the labels as their `shared_size`; the
// layout check reports a group whose labels still differ.
class TextGroup final : public Behaviour<TextGroup> {
  public:
    // The size each label fits at on its own, remembered by what it was worked out from.
    struct Natural {
        std::string text;
        float width = -1.f, height = -1.f, resolved = -1.f;
        int px = 0;
        float from = -1.f;  // the size last tried as the group's, and what the label fits at from it
        int from_px = 0;
    };
    mutable std::unordered_map<const Label*, Natural> naturals;

    // Captions of controls only (the default), or every label under the container (a row of
    // names, say).
    bool captions_only = true;

    // Whether the label on `label_object` is one of this group's.
    bool Includes(const Object* label_object) const;
};

}  // namespace sprout
