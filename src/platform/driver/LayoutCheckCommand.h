#pragma once
#include "platform/driver/HeadlessDriver.h"

namespace sprout {

class Engine;

// `layout_check`: the problems LayoutCheck finds on the current screen,
// {"ok":true,"problems":[{kind, path, other, detail}, ...], "kept_in_view":[...]}.
void RegisterLayoutCheckCommand(HeadlessDriver& driver);
// Its answer's fields, for the screen as it is now.
HeadlessDriver::Json LayoutCheckFields(Engine& engine);

}  // namespace sprout
