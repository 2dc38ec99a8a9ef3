// The localisation table: the bytes are content/localization/en.json of a scratch content folder.
#include <filesystem>

#include "fuzz/FuzzSupport.h"
#include "platform/services/LocalizationTable.h"

using namespace sprout;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs on the first input only, and its call to Scratch() also does the process set-up.
    static const std::string content = [] {
        auto dir = std::filesystem::path(fuzz::Scratch()) / "content";
        std::filesystem::create_directories(dir / "localization");
        Paths::SetContentDir(dir.string());
        return dir.string();
    }();
    fuzz::WriteScratchFile(content + "/localization/en.json", fuzz::Text(data, size));
    // The table is static: without this, texts from an earlier input could affect the result of
    // this one.
    LocalizationTable::Clear();
    if (LocalizationTable::Load("en")) (void)LocalizationTable::Get("ok");
    fuzz::EndInput();
    return 0;
}
