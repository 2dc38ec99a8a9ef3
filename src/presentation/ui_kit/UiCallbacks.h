#pragma once
#include <cstdint>
#include <functional>

namespace sprout {

// The owner's callbacks of the UI kit. Windows report 1 when opened and 0 when closed; the
// curtain reports true when it covers the screen and false when it has withdrawn.
using IndexCallback = std::function<void(int32_t)>;
using ActivationCallback = std::function<void(bool)>;

}  // namespace sprout
