/*
 * Joins the problems in list order, each ending in a newline; an empty list gives an empty string.
 */
#include "level/content/ContentError.h"

namespace sprout {

std::string FormatContentErrors(const ContentErrors& errors) {
    std::string out;
    for (const auto& e : errors) {
        out += e.ToString();
        out += '\n';
    }
    return out;
}

}  // namespace sprout
