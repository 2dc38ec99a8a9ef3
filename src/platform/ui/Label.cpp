/*
 * Keeps one text scale for all labels and caches each label's parsed runs, parsing again only when
 * text or rich_text differs from the last parse, so both fields can be written directly.
 */
#include "platform/ui/Label.h"

#include <algorithm>

namespace sprout {

namespace {
float g_text_scale = 1.f;
}

void Label::SetTextScale(float scale) { g_text_scale = std::clamp(scale, 0.5f, 3.f); }
float Label::TextScale() { return g_text_scale; }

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
