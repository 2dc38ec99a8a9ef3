/*
 * Opens the options menu over fully booted services and checks its hidden debug entry, the consent
 * button and the vibration switch. The fixture boots the ads first and builds the menu on a canvas
 * of its own; each test sets the state it needs, calls SetUp on the menu to show it, and then
 * looks at the widgets or the save file.
 */
#include <gtest/gtest.h>

#include "platform/services/AnalyticsOutbox.h"
#include "services/OptionsMenuWidget.h"
#include "services/ads_test_support.h"

namespace sprout::testing {
namespace {

class Options : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        Boot();
        ASSERT_TRUE(BootedAndLoaded());
        // Lets the boot's routing into a scene finish before the menu's canvas is created.
        engine.RunFrames(30);
        Object* canvas = UiKitFactory::MakeCanvas("HomeCanvas", 10);
        menu = OptionsMenuWidget::Create(canvas);
        ASSERT_NE(menu, nullptr);
    }
    OptionsMenuWidget* menu = nullptr;
};

TEST_F(Options, TenthTapOpensTheDebugPanelAndTheCountSurvivesClosing) {
    menu->SetUp();
    engine.RunFrames(20);
    for (int i = 0; i < 9; ++i) menu->OpenMediationDebugger();
    EXPECT_FALSE(debug->gameObject()->activeSelf());
    menu->CloseMenu();
    engine.RunFrames(20);
    menu->SetUp();
    menu->OpenMediationDebugger();  // the tenth, over two openings
    EXPECT_TRUE(debug->gameObject()->activeSelf());
    // The tenth tap also sets the count back to zero, so the next opening takes ten more taps;
    // nine are not enough.
    EXPECT_EQ(menu->click_count, 0);

    debug->ClosePanel();
    for (int i = 0; i < 9; ++i) menu->OpenMediationDebugger();
    EXPECT_FALSE(debug->gameObject()->activeSelf());
    menu->OpenMediationDebugger();
    EXPECT_TRUE(debug->gameObject()->activeSelf()) << "the twentieth tap opens it again";
}

// Without the choices button no empty band is left where it was: the last button keeps the same
// gap to the player's ID below it either way.
TEST_F(Options, ConsentButtonOnlyForPlayersUnderConsentRules) {
    std::vector<float> gaps;
    for (bool gdpr_country : {false, true}) {
        // Written before SetUp, which is where the menu decides whether the button shows.
        ads->IS_GDPR_COUNTRY = gdpr_country;
        menu->SetUp();
        engine.RunFrames(30);
        EXPECT_EQ(menu->GDPRButton->gameObject()->activeSelf(), gdpr_country);
        const Rect policy = menu->privacy_policy_button->GetComponent<RectTransform>()->WorldRect();
        const Object* caption = menu->gameObject()->Find("Panel/UserIdCaption");
        ASSERT_NE(caption, nullptr);
        const Rect id = caption->GetComponent<RectTransform>()->WorldRect();
        // With y pointing up, this is the button's lower edge minus the caption's upper edge; a
        // positive gap means the button sits above the ID.
        gaps.push_back(policy.y - (id.y + id.height));
    }
    EXPECT_GT(gaps[0], 0.f);
    EXPECT_NEAR(gaps[0], gaps[1], 1.f) << "the gap above the player's ID with and without the choices row";
}

TEST_F(Options, VibrationSwitchIsSavedAtOnceAndTheUserIdIsShown) {
    Record().haptics_enabled = true;
    menu->SetUp();
    EXPECT_TRUE(menu->haptics_toggle->is_on);
    EXPECT_EQ(menu->deltaDNAText->text, ProductAnalytics::Current().UserId());
    EXPECT_FALSE(menu->deltaDNAText->text.empty());

    menu->haptics_toggle->SetIsOn(false);
    // No frame runs between the switch and this read, so the file must have been written within
    // SetIsOn itself.
    auto json = SaveDataManager::ReadFileJson(nullptr);
    ASSERT_TRUE(json);
    EXPECT_FALSE((*json)["haptics_enabled"].get<bool>());
    menu->haptics_toggle->SetIsOn(true);
    EXPECT_TRUE((*SaveDataManager::ReadFileJson(nullptr))["haptics_enabled"].get<bool>());
}

}  // namespace
}  // namespace sprout::testing
