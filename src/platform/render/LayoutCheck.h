#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/RectTransform.h"

namespace sprout {

class Engine;

// One thing wrong with the screen as laid out now.
struct LayoutProblem {
    // covers_character, overlap, text_overflow, off_canvas, text_padding, mixed_sizes, widow, seam
    std::string kind;
    std::string path;   // "scene:root/child" of the element at fault
    std::string other;  // what it covers or overlaps (an element path or a character), or ""
    std::string detail;
};

// A part of the world that must stay in view, already projected onto the canvas.
struct KeptInView {
    std::string name;  // "child", "mother"
    Rect rect;         // canvas units
    // Only to be in view: the UI may pass over it (the child between two questions).
    bool may_be_covered = false;
};

// Checks the screen as the player sees it, from the real layout (the draw list is built on
// demand, whatever the renderer does) and the live camera:
// - covers_character: a visible element covers more than a tenth of a region kept in view (a
//   window, or any other overlay, is meant to cover what is behind it and does not count);
// - overlap: two visible interactive elements overlap, a visible non-interactive element
//   (other than a declared overlay) covers an interactive one or the text of a label, or a
//   control or a text lies over a window it is not part of;
// - text_overflow: a label's text does not fit its box even at its minimum size;
// - off_canvas: a visible element reaches outside the canvas, or a control or a text under the
//   banner;
// - text_padding: a text closer to the edges of the shape it sits in than that shape's
//   `text_padding`;
// - mixed_sizes: labels of one group (under a TextGroup, or the captions of sibling controls) of
//   one authored size drawn at different sizes;
// - widow: a wrapped text whose last line is one word;
// - seam: two sets (world backdrops marked `LayoutMark::Role::Set`) seen side by side with no
//   join (scenery marked `Role::Join`) drawn over the line where they meet.
// While a declared overlay covers the canvas only what is drawn over it is checked.
class LayoutCheck {
  public:
    // The game adds the regions to keep in view at this moment (none when nothing needs it).
    using RegionSource = std::function<void(std::vector<KeptInView>& out)>;
    static void AddRegionSource(RegionSource source);
    static void ClearRegionSources();

    static std::vector<LayoutProblem> Run(const Engine& engine);
    // The regions the sources give now (for messages and tests).
    static std::vector<KeptInView> Regions();
};

}  // namespace sprout
