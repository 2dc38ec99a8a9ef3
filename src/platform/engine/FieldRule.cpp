/*
 * Checks numbers against a rule's optional limits and puts those limits into words; an unset limit
 * restricts nothing.
 */
#include "platform/engine/FieldRule.h"

#include <fmt/format.h>

namespace sprout {

// Pairs come first: a single-limit line reached earlier would leave out the upper limit.
std::string FieldRule::BoundsText() const {
    if (at_least && at_most) return fmt::format(" from {:g} to {:g}", *at_least, *at_most);
    if (above && at_most) return fmt::format(" more than {:g} and at most {:g}", *above, *at_most);
    if (at_least) return fmt::format(" of {:g} or more", *at_least);
    if (above) return fmt::format(" more than {:g}", *above);
    if (at_most) return fmt::format(" of at most {:g}", *at_most);
    return "";
}

bool FieldRule::InBounds(double v) const {
    return (!at_least || v >= *at_least) && (!above || v > *above) && (!at_most || v <= *at_most);
}

}  // namespace sprout
