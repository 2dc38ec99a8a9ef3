#pragma once
#include <functional>

#include "platform/services/Json.h"

namespace sprout {

class Engine;
class Object;

// The visible UI of every loaded scene as a JSON array, in draw order: one entry per element
// (object with a RectTransform, or a canvas) that is active under an active canvas. Keys:
// path ("scene:root/child"), name, rect [x, y, w, h] and, when the element has them enabled,
// text (label, tags removed), sprite, fill (filled images), interactable (button),
// is_on (toggle), input (input field text) and focused; covered_by (the element a tap at a
// pointer-taking element's centre would hit instead) and animating (moved by its own or a
// parent's animation that has not ended).
Json DescribeUi(const Engine& engine);
// One element's entry, as DescribeUi lists it (whether or not it is on screen).
Json DescribeElement(const Object& element);

// Lets the game add keys of its own widgets to an element's entry.
using UiDescriber = std::function<void(const Object& element, Json& entry)>;
void AddUiDescriber(UiDescriber describer);
void ClearUiDescribers();

}  // namespace sprout
