#pragma once
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/RichText.h"

namespace sprout {

// Font measurements in pixels, from the back end's fonts.
class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    virtual float Width(std::string_view text, int px, bool bold) = 0;
    virtual float Ascent(int px, bool bold) = 0;
    virtual float LineSkip(int px, bool bold) = 0;
};

// One piece placed in the box: a word (with its trailing spaces) or an inline sprite.
struct PlacedPiece {
    RunKind kind = RunKind::Text;
    std::string text;
    int sprite = -1;
    int px = 0;  // font pixel size
    glm::vec4 color{1.f};
    glm::vec2 position{0.f};  // top-left, pixels from the box's top-left, y down
    glm::vec2 size{0.f};
    int line = 0;
};

struct TextLayoutResult {
    std::vector<PlacedPiece> pieces;
    int lines = 0;
    glm::vec2 size{0.f};  // of the text block
    bool widow = false;   // the last line is one word that wrapping left alone (of three or more)
};

// Lays the runs out in a box of box_w x box_h pixels: words wrap at the box's width (a word
// wider than the box stays whole), lines share a baseline, and the block is aligned in the box.
// A word that wrapping would leave alone on the last line takes the word before it along when
// both fit there.
TextLayoutResult LayoutText(const std::vector<TextRun>& runs, float base_px, glm::vec4 base_color, bool bold,
                            glm::vec2 box, TextAlignment alignment, bool wrap, TextMetrics& metrics);

// A label's text fitted in its box of box_px pixels, drawn at `scale` pixels per canvas unit:
// the label's size on one line when that fits; else a size a little smaller (down to 85%) on one
// line; else, when the label wraps, the largest size down to the label's minimum that fits
// wrapped (a label that does not wrap shrinks on one line to its minimum); else the minimum, and
// `fits` is false. Fitting starts from the label's StartFontSize (its group's shared size when
// smaller than its own).
struct FittedText {
    TextLayoutResult layout;  // piece positions are relative to `origin`
    glm::vec2 origin{0.f};    // top-left of the padded box inside the label's box, pixels
    glm::vec2 inner{0.f};     // the padded box, pixels
    int px = 0;
    bool fits = true;
};
FittedText FitLabel(const Label& label, glm::vec2 box_px, float scale, TextMetrics& metrics);

}  // namespace sprout
