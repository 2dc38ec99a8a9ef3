/*
 * Plays the consent dialogue through on top of the AdsTest boot and checks what it leaves in the
 * save file, in the ad network's consent flag and on screen. When consent is needed, the boot
 * waits for the dialogue to call back before it goes to level_0, so level_loads shows whether that
 * happened and how often. Settle runs frames so that page changes and the boot's next step are
 * done before they are checked. The last test leaves the boot out and calls the dialogue's SetUp
 * directly to check how its text is put together.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/services/FileIO.h"
#include "platform/services/LocalizationTable.h"
#include "services/OptionsMenuWidget.h"
#include "services/ads_test_support.h"

namespace sprout::testing {
namespace {

class Consent : public AdsTest {
  protected:
    bool PageOpen(int page) {
        // Both conditions count: an active object alone would not show that the dialogue treats
        // this page as its current one.
        return gdpr->pages[page]->gameObject()->activeSelf() && gdpr->active_window == gdpr->pages[page];
    }
    bool ReopenShown() { return gdpr->tap_to_open_gdpr_manager_button->activeSelf(); }
    // The consent fields as written in the save file.
    std::pair<bool, bool> SavedConsent() {
        // Reads the file, not the live record, so only saved answers count: advertising first,
        // then analytics. A missing file reads as two refusals, which no test here expects, so a
        // save that never happened cannot pass.
        auto json = SaveDataManager::ReadFileJson(nullptr);
        if (!json) return {false, false};
        return {(*json)["_MAX_ADVERTISING_CONSENT"].get<bool>(), (*json)["_MAX_ANALYTICS_CONSENT"].get<bool>()};
    }
    // Half a second at the 60 frames per second that RunUntil counts with.
    void Settle() { engine.RunFrames(30); }
};

TEST_F(Consent, FirstStartUnderConsentRulesWaitsOnPageZeroUntilAccepted) {
    Boot(ConsentDialogState::Applies);
    // The dialogue opens only after the network has initialised in later frames, so its appearance
    // is polled for.
    ASSERT_TRUE(RunUntil([&] { return gdpr->gameObject()->activeSelf(); }));
    Settle();
    EXPECT_TRUE(ads->IS_GDPR_COUNTRY);
    EXPECT_TRUE(PageOpen(0));
    // The ad system stays uninitialised while the question is open. Accepting below lets both it
    // and the routing go ahead.
    EXPECT_FALSE(ads->system_init);
    EXPECT_EQ(level_loads, 0);

    gdpr->GDPRAcceptedCompletelyClicked();
    Settle();
    EXPECT_EQ(SavedConsent(), std::make_pair(true, true));
    EXPECT_TRUE(network_->HasUserConsent());
    EXPECT_FALSE(ReopenShown());
    EXPECT_FALSE(gdpr->pages[0]->gameObject()->activeSelf());
    EXPECT_TRUE(ads->system_init);
    EXPECT_EQ(level_loads, 1);
}

TEST_F(Consent, ASwitchOffLeadsToPageThreeThenTheBootContinuesOnlyOnce) {
    Boot(ConsentDialogState::Applies);
    ASSERT_TRUE(RunUntil([&] { return gdpr->gameObject()->activeSelf(); }));
    gdpr->PageSelected(GDPRManager::kControlsPage);
    Settle();
    ASSERT_TRUE(PageOpen(2));
    // A new record: both switches start on.
    EXPECT_TRUE(gdpr->advertising_toggle->is_on);
    EXPECT_TRUE(gdpr->analytics_toggle->is_on);
    gdpr->analytics_toggle->SetIsOn(false);
    EXPECT_FALSE(Record()._MAX_ANALYTICS_CONSENT) << "the switch is copied into the record at once";
    // With a switch off, accepting leads to page 3 instead of finishing. The boot keeps waiting
    // until MoveForward.
    gdpr->AcceptControlsClicked();
    Settle();
    EXPECT_TRUE(PageOpen(3));
    EXPECT_EQ(level_loads, 0);

    gdpr->MoveForward();
    Settle();
    EXPECT_EQ(SavedConsent(), std::make_pair(true, false));
    // The network keeps "an answer was given" apart from "the answer was yes". One switch off is
    // enough for a no: advertising true and analytics false give HasUserConsent false.
    EXPECT_TRUE(network_->IsUserConsentSet());
    EXPECT_FALSE(network_->HasUserConsent());
    EXPECT_TRUE(ReopenShown());
    EXPECT_EQ(level_loads, 1);

    // The reopen control leads back to the controls; finishing again calls back again, but
    // the boot has already gone on and must not route a second time.
    gdpr->OpenToControlScreen();
    Settle();
    EXPECT_TRUE(PageOpen(2));
    EXPECT_FALSE(ReopenShown());
    EXPECT_FALSE(gdpr->analytics_toggle->is_on) << "the switches show the saved answers";
    gdpr->analytics_toggle->SetIsOn(true);
    gdpr->AcceptControlsClicked();
    Settle();
    EXPECT_TRUE(network_->HasUserConsent());
    EXPECT_EQ(SavedConsent(), std::make_pair(true, true));
    EXPECT_EQ(level_loads, 1);
    EXPECT_EQ(engine.ActiveSceneName(), "level_0");
}

TEST_F(Consent, DeclineEndsTheDialogueWithoutCallingBack) {
    Boot(ConsentDialogState::Applies);
    ASSERT_TRUE(RunUntil([&] { return gdpr->gameObject()->activeSelf(); }));
    gdpr->PageSelected(GDPRManager::kControlsPage);
    gdpr->advertising_toggle->SetIsOn(false);
    // Declining saves the switches as they stand, here advertising off and analytics still on, and
    // shows the reopen button. The boot is not called back, so no level loads.
    gdpr->GDPRDeclinedClicked();
    Settle();
    EXPECT_TRUE(ReopenShown());
    EXPECT_FALSE(network_->HasUserConsent());
    EXPECT_EQ(SavedConsent(), std::make_pair(false, true));
    EXPECT_EQ(level_loads, 0);
    // Accepting without ending the flow, with a switch still off, is a decline too.
    gdpr->OpenToControlScreen();
    gdpr->GDPRAcceptedClicked();
    Settle();
    EXPECT_TRUE(ReopenShown());
    EXPECT_EQ(level_loads, 0);
}

TEST_F(Consent, AnsweredPlayersAndOtherCountriesSkipTheFlowUnlessForced) {
    struct Case {
        const char* what;
        ConsentDialogState state;
        bool already_consented;
        bool force;
        bool flow_opens;
        bool gdpr_country;
    };
    // The forced case shows that the override beats both other conditions: the rules do not apply
    // and consent exists, yet the flow opens and IS_GDPR_COUNTRY is true.
    const Case cases[] = {
        {"rules do not apply", ConsentDialogState::DoesNotApply, false, false, false, false},
        {"rules apply, consent given earlier", ConsentDialogState::Applies, true, false, false, true},
        {"forced", ConsentDialogState::DoesNotApply, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's objects. The load counter is static, so it is reset by hand
        // as well.
        engine.Clear();
        engine.LoadScene("plain");
        engine.RunFrames(1);
        level_loads = 0;
        // The steps of Boot are spelled out because the earlier consent has to be given after the
        // network is installed and before the ad service starts.
        InstallNetwork(c.state);
        if (c.already_consented) network_->SetHasUserConsent(true);
        BuildGlobals(c.force);
        ads->StartAdService();
        engine.RunFrames(30);
        EXPECT_EQ(gdpr->gameObject()->activeSelf(), c.flow_opens);
        EXPECT_EQ(ads->IS_GDPR_COUNTRY, c.gdpr_country);
        // An open flow holds the boot back, so a level loads only in the cases that skip it.
        EXPECT_EQ(level_loads, c.flow_opens ? 0 : 1);
    }
}

TEST_F(Consent, OptionsMenuOpensTheControlsWithNobodyToCall) {
    Boot(ConsentDialogState::Applies);
    ASSERT_TRUE(RunUntil([&] { return gdpr->gameObject()->activeSelf(); }));
    gdpr->GDPRAcceptedCompletelyClicked();
    Settle();
    ASSERT_EQ(level_loads, 1);
    Record()._MAX_ADVERTISING_CONSENT = false;  // as a later answer left it

    Object* canvas = UiKitFactory::MakeCanvas("HomeCanvas", 10);
    OptionsMenuWidget* menu = OptionsMenuWidget::Create(canvas);
    menu->SetUp();
    Settle();
    EXPECT_TRUE(menu->GDPRButton->gameObject()->activeSelf());
    menu->GDPRClicked();
    Settle();
    EXPECT_TRUE(PageOpen(2));
    // Opened from the menu, the dialogue has no callback. MoveForward must still finish, and the
    // level count stays at one.
    EXPECT_FALSE(gdpr->response_callback);
    EXPECT_FALSE(gdpr->advertising_toggle->is_on);
    gdpr->MoveForward();
    Settle();
    EXPECT_TRUE(ReopenShown());
    EXPECT_EQ(level_loads, 1);
    EXPECT_EQ(engine.ActiveSceneName(), "level_0");
}

TEST_F(Consent, UnsavedSwitchChangeIsWrittenWithTheNextSave) {
    Boot(ConsentDialogState::Applies);
    ASSERT_TRUE(RunUntil([&] { return gdpr->gameObject()->activeSelf(); }));
    // Puts a file with both consents on disk first, so the later checks can tell an unsaved change
    // from a saved one.
    ASSERT_TRUE(SaveDataManager::saveDataManager->saveGame());
    gdpr->PageSelected(GDPRManager::kControlsPage);
    gdpr->advertising_toggle->SetIsOn(false);
    gdpr->PageSelected(0);
    // Neither flipping the switch nor leaving the page writes the file. The change waits in the
    // record for the next saveGame.
    EXPECT_EQ(SavedConsent(), std::make_pair(true, true));
    ASSERT_TRUE(SaveDataManager::saveDataManager->saveGame());
    EXPECT_EQ(SavedConsent(), std::make_pair(false, true));
}

// Page 0's body is the two table texts joined, only when both are there.
TEST_F(Consent, FirstPageBodyNeedsBothLocalisedParts) {
    namespace fs = std::filesystem;
    const fs::path content = dir_ / "content";
    fs::create_directories(content / "localization");
    // The ui content is copied along so that windows can still be built while the localization
    // folder holds only this test's table.
    fs::copy(fs::path(Paths::ContentDir()) / "ui", content / "ui", fs::copy_options::recursive);
    Paths::SetContentDir(content.string());
    LocalizationTable::SetLanguage("en");
    UiKitFactory::ClearCaches();
    struct Case {
        const char* table;
        bool replaced;
    };
    // A missing second text and the error marker both keep the authored body. With both present,
    // "Hello. " and "Choose." join to "Hello. Choose.", the space coming from the first text.
    const Case cases[] = {
        {R"({"gdpr.dlg1.text.1": "Hello. "})", false},
        {R"({"gdpr.dlg1.text.1": "Hello. ", "gdpr.dlg1.text.2": "<err-localization>"})", false},
        {R"({"gdpr.dlg1.text.1": "Hello. ", "gdpr.dlg1.text.2": "Choose."})", true},
    };
    InstallNetwork();
    BuildGlobals();
    // No table has been written yet, so this is the window's own text.
    const std::string authored = gdpr->first_screen_body_text->text;
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteWholeFile((content / "localization/en.json").string(), c.table));
        // Drops the loaded table so that the next lookup reads the file just written.
        LocalizationTable::Clear();
        gdpr->first_screen_body_text->SetText(authored);
        gdpr->SetUp(nullptr, 0);
        EXPECT_EQ(gdpr->first_screen_body_text->text, c.replaced ? "Hello. Choose." : authored) << c.table;
    }
    // Language, content directory and caches are static state that outlives the test, so they are
    // reset for the tests that follow.
    LocalizationTable::SetLanguage("");
    LocalizationTable::Clear();
    Paths::SetContentDir("");
    UiKitFactory::ClearCaches();
}

}  // namespace
}  // namespace sprout::testing
