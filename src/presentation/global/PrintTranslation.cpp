/*
 * Looks up one fixed localisation key at start and logs its text, or a marker when the lookup
 * yields nothing.
 */
#include "presentation/global/PrintTranslation.h"

#include "platform/engine/Log.h"
#include "platform/services/LocalizationTable.h"

namespace sprout {

void PrintTranslation::Start() {
    auto text = LocalizationTable::Get("FIRST_EXAMPLE");
    Log::Info("PrintTranslation: " + (text ? *text : std::string("<err-localization>")));
}

}  // namespace sprout
