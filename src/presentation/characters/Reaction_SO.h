#pragma once
#include <string>

namespace sprout {

// An authored reaction, passed by name to CharacterWidget::SetReaction.
struct Reaction_SO {
    std::string reaction_name;
};

}  // namespace sprout
