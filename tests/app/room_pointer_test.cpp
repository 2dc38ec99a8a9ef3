// The room turns under the real pointer of the window: SDL mouse drags and finger drags go
// through the window's input and the event system, as in the game's window loop.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/GameRegistry.h"
#include "foundation/SaveData.h"
#include "home/HomeScreenManager.h"
#include "home/RoomTurnView.h"
#include "level/LevelScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/render/SdlInput.h"
#include "platform/render/SdlRenderer.h"
#include "platform/services/Paths.h"
#include "platform/ui/EventSystem.h"
#include "presentation/effects/TouchInteractionWidget.h"
#include "services/LevelAds.h"

namespace sprout {
namespace {

class RoomUnderThePointer : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        data_dir_ =
            (std::filesystem::path(::testing::TempDir()) / ("sprout_pointer_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(data_dir_);
        std::filesystem::create_directories(data_dir_);
        Paths::SetDataDir(data_dir_);
        LevelScene::UseContent(nullptr);
        LevelAds::SetBackend(nullptr);
        std::string error;
        SdlWindowOptions options;
        options.hidden = true;
        ASSERT_TRUE(renderer_.Open(options, error)) << error;
        renderer_.Install(engine_);
        events_ = std::make_unique<EventSystem>(engine_);
        input_ = std::make_unique<SdlInput>(renderer_, *events_);
        RegisterGame(engine_, nullptr);
        // A child of one at home.
        SaveData record;
        record.current_level_index = 1;
        record.privacy_policy_accepted = true;
        const std::string path = data_dir_ + "/start.json";
        std::ofstream(path) << record.ToJsonText();
        ASSERT_TRUE(UseStartingSave(path, &error)) << error;
        engine_.LoadScene(kFirstScene);
        for (int i = 0; i < 600 && !Home(); ++i) Frame();
        ASSERT_NE(Home(), nullptr) << "never reached the home menu";
        engine_.RunFor(1.0);
    }
    void TearDown() override {
        input_.reset();
        events_.reset();
        engine_.Clear();
        TouchInteractionWidget::touch_source = nullptr;
        Paths::SetDataDir("");
        std::filesystem::remove_all(data_dir_);
    }

    // One turn of the window loop: SDL's queue, then a frame.
    void Frame() {
        input_->Poll();
        engine_.RunFrames(1);
    }
    HomeScreenManager* Home() {
        Object* o = engine_.FindObject("baby_room:HomeSystems");
        auto* home = o ? o->GetComponent<HomeScreenManager>() : nullptr;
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
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
        }
        SDL_PushEvent(&e);
        Frame();
    }
    void Finger(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 7;
        e.tfinger.x = static_cast<float>(x) / 540.f;
        e.tfinger.y = static_cast<float>(y) / 960.f;
        SDL_PushEvent(&e);
        Frame();
    }

    Engine engine_;
    SdlRenderer renderer_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<SdlInput> input_;
    std::string data_dir_;
};

TEST_F(RoomUnderThePointer, AMouseDragAndAFingerDragTurnTheRoom) {
    const float start = RoomSlide();
    Mouse(SDL_MOUSEBUTTONDOWN, kX, kY);
    for (int i = 1; i <= 5; ++i) Mouse(SDL_MOUSEMOTION, kX + 8 * i, kY);
    Mouse(SDL_MOUSEBUTTONUP, kX + 40, kY);
    engine_.RunFor(1.0);
    const float dragged = RoomSlide();
    EXPECT_GT(dragged, start) << "dragging right slides the room right";

    Finger(SDL_FINGERDOWN, kX, kY);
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
