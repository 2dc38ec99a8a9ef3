/*
 * Gives service tests a fixture whose preferences, analytics, attribution and remote variables
 * start fresh each time. SetUp creates the scratch directory first, then reloads the preferences
 * and installs services that keep their files there; TearDown removes the services before the
 * directory. A test can call InstallServices again to act out a restart over the same files.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScratchDataDir.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/AnalyticsOutbox.h"
#include "platform/services/AppEvents.h"
#include "platform/services/Attribution.h"
#include "platform/services/GeneralAnalytics.h"
#include "platform/services/Paths.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/RemoteVariables.h"

namespace sprout::testing {

// A fresh data directory and fresh outside services for each test.
class OutsideServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        Log::SetEcho(false);
        Log::Clear();
        scratch_.emplace("sprout_outside_");
        dir_ = scratch_->path();
        // Comes after the new directory is in place, so that preferences are read from there and
        // not kept from the test before.
        PreferenceStore::Reload();
        InstallServices();
    }
    void TearDown() override {
        AnalyticsOutbox::SetCurrent(nullptr);
        ProductAnalytics::SetCurrent(nullptr);
        AppEvents::SetCurrent(nullptr);
        GeneralAnalytics::SetCurrent(nullptr);
        Attribution::SetCurrent(nullptr);
        RemoteVariables::SetCurrent(nullptr);
        scratch_.reset();
        PreferenceStore::Reload();
    }
    // New service instances over the same data directory, as on the next run of the game.
    void InstallServices() {
        AnalyticsOutbox::SetCurrent(std::make_shared<AnalyticsOutbox>((dir_ / "outbox").string()));
        ProductAnalytics::SetCurrent(std::make_shared<ProductAnalytics>());
        AppEvents::SetCurrent(std::make_shared<AppEvents>());
        GeneralAnalytics::SetCurrent(std::make_shared<GeneralAnalytics>());
        Attribution::SetCurrent(std::make_shared<Attribution>());
        // The test keeps its own pointer to the installed instance, so it can start fetches and
        // count them.
        remote_ = std::make_shared<RemoteVariables>((dir_ / "remote.json").string());
        RemoteVariables::SetCurrent(remote_);
    }
    // Replaces the whole file that remote_ was given. New values reach the game only with a later
    // fetch.
    void WriteRemote(const std::string& text) {
        std::FILE* f = std::fopen((dir_ / "remote.json").c_str(), "wb");
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    // Events of one service as written to its outbox file.
    std::vector<AnalyticsEvent> FileEvents(const std::string& service) {
        return AnalyticsOutbox::Current().ReadFile(service);
    }

    // Optional, so that the directory's life follows SetUp and TearDown rather than the fixture
    // object's.
    std::optional<ScratchDataDir> scratch_;
    std::filesystem::path dir_;
    std::shared_ptr<RemoteVariables> remote_;
    Engine engine;
};

}  // namespace sprout::testing
