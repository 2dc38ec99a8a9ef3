#include "platform/ui/Label.h"

namespace sprout {

const std::vector<TextRun>& Label::Runs() const {
    if (!parsed_once_ || parsed_text_ != text || parsed_rich_ != rich_text) {
        runs_ = ParseRichText(text, rich_text);
        parsed_text_ = text;
        parsed_rich_ = rich_text;
        parsed_once_ = true;
    }
    return runs_;
}

std::string Label::PlainText() const { return sprout::PlainText(Runs()); }

}  // namespace sprout
