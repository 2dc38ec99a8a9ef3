// balance: how the levels play, from the content alone.
//
//   balance [--content DIR] [--svg FILE] [--check]
//
// Prints per level the failure share of uniformly random answers (every answer path, videos
// excluded), where those failures happen, how a careful, a careless and a first-free-button player do,
// the expected pay and where the best answer sits; then the coins of a life against the shop's
// prices. With --svg FILE it also writes a chart of failure share and pay by age. With --check it
// exits 1 when a balance rule is broken; content that does not load exits 2.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "Balance.h"
#include "foundation/catalogue/PlaceablesDataSetLoader.h"
#include "level/content/ContentLoader.h"
#include "platform/engine/Log.h"
#include "platform/services/Paths.h"

int main(int argc, char** argv) {
    using namespace sprout;
    std::string content_dir = Paths::ContentDir();
    std::string svg;  // no chart unless asked
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--content" && i + 1 < argc) {
            content_dir = argv[++i];
        } else if (arg == "--svg" && i + 1 < argc) {
            svg = argv[++i];
        } else if (arg == "--check") {
            check = true;
        } else {
            std::cerr << "usage: balance [--content DIR] [--svg FILE] [--check]\n";
            return 64;
        }
    }
    Paths::SetContentDir(content_dir);

    const LevelContent content = ContentLoader::LoadFromDirectory(content_dir);
    if (!content.ok()) {
        std::cerr << "the content does not load:\n" << FormatContentErrors(content.errors);
        return 2;
    }
    std::string error;
    const auto decorations = PlaceablesDataSetLoader::LoadDecorations(&error);
    const auto skins = decorations ? PlaceablesDataSetLoader::LoadSkins(&error) : std::nullopt;
    if (!decorations || !skins) {
        std::cerr << "a catalogue does not load: " << error << "\n";
        return 2;
    }
    GiftManager gifts;
    std::vector<std::string> problems;
    if (!gifts.LoadFromFile(content_dir + "/" + GiftManager::kContentFile, &problems)) {
        std::cerr << "the gift catalogue does not load:\n";
        for (const std::string& p : problems) std::cerr << "  " << p << "\n";
        return 2;
    }

    balance::Inputs inputs{&content, balance::ReadTopics(content_dir + "/questions/questions.tsv"), &*decorations,
                           &*skins, &gifts};
    const balance::Report report = balance::Analyse(inputs);
    std::cout << balance::FormatReport(report);
    if (!svg.empty()) {
        std::ofstream out(svg, std::ios::binary);
        out << balance::ChartSvg(report);
        if (!out) {
            std::cerr << "cannot write " << svg << "\n";
            return 2;
        }
        std::cout << "Chart written to " << svg << "\n";
    }
    return check && !report.violations.empty() ? 1 : 0;
}
