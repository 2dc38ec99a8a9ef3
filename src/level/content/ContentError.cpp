#include "level/content/ContentError.h"

namespace sprout {

std::string ContentError::ToString() const {
    std::string s = file;
    if (!where.empty()) s += (s.empty() ? "" : ": ") + where;
    if (!s.empty()) s += ": ";
    return s + message;
}

std::string FormatContentErrors(const ContentErrors& errors) {
    std::string out;
    for (const auto& e : errors) {
        out += e.ToString();
        out += '\n';
    }
    return out;
}

}  // namespace sprout
