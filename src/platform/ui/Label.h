#pragma once
#include <glm/glm.hpp>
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
// ParseRichText when rich_text is on. With fit_to_box (the default) a text too long for its box
// shrinks to fit, down to the minimum size: a little on one line first, then wrapped at the
// largest size that fits (FitLabel); the box is the rect less `padding` on each side.
class Label final : public Behaviour<Label>, public Graphic {
  public:
    std::string text;
    float font_size = 48.f;  // reference canvas units
    TextAlignment alignment;
    bool rich_text = true;
    bool bold = false;
    bool wrap = true;
    bool fit_to_box = true;
    float min_font_size = 0.f;     // 0: kMinFontScale of font_size
    glm::vec2 padding{10.f, 4.f};  // canvas units, each side
    // The size its TextGroup agreed on (the largest every label of the group fits at), canvas
    // units; the label is fitted from at most this size. 0: in no group. Kept by the draw list.
    mutable float shared_size = 0.f;

    static constexpr float kMinFontScale = 0.6f;
    float MinFontSize() const { return min_font_size > 0.f ? min_font_size : font_size * kMinFontScale; }

    // The last fitting result, kept by the text layout so an unchanged label is not measured
    // again every frame.
    struct FitMemo {
        std::string text;
        glm::vec2 box{-1.f};
        float base_px = -1.f, min_px = -1.f;
        bool wrap = false;
        int px = 0;
        bool wrapped = false;
    };
    mutable FitMemo fit_memo;

    void SetText(std::string t) { text = std::move(t); }
    // The player's text size preference: one factor over every label's authored size.
    static void SetTextScale(float scale);
    static float TextScale();
    // The size the label is drawn at before any fitting: font_size x TextScale().
    float ResolvedFontSize() const { return font_size * TextScale(); }
    // Where fitting starts: the resolved size, or the group's shared size when smaller.
    float StartFontSize() const {
        const float resolved = ResolvedFontSize();
        return shared_size > 0.f && shared_size < resolved ? shared_size : resolved;
    }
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
