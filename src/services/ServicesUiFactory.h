#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "platform/engine/Object.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "presentation/ui_kit/GenericButton.h"

namespace sprout {

// The controls the consent pages, the options menu and the debug panel share, built the same
// way as the UI kit's: switches with a caption, one-line input fields, plain text blocks and
// buttons that stay usable (these screens move between pages and come back to them).
namespace ServicesUiFactory {

inline constexpr glm::vec4 kPlum{0x4a / 255.f, 0x3b / 255.f, 0x52 / 255.f, 1.f};
inline constexpr glm::vec4 kCream{0xff / 255.f, 0xf4 / 255.f, 0xe6 / 255.f, 1.f};
inline constexpr glm::vec4 kMint{0x7c / 255.f, 0xc6 / 255.f, 0xa8 / 255.f, 1.f};
inline constexpr glm::vec4 kPanel{1.f, 1.f, 1.f, 0.95f};

// A rect placed at `position` (from a point anchor) with `size`.
Object* MakePanel(Object* parent, std::string name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                  glm::vec4 color);
// A label placed like MakePanel.
Label* MakeText(Object* parent, std::string name, std::string text, glm::vec2 anchor, glm::vec2 position,
                glm::vec2 size, float font_size);
// "<name>" [RectTransform, Image, Toggle]   Check [Image]   Caption [Label] to its right.
Toggle* MakeToggle(Object* parent, std::string name, std::string caption, glm::vec2 anchor, glm::vec2 position,
                   std::function<void(bool)> on_change);
// "<name>" [RectTransform, Image, InputField]   Text [Label]   Placeholder [Label]
InputField* MakeInput(Object* parent, std::string name, std::string placeholder, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 size);
// A UI kit button that re-enables itself after each click.
GenericButton* MakeButton(Object* parent, std::string name, std::string caption, glm::vec2 anchor, glm::vec2 position,
                          glm::vec2 size, std::function<void()> action, const char* style = nullptr);

}  // namespace ServicesUiFactory
}  // namespace sprout
