#pragma once
// A fresh, empty scratch directory for one test: named after the running test, the process and
// a count, so that no two tests (or two harnesses in one test) ever share one. By default it is
// the game's data directory while it lives. It is removed, and the data directory reset, when it
// goes (or at Remove()).
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/services/Paths.h"

namespace sprout {

class ScratchDataDir {
  public:
    enum class Use { AsDataDir, Plain };

    explicit ScratchDataDir(std::string_view prefix, Use use = Use::AsDataDir) : use_(use) {
        static std::atomic<int> count{0};
        std::string name(prefix);
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            name += std::string(info->test_suite_name()) + "_" + info->name() + "_";
        name += std::to_string(::getpid()) + "_" + std::to_string(count++);
        for (char& c : name)
            if (c == '/' || c == '\\') c = '_';  // parameterised test names
        path_ = std::filesystem::path(::testing::TempDir()) / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        if (use_ == Use::AsDataDir) Paths::SetDataDir(path_.string());
    }
    ~ScratchDataDir() { Remove(); }
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;

    void Remove() {
        if (removed_) return;
        removed_ = true;
        if (use_ == Use::AsDataDir) Paths::SetDataDir("");
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

  private:
    std::filesystem::path path_;
    Use use_;
    bool removed_ = false;
};

}  // namespace sprout
