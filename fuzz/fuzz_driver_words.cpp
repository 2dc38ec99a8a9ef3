// The headless driver's word splitter and number reader, and the answer that quotes them.
#include "fuzz/FuzzSupport.h"
#include "platform/driver/HeadlessDriver.h"

using namespace sprout;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(fuzz::Text(data, size));
    HeadlessDriver::Args words;
    std::string error;
    HeadlessDriver::Json answer{{"ok", false}};
    if (HeadlessDriver::SplitWords(line, words, error)) {
        for (const auto& w : words) {
            double n = 0;
            std::string why;
            if (HeadlessDriver::ParseNumber(w, n, why, HeadlessDriver::kMaxFrames)) {
                if (!(n >= 0 && n <= HeadlessDriver::kMaxFrames)) std::abort();
            } else if (why.empty()) {
                std::abort();
            }
            answer["words"].push_back(w);
            answer["error"] = why;
        }
    } else {
        answer["error"] = error;
    }
    // An answer is always one line of valid JSON, whatever bytes it quotes.
    const std::string out = answer.dump(-1, ' ', false, HeadlessDriver::Json::error_handler_t::replace);
    if (out.find('\n') != std::string::npos) std::abort();
    (void)HeadlessDriver::Json::parse(out);
    return 0;
}
