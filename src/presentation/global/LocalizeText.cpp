/*
 * Replaces a label's text once, at Start, with the localised text for keyword; a missing keyword
 * or label is logged and nothing changes.
 */
#include "presentation/global/LocalizeText.h"

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/services/LocalizationTable.h"
#include "platform/ui/Label.h"

namespace sprout {

void LocalizeText::Start() {
    if (keyword.empty()) {
        Log::Error("LocalizeText: Keyword for localization is not initialized");
        return;
    }
    Label* label = GetComponent<Label>();
    if (!label) {
        Log::Errorf("LocalizeText \"{}\": no text label on {}", keyword, gameObject()->Path());
        return;
    }
    temp_text = LocalizationTable::Get(keyword).value_or(std::string());
    // A missing, empty or error text leaves the label's authored text in place.
    if (!temp_text.empty() && temp_text != "<err-localization>") label->SetText(temp_text);
}

}  // namespace sprout
