/*
 * Loads settings from the default file, from small JSON files in a scratch folder and from
 * environment variables, then reads the outcome through Settings::Current(). The current settings,
 * the log and the environment are shared by the whole process, so the fixture clears the log
 * before a test and puts the environment and default settings back after it. A test first loads a
 * file and then checks values, log lines or the debug password against what that load left behind.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "ScratchDataDir.h"
#include "foundation/Settings.h"
#include "platform/engine/Log.h"
#include "platform/services/FileIO.h"

namespace sprout {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        // Starts with an empty log, so the searches below see only lines written during this test.
        Log::Clear();
    }
    void TearDown() override {
        // A variable set by a new test must be added to this list, or it leaks into the tests that
        // run later in the same process.
        for (const char* name : {"SPROUT_SAVE_KEY", "SPROUT_SAVE_IV", "SPROUT_STORE_PAGE_URL", "SPROUT_ADS"})
            ::unsetenv(name);
        // Must follow the unsetting: a load reads the environment, so reloading earlier would
        // carry this test's overrides into the restored defaults.
        Settings::LoadFrom(Settings::DefaultPath());
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(WriteWholeFile(path, text));
        return path;
    }

    ScratchDataDir scratch_{"sprout_settings_", ScratchDataDir::Use::Plain};
    // Refers to the path held by scratch_, so it must stay declared after it; members are
    // initialised in declaration order.
    const fs::path& dir_ = scratch_.path();
};

TEST_F(SettingsTest, RepositoryFileWorksOutOfTheBox) {
    ASSERT_TRUE(Settings::LoadFrom(Settings::DefaultPath()));
    const Settings& s = Settings::Current();
    // Only lengths are checked from here on, so a value may be replaced by another of the same
    // length.
    EXPECT_EQ(s.save_key.size(), 32u);
    EXPECT_EQ(s.save_iv.size(), 16u);
    EXPECT_EQ(s.debug_password_sha256.size(), 64u);
    EXPECT_EQ(s.ad_sdk_key.size(), 86u);
    EXPECT_EQ(s.attribution_app_token.size(), 12u);
    for (const auto* unit :
         {&s.android_interstitial_ad_unit_id, &s.android_rewarded_ad_unit_id, &s.android_banner_ad_unit_id,
          &s.ios_interstitial_ad_unit_id, &s.ios_rewarded_ad_unit_id, &s.ios_banner_ad_unit_id})
        EXPECT_EQ(unit->size(), 16u);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(s.privacy_policy_url.rfind("https://", 0), 0u);
    EXPECT_TRUE(s.ads.is_object());
    // Relative paths are taken from the settings file's folder.
    EXPECT_EQ(fs::path(s.remote_variables_path),
              fs::path(Settings::DefaultPath()).parent_path() / "remote_variables.json");
    // Nothing secret reaches the log.
    for (const auto& line : Log::Pending()) {
        EXPECT_EQ(line.text.find(s.save_key), std::string::npos);
        EXPECT_EQ(line.text.find(s.save_iv), std::string::npos);
    }
}

TEST_F(SettingsTest, EnvironmentOverridesEachKey) {
    const std::string path = Write("s.json", R"({"save_key": "0123456789abcdef0123456789abcdef",
        "save_iv": "1111111111111111", "store_page_url": "https://file.example/store", "ads": {"load_delay": 1}})");
    ::setenv("SPROUT_SAVE_IV", "2222222222222222", 1);
    ::setenv("SPROUT_STORE_PAGE_URL", "https://env.example/store", 1);
    ::setenv("SPROUT_ADS", R"({"load_delay": 2})", 1);
    ASSERT_TRUE(Settings::LoadFrom(path));
    const Settings& s = Settings::Current();
    // No variable is set for this key yet, so the file's value stands beside the overridden ones.
    EXPECT_EQ(s.save_key, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(s.save_iv, "2222222222222222");
    EXPECT_EQ(s.store_page_url, "https://env.example/store");
    // The variable holds JSON text and replaces the file's object, so load_delay reads as the
    // number 2 instead of 1.
    EXPECT_EQ(s.ads["load_delay"], 2);
    EXPECT_EQ(s.source_path, path);

    // A required key may come from the environment alone.
    const std::string without_key = Write("nokey.json", R"({"save_iv": "1111111111111111"})");
    ::setenv("SPROUT_SAVE_KEY", "ffffffffffffffffffffffffffffffff", 1);
    ASSERT_TRUE(Settings::LoadFrom(without_key));
    EXPECT_EQ(Settings::Current().save_key, "ffffffffffffffffffffffffffffffff");
}

TEST_F(SettingsTest, BadValuesAreRefusedWithoutShowingThem) {
    ASSERT_TRUE(Settings::LoadFrom(Settings::DefaultPath()));
    // A copy, not a reference, so that the comparisons below have the value from before the failed
    // loads.
    const std::string good_key = Settings::Current().save_key;
    struct Case {
        const char* text;
        const char* problem;
    };
    // Each entry breaks one rule and keeps its other values valid, so the expected message has one
    // cause. For example, "12345678abcdefgh" has the right 16 characters and fails only for its
    // letters.
    const Case cases[] = {
        {R"({"save_key": "secret-but-too-short", "save_iv": "1111111111111111"})",
         "save_key: must be exactly 32 characters (has 20)"},
        {R"({"save_key": "0123456789abcdef0123456789abcdef", "save_iv": "12345678abcdefgh"})",
         "save_iv: must be decimal digits only"},
        {R"({"save_key": "0123456789abcdef0123456789abcdef"})", "save_iv: missing"},
        {R"({"save_key": "0123456789abcdef0123456789abcdef", "save_iv": "1111111111111111", "debug_password_sha256": "abc"})",
         "debug_password_sha256: must be 64 hex digits"},
        {R"({"save_key": 5, "save_iv": "1111111111111111"})", "save_key: must be a string"},
        {R"([1])", "must hold one JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this, a message left by an earlier case could satisfy the check for the current
        // one.
        Log::Clear();
        EXPECT_FALSE(Settings::LoadFrom(Write("bad.json", c.text)));
        EXPECT_TRUE(Log::Contains(c.problem));
        EXPECT_FALSE(Log::Contains("secret-but-too-short"));
        EXPECT_EQ(Settings::Current().save_key, good_key);  // the current settings stay
    }
    // A missing file is a failed load too, not a fall back to defaults.
    EXPECT_FALSE(Settings::LoadFrom((dir_ / "absent.json").string()));
}

TEST_F(SettingsTest, DebugPasswordIsCheckedAgainstTheSaltedHash) {
    const std::string hash = Settings::HashDebugPassword("pepper", "opensez");
    EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(hash.size(), 64u);
    // The raw string ends just after an opening quote; the hash and the closing quote with brace
    // complete the JSON.
    const std::string path = Write("p.json", R"({"save_key": "0123456789abcdef0123456789abcdef",
        "save_iv": "1111111111111111", "debug_password_salt": "pepper", "debug_password_sha256": ")" +
                                                 hash + "\"}");
    ASSERT_TRUE(Settings::LoadFrom(path));
    EXPECT_TRUE(Settings::VerifyDebugPassword("opensez"));
    // Near misses: nothing typed, one letter in another case, a trailing space, the salt typed in
    // front, and the last letter missing.
    for (const char* wrong : {"", "opensEz", "opensez ", "pepperopensez", "opense"})
        EXPECT_FALSE(Settings::VerifyDebugPassword(wrong)) << wrong;
    // The salt takes part: the same word under another salt is another digest.
    EXPECT_NE(Settings::HashDebugPassword("salt2", "opensez"), hash);

    // No hash configured: no text opens the panel.
    ASSERT_TRUE(Settings::LoadFrom(
        Write("none.json", R"({"save_key": "0123456789abcdef0123456789abcdef", "save_iv": "1111111111111111"})")));
    EXPECT_FALSE(Settings::VerifyDebugPassword(""));
    EXPECT_FALSE(Settings::VerifyDebugPassword("opensez"));

    // The development password of the repository's settings.
    ASSERT_TRUE(Settings::LoadFrom(Settings::DefaultPath()));
    EXPECT_TRUE(Settings::VerifyDebugPassword("sprouts"));
}

}  // namespace
}  // namespace sprout
