/*
 * Works the debug panel on a fully booted global object: password gate, age and coin editors,
 * status text, and the banner and attribution switches. SetUp installs a known password, boots,
 * waits for the ads and only then shows the panel. Tests that need the tools call Unlock first. A
 * successful edit is checked in the live record, in the save file and by the home scene loading
 * again. Rejections appear in the shared error window, which has to be closed before a later check
 * can expect an empty title.
 */
#include <gtest/gtest.h>

#include "foundation/GlobalVariables.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "services/AdjustManager.h"
#include "services/ads_test_support.h"

namespace sprout::testing {
namespace {

class DebugPanel : public AdsTest {
  protected:
    void SetUp() override {
        // Has to come first: the base SetUp loads the settings from file and would overwrite the
        // password set below.
        AdsTest::SetUp();
        Settings s = Settings::Current();
        s.debug_password_salt = "test-salt";
        // The settings hold a salted hash, not the password. It is made with the production
        // helper, so the test carries no digest of its own.
        s.debug_password_sha256 = Settings::HashDebugPassword("test-salt", "sprouts");
        Settings::Set(s);
        Boot();
        // The status and banner tests rely on the ad system being up, so a boot that stalls stops
        // here.
        ASSERT_TRUE(BootedAndLoaded());
        engine.RunFrames(30);
        debug->gameObject()->SetActive(true);
        engine.RunFrames(1);
    }
    void TearDown() override {
        // Settings are shared by the whole process, so the test password is replaced by the file's
        // values.
        ASSERT_TRUE(Settings::LoadFrom(Settings::DefaultPath()));
        AdsTest::TearDown();
    }
    void Unlock() {
        debug->password_input->SetText("sprouts");
        debug->SubmitPassword();
        ASSERT_TRUE(debug->main_panel->activeSelf());
    }
    void CloseMessage() {
        error_window->CloseWindow();
        // Closing takes some frames, and ErrorTitle reports the old title until the window is
        // inactive.
        engine.RunFrames(30);
    }
};

TEST_F(DebugPanel, PasswordInAnyCaseOpensTheTools) {
    debug->password_input->SetText("wrong");
    debug->SubmitPassword();
    engine.RunFrames(1);
    EXPECT_EQ(ErrorTitle(), "Incorrect Password!");
    EXPECT_EQ(ErrorBody(), "Please Try Again!");
    EXPECT_TRUE(debug->password_panel->activeSelf());
    EXPECT_FALSE(debug->main_panel->activeSelf());
    CloseMessage();

    // The hash was made from "sprouts", so this spelling is accepted only if case is folded before
    // hashing.
    debug->password_input->SetText("SprOUTS");
    debug->SubmitPassword();
    EXPECT_FALSE(debug->password_panel->activeSelf());
    EXPECT_TRUE(debug->main_panel->activeSelf());
    EXPECT_EQ(ErrorTitle(), "");
    EXPECT_FALSE(Log::Contains("sprouts")) << "the password is never logged";
}

TEST_F(DebugPanel, ThePasswordFieldIsMaskedWithACaretSelectsByClickAndEnterSubmits) {
    EventSystem events(engine);
    InputField* field = debug->password_input.get();
    Label* shown = field->text_label.get();
    ASSERT_EQ(events.TapAt(field->gameObject()), "");
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(shown->text, "|") << "a caret where the typing goes";
    EXPECT_FALSE(field->placeholder->activeSelf());
    // Typed one character at a time, as a keyboard would deliver it.
    for (char c : std::string("Sprout")) EXPECT_TRUE(field->Type(std::string(1, c)));
    EXPECT_EQ(shown->text, "\u2022\u2022\u2022\u2022\u2022\u2022|") << "one dot a letter";
    EXPECT_EQ(shown->text.find("Sprout"), std::string::npos);

    // A click on the focused field selects the whole text; typing replaces it.
    ASSERT_EQ(events.TapAt(field->gameObject()), "");
    EXPECT_TRUE(field->AllSelected());
    EXPECT_TRUE(field->Type("x"));
    // The single letter has replaced all six typed before, because the second click had selected
    // them.
    EXPECT_EQ(field->text, "x");
    EXPECT_TRUE(events.PressKey(EventSystem::Key::Backspace));
    EXPECT_EQ(field->text, "");
    for (char c : std::string("SPROUTS")) field->Type(std::string(1, c));
    // The key goes through the event system to the focused field and has the same effect as
    // calling SubmitPassword.
    EXPECT_TRUE(events.PressKey(EventSystem::Key::Enter)) << "Enter submits";
    EXPECT_FALSE(debug->password_panel->activeSelf());
    EXPECT_TRUE(debug->main_panel->activeSelf());
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(DebugPanel, AgeEditorAcceptsZeroToEighteen) {
    Unlock();
    struct Case {
        const char* typed;
        const char* message;  // nullptr: accepted, or ignored when `changes` is false
        bool changes;
        int age;
    };
    // Both limits are inclusive, so 18 is stored and 19 is refused with a message. Text that is
    // not a number is ignored silently, and so is 99999999999, which does not fit a 32-bit int.
    // Spaces around a number do not matter: " 4 " gives 4.
    const Case cases[] = {
        {"19", "Max age allowed is 18", false, 0},
        {"-1", "Min age allowed is 0", false, 0},
        {"seven", nullptr, false, 0},
        {"99999999999", nullptr, false, 0},
        {"18", nullptr, true, 18},
        {" 4 ", nullptr, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Accepted cases add to the counter, so each case compares with the count at its own
        // start.
        int homes = home_loads;
        debug->OpenChildsAgePanel();
        // The editor opens with the stored value, so the " 4 " case starts out showing the 18
        // saved before it.
        EXPECT_EQ(debug->child_age_input->text, std::to_string(Record().current_level_index));
        debug->child_age_input->SetText(c.typed);
        debug->SaveChildsAge();
        engine.RunFrames(2);
        // Compares two truths: whether the expected error is showing and whether one is expected.
        // For "19" both are true. For "seven" the window is closed, the title is empty and both
        // are false.
        EXPECT_EQ(ErrorBody() == (c.message ? c.message : "") && ErrorTitle() == "ERROR!", c.message != nullptr);
        if (c.message) CloseMessage();
        if (c.changes) {
            EXPECT_EQ(Record().current_level_index, c.age);
            EXPECT_EQ((*SaveDataManager::ReadFileJson(nullptr))["current_level_index"].get<int>(), c.age);
            EXPECT_FALSE(debug->child_age_panel->activeSelf());
            EXPECT_EQ(home_loads, homes + 1);
        } else {
            EXPECT_EQ(home_loads, homes);
            // Refused and ignored input both leave the editor open for another try.
            EXPECT_TRUE(debug->child_age_panel->activeSelf());
        }
    }
}

TEST_F(DebugPanel, CoinEditorRejectsNegativeCounts) {
    Unlock();
    int heard = 0;
    // Counts change notifications, to show that refused input raises none.
    Record().COIN_COUNT_CHANGED.Add([&] { ++heard; });
    debug->OpenMoneyPanel();
    EXPECT_EQ(debug->money_input->text, "100");
    debug->money_input->SetText("-1");
    debug->SaveMoney();
    engine.RunFrames(2);
    EXPECT_EQ(ErrorTitle(), "ERROR!");
    EXPECT_EQ(ErrorBody(), "Possitive Values Only!");
    EXPECT_EQ(Record().coin_count, 100);
    CloseMessage();
    debug->money_input->SetText("lots");
    debug->SaveMoney();
    EXPECT_EQ(ErrorTitle(), "");
    // Neither the negative count nor the text has sent the player back to the home scene.
    EXPECT_EQ(home_loads, 0);

    // Zero is the lowest count accepted. It gives one notification, one write to the file and one
    // home load.
    debug->money_input->SetText("0");
    debug->SaveMoney();
    engine.RunFrames(2);
    EXPECT_EQ(Record().coin_count, 0);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ((*SaveDataManager::ReadFileJson(nullptr))["coin_count"].get<int>(), 0);
    EXPECT_EQ(home_loads, 1);
}

TEST_F(DebugPanel, StatusTextIsRebuiltEveryFrame) {
    Unlock();
    engine.RunFrames(1);
    const std::string& shown = debug->remote_settings_display->text;
    // Searching backwards from position 0 can match only at the start, so this tests the opening
    // lines.
    EXPECT_EQ(shown.rfind("interstitial_timer : 30<br>min_level_interstitial : 1<br>", 0), 0u) << shown;
    EXPECT_NE(shown.find("ad_banner : 1<br>ab_experiment_name : <br>"), std::string::npos);
    EXPECT_NE(
        shown.find("<size=50%><color=green>system_start_time : " + gsm->system_start_time + "</color></size><br>"),
        std::string::npos);
    EXPECT_NE(shown.find("WasBannerAdCreated() :True<br>MAXABTestingSetUp :True<br>AdjustProductionMode :"),
              std::string::npos);
    // The value is changed directly, with no notice to the panel, so the new text can only come
    // from the rebuild in the next frame.
    variables->ad_inter = 0;
    engine.RunFrames(1);
    EXPECT_NE(debug->remote_settings_display->text.find("ad_inter : 0<br>"), std::string::npos);
}

TEST_F(DebugPanel, BannerAndAttributionSwitches) {
    Unlock();
    debug->ForceHideBanner();
    EXPECT_FALSE(network_->Banner().visible);
    debug->ForceShowBanner();
    EXPECT_TRUE(network_->Banner().visible);

    const bool mode_before = AdjustManager::is_in_production_mode;
    EXPECT_TRUE(debug->adjust_production_mode->is_on) << "no stored value reads as production";
    debug->adjust_production_mode->SetIsOn(false);
    engine.RunFrames(1);
    // The fallback passed here is 1, so reading 0 proves that the switch stored a value.
    EXPECT_EQ(PreferenceStore::GetInt(GlobalVariables::adjust_production_mode_save_string, 1), 0);
    EXPECT_EQ(ErrorTitle(), "WARNING!");
    EXPECT_EQ(AdjustManager::is_in_production_mode, mode_before) << "only the next start changes it";
}

}  // namespace
}  // namespace sprout::testing
