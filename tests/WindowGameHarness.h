#pragma once
// The whole game in a hidden SDL window (offscreen under the test command), booted from a
// starting save the way the game's window loop runs it; a fresh data directory per test.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "ScratchDataDir.h"
#include "app/GameRegistry.h"
#include "foundation/SaveData.h"
#include "level/LevelScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/render/SdlRenderer.h"
#include "platform/ui/EventSystem.h"
#include "services/LevelAds.h"

namespace sprout {

class WindowGameHarness : public ::testing::Test {
  protected:
    explicit WindowGameHarness(std::string data_dir_prefix) : data_dir_prefix_(std::move(data_dir_prefix)) {}

    // Opens the window and loads the first scene with `record` as the save.
    void Boot(const SaveData& record) {
        Time::Reset();
        scratch_.emplace(data_dir_prefix_);
        data_dir_ = scratch_->str();
        LevelScene::UseContent(nullptr);
        LevelAds::SetBackend(nullptr);
        std::string error;
        SdlWindowOptions options;
        options.hidden = true;
        ASSERT_TRUE(renderer_.Open(options, error)) << error;
        renderer_.Install(engine_);
        events_ = std::make_unique<EventSystem>(engine_);
        AfterOpen();
        RegisterGame(engine_, nullptr);
        const std::string path = data_dir_ + "/start.json";
        std::ofstream(path) << record.ToJsonText();
        ASSERT_TRUE(UseStartingSave(path, &error)) << error;
        engine_.LoadScene(kFirstScene);
    }
    // Runs once the window is open, before the game is registered (the window's input).
    virtual void AfterOpen() {}
    void TearDown() override {
        BeforeClose();
        events_.reset();
        engine_.Clear();
        scratch_.reset();
    }
    virtual void BeforeClose() {}

    std::optional<ScratchDataDir> scratch_;
    Engine engine_;
    SdlRenderer renderer_;
    std::unique_ptr<EventSystem> events_;
    std::string data_dir_;

  private:
    std::string data_dir_prefix_;
};

}  // namespace sprout
