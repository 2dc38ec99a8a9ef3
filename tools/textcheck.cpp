// Translators' check of the localisation table: for every language of the content, the keys
// that the levels, the catalogues, the gift table and the code ask for and that it lacks, and
// the keys nothing asks for.
//
//   textcheck [--content DIR] [--source DIR]
//
// --source names the development tree's src/ (default: the tree this tool was built from, when
// it exists); without it no key can be called unused. Exits 0 when every language is complete,
// 1 when one is not, 2 on a bad command line.

#include "app/TextCheck.h"

#include <iostream>
#include <string>

#include "platform/engine/Log.h"
#include "platform/services/Paths.h"

int main(int argc, char** argv) {
    using namespace sprout;
    std::string source = std::string(SPROUT_SOURCE_DIR) + "/src";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--content" || a == "--source") && i + 1 < argc) {
            (a == "--content" ? Paths::SetContentDir(argv[++i]) : void(source = argv[++i]));
        } else {
            std::cerr << "usage: textcheck [--content DIR] [--source DIR]\n";
            return 2;
        }
    }
    Log::SetEcho(false);
    const TextReport report = CheckTexts(KeysAskedByCode(source));
    std::cout << FormatTextReport(report);
    return report.complete() ? 0 : 1;
}
