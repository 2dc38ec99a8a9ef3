// The room turns under the real pointer of the window: SDL mouse drags and finger drags go
// through the window's input and the event system, as in the game's window loop.
#include <SDL.h>
#include <gtest/gtest.h>

#include "WindowGameHarness.h"
#include "home/HomeScreenManager.h"
#include "home/RoomTurnView.h"
#include "platform/render/SdlInput.h"
#include "presentation/effects/TouchInteractionWidget.h"

namespace sprout {
namespace {

// Pushes SDL events into the queue, lets SdlInput poll them and runs a frame, then compares how
// far the room has slid. SetUp boots a child of one and waits for the home menu, which RoomSlide
// relies on. The input object lives from AfterOpen to BeforeClose, within the life of the window
// it reads.
class RoomUnderThePointer : public WindowGameHarness {
  protected:
    RoomUnderThePointer() : WindowGameHarness("sprout_pointer_") {}
    void SetUp() override {
        // A child of one at home.
        SaveData record;
        record.current_level_index = 1;
        record.privacy_policy_accepted = true;
        Boot(record);
        // A fatal failure inside Boot returns only from Boot, so it is checked here before any
        // frame runs.
        if (HasFatalFailure()) return;
        // Gives up after 600 frames, so a boot that never gets home fails instead of hanging.
        for (int i = 0; i < 600 && !Home(); ++i) Frame();
        ASSERT_NE(Home(), nullptr) << "never reached the home menu";
        engine_.RunFor(1.0);
    }
    void AfterOpen() override { input_ = std::make_unique<SdlInput>(renderer_, *events_); }
    void BeforeClose() override {
        // The input was built on the renderer and the event system, so it goes before they do. The
        // static touch source would outlive it and is cleared as well.
        input_.reset();
        TouchInteractionWidget::touch_source = nullptr;
    }

    // One turn of the window loop: SDL's queue, then a frame.
    void Frame() {
        // Polling comes first so that a pushed event is handled in the very next frame.
        input_->Poll();
        engine_.RunFrames(1);
    }
    HomeScreenManager* Home() {
        Object* o = engine_.FindObject("baby_room:HomeSystems");
        auto* home = o ? o->GetComponent<HomeScreenManager>() : nullptr;
        // The menu counts as reached only once its turning widget is set, because RoomSlide reads
        // through it.
        return home && home->room_rotation_touchInteractionWidget ? home : nullptr;
    }
    float RoomSlide() {
        auto* view = Home()->room_rotation_touchInteractionWidget->GetComponent<RoomTurnView>();
        return view->view->transform.local_position.x;
    }
    // Window pixels: the middle of the room's wall, above the menu.
    static constexpr int kX = 270, kY = 400;

    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            // Marks the left button as held, which makes the motion a drag.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
        }
        // SDL copies the event into its queue, so a local variable is enough.
        SDL_PushEvent(&e);
        Frame();
    }
    void Finger(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // The same id for down, motion and up makes them one finger's gesture.
        e.tfinger.fingerId = 7;
        // SDL gives finger positions as fractions of the window, here 540 by 960: x 270 becomes
        // 0.5.
        e.tfinger.x = static_cast<float>(x) / 540.f;
        e.tfinger.y = static_cast<float>(y) / 960.f;
        SDL_PushEvent(&e);
        Frame();
    }

    std::unique_ptr<SdlInput> input_;
};

TEST_F(RoomUnderThePointer, AMouseDragAndAFingerDragTurnTheRoom) {
    const float start = RoomSlide();
    Mouse(SDL_MOUSEBUTTONDOWN, kX, kY);
    // Five steps of 8 pixels, 40 to the right in all, with a frame after each.
    for (int i = 1; i <= 5; ++i) Mouse(SDL_MOUSEMOTION, kX + 8 * i, kY);
    Mouse(SDL_MOUSEBUTTONUP, kX + 40, kY);
    // A second for the room to come to rest before its position is read.
    engine_.RunFor(1.0);
    const float dragged = RoomSlide();
    EXPECT_GT(dragged, start) << "dragging right slides the room right";

    Finger(SDL_FINGERDOWN, kX, kY);
    // Steps of 16 pixels, 80 to the left in all, compared with where the mouse drag ended and not
    // with the start.
    for (int i = 1; i <= 5; ++i) Finger(SDL_FINGERMOTION, kX - 16 * i, kY);
    Finger(SDL_FINGERUP, kX - 80, kY);
    engine_.RunFor(1.0);
    EXPECT_LT(RoomSlide(), dragged) << "and a finger back to the left";
}

TEST_F(RoomUnderThePointer, AClickWithoutMovingLeavesTheRoomWhereItIs) {
    const float start = RoomSlide();
    Mouse(SDL_MOUSEBUTTONDOWN, kX, kY);
    Mouse(SDL_MOUSEBUTTONUP, kX, kY);
    engine_.RunFor(0.5);
    EXPECT_FLOAT_EQ(RoomSlide(), start);
}

}  // namespace
}  // namespace sprout
