/*
 * Turns the layout check's findings for the current screen into JSON and registers a driver
 * command that answers with it; SessionRecorder calls the same function for its closing lines.
 */
#include "platform/driver/LayoutCheckCommand.h"

#include "platform/render/LayoutCheck.h"

namespace sprout {

HeadlessDriver::Json LayoutCheckFields(Engine& engine) {
    // Made an array up front, so a screen without problems answers [] and not null.
    HeadlessDriver::Json problems = HeadlessDriver::Json::array();
    for (const LayoutProblem& p : LayoutCheck::Run(engine))
        problems.push_back({{"kind", p.kind}, {"path", p.path}, {"other", p.other}, {"detail", p.detail}});
    HeadlessDriver::Json regions = HeadlessDriver::Json::array();
    // Each rect becomes four numbers: x, y, width, height.
    for (const KeptInView& k : LayoutCheck::Regions())
        regions.push_back({{"name", k.name}, {"rect", {k.rect.x, k.rect.y, k.rect.width, k.rect.height}}});
    return {{"problems", problems}, {"kept_in_view", regions}};
}

void RegisterLayoutCheckCommand(HeadlessDriver& driver) {
    driver.AddCommands({{"layout_check", "", "what covers a character, overlaps, overflows or leaves the canvas now",
                         [](HeadlessDriver& driver, const HeadlessDriver::Args&, std::string&) {
                             return LayoutCheckFields(driver.engine());
                         }}});
}

}  // namespace sprout
