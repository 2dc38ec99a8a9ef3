#pragma once

namespace sprout {

class HeadlessDriver;

// `layout_check`: the problems LayoutCheck finds on the current screen,
// {"ok":true,"problems":[{kind, path, other, detail}, ...]}.
void RegisterLayoutCheckCommand(HeadlessDriver& driver);

}  // namespace sprout
