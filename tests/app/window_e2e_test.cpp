// The real game window on a virtual X display, clicked with xdotool as a player would: from the
// boot through every question of the first level to the birthday window. Where to click is
// learnt from a headless run of the same build (the same layout), so the test follows the
// content. Screenshots land in <build>/window_e2e/. Skipped when xvfb-run or xdotool is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "LevelZeroPlan.h"
#include "XvfbGameWindow.h"

namespace sprout {
namespace {

class WindowEndToEnd : public LevelZeroPlayer {
  protected:
    WindowEndToEnd() : LevelZeroPlayer("sprout_window_e2e_") {}
};

TEST_F(WindowEndToEnd, ClickedFromTheBootThroughEveryAnswerToTheBirthdayWindow) {
    if (!XvfbGameWindow::Available())
        GTEST_SKIP() << "xvfb-run or xdotool is missing: the window end-to-end test is skipped "
                        "(scripts/install-deps.sh installs both)";
    const Plan plan = Learn();
    ASSERT_FALSE(plan.questions.empty()) << "the headless run never saw a question";
    for (const Question& q : plan.questions) ASSERT_GT(q.child.width, 0.f) << "no child beside a question";

    XvfbGameWindow window(
        std::filesystem::path(::testing::TempDir()) / ("sprout_window_e2e_run_" + std::to_string(::getpid())),
        std::filesystem::path(SPROUT_BINARY_DIR) / "window_e2e");
    ASSERT_NO_FATAL_FAILURE(window.Start(""));
    PlayOnScreen(
        plan, [&](const std::string& name) { return window.Screenshot(name); }, [&](Point p) { window.Click(p); },
        [&](const std::string& name, const std::function<bool(const level_zero::Shot&)>& pred, int seconds) {
            return window.WaitFor(name, pred, seconds);
        });
}

}  // namespace
}  // namespace sprout
