// The gift table (gifts/gifts.json).
#include "fuzz/FuzzSupport.h"
#include "platform/services/Json.h"
#include "presentation/global/GiftManager.h"

using namespace sprout;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Scratch();
    if (auto json = ParseJson(fuzz::Text(data, size), "gifts/gifts.json")) {
        // A new manager for each input, so no gifts carry over from the one before. Text that
        // fails to parse never reaches it.
        GiftManager gifts;
        std::vector<std::string> problems;
        (void)gifts.LoadFromJson(*json, "gifts/gifts.json", &problems);
    }
    fuzz::EndInput();
    return 0;
}
