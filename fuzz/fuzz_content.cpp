// The level content loader: the first byte picks which authored file the rest replaces (a
// level, the level list, the level texts or the question table); the others are the real ones
// (the level texts cut short).
#include "fuzz/FuzzSupport.h"
#include "level/content/ContentLoader.h"
#include "platform/services/Json.h"

using namespace sprout;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Scratch();
    static const ContentSources real = [] {
        ContentSources s;
        s.questions_text = fuzz::ContentText(s.questions_name);
        s.level_list_text = fuzz::ContentText(s.level_list_name);
        s.level_files = {{"levels/level_0.json", fuzz::ContentText("levels/level_0.json")}};
        // The first texts only: the whole table would make each input cost milliseconds.
        const auto all = ParseJson(fuzz::ContentText("localization/en.levels.json"), "texts");
        if (!all) std::abort();
        Json texts = Json::object();
        for (auto& [key, value] : all->items())
            if (texts.size() < 60) texts[key] = value;
        s.localization_files = {{"localization/en.levels.json", texts.dump(2)}};
        return s;
    }();
    if (size == 0) return 0;
    ContentSources s = real;
    const std::string text(fuzz::Text(data + 1, size - 1));
    switch (data[0] % 4) {
        case 0:
            s.level_files[0].second = text;
            break;
        case 1:
            s.level_list_text = text;
            break;
        case 2:
            s.localization_files[0].second = text;
            break;
        default:
            s.questions_text = text;
    }
    LevelContent content = ContentLoader::Load(s);
    (void)FormatContentErrors(content.errors);
    fuzz::EndInput();
    return 0;
}
