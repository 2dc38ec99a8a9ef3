/*
 * Maps art names to files under the content folder after checking them step by step, and
 * recognises SVG names by their last four characters.
 */
#include "platform/render/ArtPath.h"

#include <algorithm>
#include <cctype>

#include "platform/services/Paths.h"

namespace sprout {

std::string ResolveArtPath(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos ||
        p.find('\0') != std::string_view::npos)
        return {};
    size_t start = 0;
    // The bound includes p.size() so a trailing slash is caught: "ui/" leaves start at 3, and the
    // empty last step is refused.
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        std::string_view step = p.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (step.empty() || step == "." || step == "..") return {};
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return Paths::ContentDir() + "/art/" + std::string(p);
}

bool IsSvgPath(std::string_view p) {
    if (p.size() < 4) return false;
    std::string ext(p.substr(p.size() - 4));
    // tolower is undefined for negative values, hence unsigned char.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

}  // namespace sprout
