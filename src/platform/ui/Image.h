#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/FieldRule.h"
#include "platform/ui/Graphic.h"

namespace sprout {

enum class FillMethod { None, Horizontal, Radial360 };

// Horizontal: 0 = fills from the left, 1 = from the right.
// Radial360: 0 = starts at the bottom, 1 = right, 2 = top, 3 = left.
enum FillOrigin : int { kFillLeft = 0, kFillRight = 1 };
enum FillOrigin360 : int { kFillBottom = 0, kFillRight360 = 1, kFillTop = 2, kFillLeft360 = 3 };

// How a plain rect is drawn: rounded corners, an outline drawn over the edge of the fill and
// a drop shadow, all in canvas units; they fade with the Image's alpha. A hollow shape draws
// only its outline (a frame over other pictures).
struct ShapeStyle {
    float corner_radius = 0.f;
    float outline_width = 0.f;
    glm::vec4 outline_color{0.f};
    glm::vec2 shadow_offset{0.f};  // canvas units, +y is down the screen
    glm::vec4 shadow_color{0.f};
    glm::vec2 offset{0.f};  // where the face is drawn from the rect (a pressed button sinks)
    bool hollow = false;
    // How far a label inside keeps its text from this shape's edges (canvas units, each side).
    glm::vec2 text_padding{0.f};
    // A texture over the fill that tells states apart without colour (colour-safe meters).
    enum class Pattern { None, Stripes, Dots };
    Pattern pattern = Pattern::None;
    bool operator==(const ShapeStyle&) const = default;
    bool IsPlain() const {
        return corner_radius <= 0.f && outline_width <= 0.f && shadow_color.a <= 0.f && pattern == Pattern::None;
    }

    // The fields a style file gives (content/ui/shape_styles.json, button_styles.json); the
    // face's offset and the pattern are set by the widgets.
    template <typename Field>
    static void ForEachField(Field&& field) {
        field("corner_radius", &ShapeStyle::corner_radius, FieldRule().AtLeast(0));
        field("outline_width", &ShapeStyle::outline_width, FieldRule().AtLeast(0));
        field("outline_color", &ShapeStyle::outline_color, FieldRule().Hex());
        field("shadow_offset", &ShapeStyle::shadow_offset);
        field("shadow_color", &ShapeStyle::shadow_color, FieldRule().Hex());
        field("text_padding", &ShapeStyle::text_padding);
        field("hollow", &ShapeStyle::hollow);
    }
};

// A picture (or a plain rect when sprite is empty) filling its RectTransform.
class Image final : public Behaviour<Image>, public Graphic {
  public:
    ShapeStyle shape;    // plain rects only; pictures keep their own outline
    std::string sprite;  // art path below content/art, e.g. "ui/coin.svg"; empty = plain rect
    FillMethod fill_method = FillMethod::None;
    int fill_origin = 0;
    bool fill_clockwise = true;  // radial fills only
    float fill_amount = 1.f;     // 0..1
    bool preserve_aspect = false;

    void SetFillAmount(float amount);
    // The amount actually drawn (clamped; 1 when not filled).
    float EffectiveFill() const;
};

}  // namespace sprout
