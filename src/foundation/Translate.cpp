/*
 * Treats an absent, an empty and an "<err-localization>" table entry alike, giving the caller's
 * default text for each.
 */
#include "foundation/Translate.h"

#include <optional>

#include "platform/services/LocalizationTable.h"

namespace sprout {

std::string Translate(const std::string& id, const std::string& default_text) {
    std::optional<std::string> text = LocalizationTable::Get(id);
    if (!text || text->empty() || *text == "<err-localization>") return default_text;
    return *text;
}

}  // namespace sprout
