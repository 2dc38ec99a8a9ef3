#pragma once
// The whole game booted from its first scene and driven the way a player or tool would, through
// the headless driver's command lines; a fresh data directory per test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "ScratchDataDir.h"
#include "app/GameRegistry.h"
#include "level/LevelScene.h"
#include "platform/driver/HeadlessDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/render/NullRenderer.h"
#include "platform/services/Paths.h"
#include "platform/ui/EventSystem.h"
#include "services/LevelAds.h"

namespace sprout {

class GameDriverHarness : public ::testing::Test {
  protected:
    using Json = HeadlessDriver::Json;
    // The first level's answer buttons; append the answer's index.
    static constexpr const char* kAnswers = "level_0:Canvas/QuestionPanel/Panel/Answers/Answer";

    // `data_dir_prefix` keeps each suite's saves apart.
    explicit GameDriverHarness(std::string data_dir_prefix) : data_dir_prefix_(std::move(data_dir_prefix)) {}

    void SetUp() override {
        Time::Reset();
        scratch_.emplace(data_dir_prefix_);
        data_dir_ = scratch_->str();
        LevelScene::UseContent(nullptr);  // the authored content
        LevelAds::SetBackend(nullptr);
        renderer_.Install(engine_);
        events_ = std::make_unique<EventSystem>(engine_);
        driver_ = std::make_unique<HeadlessDriver>(engine_);
        RegisterGame(engine_, driver_.get());
        BeforeBoot();
        engine_.LoadScene(kFirstScene);
    }
    // Runs after the data directory is set and before the first scene loads (a starting save).
    virtual void BeforeBoot() {}
    void TearDown() override {
        driver_.reset();
        events_.reset();
        engine_.Clear();
        scratch_.reset();
    }

    Json Run(const std::string& line) { return driver_->RunLine(line); }
    std::string Scene() { return Run("scene")["active"].get<std::string>(); }
    // The listed UI element whose path ends with `suffix`, if it is on screen.
    std::optional<Json> Element(const std::string& suffix) {
        const Json ui = Run("ui");
        for (const Json& e : ui["ui"])
            if (e.value("path", "").ends_with(suffix)) return e;
        return std::nullopt;
    }

    std::optional<ScratchDataDir> scratch_;
    Engine engine_;
    NullRenderer renderer_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<HeadlessDriver> driver_;
    std::string data_dir_;
    std::string last_question_;

  private:
    std::string data_dir_prefix_;
};

}  // namespace sprout
