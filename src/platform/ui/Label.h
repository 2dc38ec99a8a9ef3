#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace sprout {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextAlignment {
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
    bool operator==(const TextAlignment&) const = default;
};

// A text label drawn inside its RectTransform, word-wrapped, with the rich-text tags of
// ParseRichText when rich_text is on.
class Label final : public Behaviour<Label>, public Graphic {
  public:
    std::string text;
    float font_size = 48.f;  // reference canvas units
    TextAlignment alignment;
    bool rich_text = true;
    bool bold = false;
    bool wrap = true;

    void SetText(std::string t) { text = std::move(t); }
    // The player's text size preference: one factor over every label's authored size.
    static void SetTextScale(float scale);
    static float TextScale();
    // The size the label is drawn at before any fitting: font_size x TextScale().
    float ResolvedFontSize() const { return font_size * TextScale(); }
    // The parsed runs of the current text (re-read when the text changes).
    const std::vector<TextRun>& Runs() const;
    std::string PlainText() const;

  private:
    mutable std::string parsed_text_;
    mutable bool parsed_rich_ = true;
    mutable bool parsed_once_ = false;
    mutable std::vector<TextRun> runs_;
};

}  // namespace sprout
