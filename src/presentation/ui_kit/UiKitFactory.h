#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Animator.h"
#include "platform/engine/Object.h"
#include "presentation/ui_kit/GenericButton.h"
#include "presentation/ui_kit/GenericWindowWidget.h"
#include "presentation/ui_kit/LoadingScreenWidget.h"

namespace sprout {

class Canvas;
class Image;
class RectTransform;
class SpriteRenderer;

// Builds the standard object trees of the UI kit, so every scene makes its buttons, windows
// and curtain the same way. Styles and animator controllers are content (content/ui/).
//
//   button:  <name> [RectTransform, Image (background), GenericButton]
//              Holder [RectTransform]
//                Text [Label]    Icon [Image, hidden]
//   window:  <name> [RectTransform (full screen), Image (backdrop), Animator, GenericWindowWidget,
//                    UiAnimationView]   -- made hidden, as windows are authored
//              Panel [RectTransform, Image]
//                Title [Label]   Body [Label]   CloseButton (a button; closes the window)
//   curtain: <name> [RectTransform (full screen), Image, Animator, LoadingScreenWidget,
//                    UiAnimationView]
//              Text [Label]
namespace UiKitFactory {

// Back-action priorities (GenericButton::MakeBackAction): the highest one a tap can reach wins.
inline constexpr int kBackHomeMenu = 0;  // the home screen's options button
inline constexpr int kBackShop = 1;      // the shop's close button
inline constexpr int kBackWindow = 2;    // a window's close button

// Style names in content/ui/button_styles.json.
inline constexpr const char* kButtonStyle = "green";
inline constexpr const char* kPremiumButtonStyle = "premium";
inline constexpr const char* kQuietButtonStyle = "quiet";
// White and outlined: the way out of an offer, next to its positive main action.
inline constexpr const char* kSecondaryButtonStyle = "secondary";

// A named controller from content/ui/<name>.json, read once and shared; null with a log line
// naming the file when it is missing or broken.
// `error`, when given, receives the reason it could not be read (file, path, reason).
std::shared_ptr<const AnimatorController> LoadController(std::string_view name, std::string* error = nullptr);
void ClearCaches();

// The object's RectTransform, added when it has none yet.
RectTransform* RectOf(Object* o);
// A new UI object under `parent`, placed by anchor, position and size.
Object* UiObject(std::string name, Object* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size);
// An Image on `o`; a picture keeps its aspect, a plain colour fills the rect.
Image* AddImage(Object* o, std::string sprite, glm::vec4 color, bool raycast = false);
// An object made hidden before anything is added, so its components wake only when shown.
Object* Dormant(std::string name, Object* parent);
// A world sprite on `o`.
SpriteRenderer* AddSprite(Object* o, const std::string& art, glm::vec2 size, glm::vec2 pivot, int order);

// A canvas root object at the top of the scene being built.
Object* MakeCanvas(std::string name, int sort_order, Object* parent = nullptr);

Label* MakeLabel(Object* parent, std::string name, std::string text, float font_size, glm::vec4 color);

struct ButtonSpec {
    std::string name = "Button";
    std::string caption;
    std::string style = kButtonStyle;
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 position{0.f, 0.f};
    glm::vec2 size{520.f, 150.f};
    float font_size = 56.f;
    std::function<void()> action;  // the only listener; may be empty
    bool enabled = true;
};

// Lays out an existing button component's tree under its object (used by MakeButton).
void BuildButtonTree(GenericButton* button, const ButtonSpec& spec);

// A button of type T (GenericButton or a derived button) under `parent`.
template <typename T = GenericButton>
T* MakeButton(Object* parent, const ButtonSpec& spec) {
    Object* o = Object::Create(spec.name, parent);
    T* button = o->AddComponent<T>();
    BuildButtonTree(button, spec);
    return button;
}

struct WindowSpec {
    std::string name = "Window";
    std::string title;
    std::string body;
    glm::vec2 panel_size{920.f, 900.f};
    bool with_close_button = true;
    std::string close_caption;  // empty: the translated "OK"
    std::string close_style = kButtonStyle;
    bool disable_on_close = true;
};

// A hidden window under `parent`; open it with Setup. Null (logged) when its animator
// controller cannot be read.
GenericWindowWidget* MakeWindow(Object* parent, const WindowSpec& spec);
// The panel of a window made here, for adding more controls.
Object* WindowPanel(GenericWindowWidget* window);

// The curtain under `parent`, in its entry clip (it withdraws by itself). Null (logged) when
// its animator controller cannot be read.
LoadingScreenWidget* MakeCurtain(Object* parent, std::string name = "LoadingScreen");

}  // namespace UiKitFactory
}  // namespace sprout
