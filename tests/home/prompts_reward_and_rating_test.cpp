// The coins-for-video prompt and the rating prompt, with every path.
#include <gtest/gtest.h>

#include "foundation/Settings.h"
#include "home/prompts/WatchVideoForRewardWidget.h"
#include "level/LevelLayout.h"
#include "level/LevelTestSupport.h"
#include "level/complete/RateUsWidget.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Canvas.h"
#include "presentation/coins/CoinParticleSystem.h"
#include "presentation/ui_kit/UiKitFactory.h"

namespace sprout {
namespace {

// Gives each test a bare scene with one canvas, on a harness whose save and scripted ads the tests
// read and steer. The prompts answer their opener through a callback that takes a number. The
// tests compare the whole list of numbers heard, so a missing or repeated call fails just as a
// wrong value does.
class Prompts : public ::testing::Test {
  protected:
    void SetUp() override {
        h_ = std::make_unique<testing::LevelHarness>();
        h_->engine.RegisterScene("prompts", [](Scene&) { return true; });
        h_->engine.LoadScene("prompts");
        h_->engine.RunFrames(1);
        canvas_ = UiKitFactory::MakeCanvas("Canvas", 0);
        auto opener = std::make_unique<RecordingUrlOpener>();
        // The raw pointer is taken before ownership moves into UrlOpener. It is only borrowed, and
        // must not be used once TearDown() has installed null.
        urls_ = opener.get();
        UrlOpener::Install(std::move(opener));
        saved_settings_ = Settings::Current();
        Settings s = saved_settings_;
        s.store_page_url = "https://store.example/app/sprout";
        Settings::Set(s);
    }
    // The settings and the opener are shared by the whole process, so both are put back here;
    // otherwise the store page set above would reach later tests.
    void TearDown() override {
        Settings::Set(saved_settings_);
        UrlOpener::Install(nullptr);
        h_.reset();
    }
    // The default of 30 frames leaves room for a window to open or close and for the scripted ad
    // responses, which arrive one after another in later frames.
    void Frames(int n = 30) { h_->engine.RunFrames(n); }
    SaveData& save() { return h_->save(); }

    std::unique_ptr<testing::LevelHarness> h_;
    Object* canvas_ = nullptr;
    RecordingUrlOpener* urls_ = nullptr;
    Settings saved_settings_;
};

// A granted video (1, then 2) pays 100 and reports 2. One closed early (2 alone) pays nothing but
// still closes the prompt and reports 2. A failed one (0) reports nothing and leaves the prompt
// open.
TEST_F(Prompts, CoinVideoPaysWhenGrantedAndTellsTheOpener) {
    struct Case {
        std::vector<int> responses;
        int paid;
        std::vector<int> heard;
        bool open_after;
    } cases[] = {{{1, 2}, 100, {2}, false}, {{2}, 0, {2}, false}, {{0}, 0, {}, true}};
    for (const Case& c : cases) {
        WatchVideoForRewardWidget* offer = WatchVideoForRewardWidget::Create(canvas_);
        Object* counter = Object::Create("Counter", canvas_);
        counter->AddComponent<RectTransform>()->Place({1.f, 1.f}, {-100.f, -100.f}, {100.f, 100.f});
        // Made afresh for each case, so the 25 coins counted below come from this claim alone.
        CoinParticleSystem* coins = CoinParticleSystem::Create(canvas_, counter);
        std::vector<int> heard;
        int balance_when_heard = -1;
        offer->SetUp("100", "", "ui/coin.svg", [&](int32_t r) {
            heard.push_back(r);
            // Read inside the callback to pin down the order: the opener must already find the 100
            // coins in the balance when it is told.
            balance_when_heard = save().coin_count;
        });
        Frames();
        EXPECT_EQ(offer->reward_text->text, "100");
        // The save lives on from case to case, so payment is measured from the balance at this
        // point: after the first case has paid, the second starts 100 higher.
        const int before = save().coin_count;
        h_->ads->rewarded_responses = c.responses;
        offer->claim_button->OnPointerClick({});
        // Checked before any frame runs, so the video must be requested within the click itself.
        EXPECT_EQ(h_->ads->rewarded_played.back(), "not_enough_currency");
        Frames();
        EXPECT_EQ(save().coin_count, before + c.paid);
        EXPECT_EQ(heard, c.heard);
        if (c.paid) {
            EXPECT_EQ(balance_when_heard, before + c.paid) << "paid before the window closes";
            EXPECT_EQ(coins->CoinsMade(), 25);
            EXPECT_EQ((*SaveDataManager::ReadFileJson(nullptr))["coin_count"], before + c.paid);
        }
        EXPECT_EQ(offer->generic_window->gameObject()->activeSelf(), c.open_after);
        if (c.open_after) {
            EXPECT_FALSE(offer->claim_button->button_enabled) << "after a failure only dismissing is left";
        }
    }
}

// The close button reports 0, where a video that was watched or closed reports 2, so the opener
// can tell a dismissal from a played video. Empty texts and an empty picture path must not get in
// the way.
TEST_F(Prompts, DismissingTheCoinPromptTellsTheOpenerZero) {
    WatchVideoForRewardWidget* offer = WatchVideoForRewardWidget::Create(canvas_);
    std::vector<int> heard;
    offer->SetUp("", "", "", [&](int32_t r) { heard.push_back(r); });
    Frames();
    offer->generic_window->close_button->OnPointerClick({});
    Frames();
    EXPECT_EQ(heard, std::vector<int>{0});
    EXPECT_FALSE(offer->generic_window->gameObject()->activeSelf());
}

// Four stars is the threshold for opening the store page. Any rating reports 1, even a low one,
// and only declining reports 0.
TEST_F(Prompts, RatingPromptPaths) {
    struct Case {
        int stars;  // 0: declined
        bool store_opened;
        int heard;
    } cases[] = {{5, true, 1}, {4, true, 1}, {3, false, 1}, {0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        RateUsWidget* rate = RateUsWidget::Create(canvas_, LevelLayout::LoadShipped(nullptr).value().rate_us);
        std::vector<int> heard;
        // The list of opened addresses keeps growing through the cases, so each one compares with
        // its length here: 5 and 4 stars add one entry, 3 stars and declining add none.
        const size_t urls_before = urls_->Opened().size();
        rate->SetUp([&](int32_t r) { heard.push_back(r); });
        Frames();
        EXPECT_FALSE(rate->thanks_panel->activeSelf());
        if (c.stars == 0) {
            rate->no_button->OnPointerClick({});
        } else {
            // The buttons count from 0, so five stars is index 4.
            rate->rating_buttons[c.stars - 1]->OnPointerClick({});
            EXPECT_TRUE(rate->thanks_panel->activeSelf());
            // The flag is checked in memory and on disk while the thanks panel is still up,
            // because closing the window clears it again.
            EXPECT_EQ(save().rate_us_yes, c.store_opened);
            EXPECT_EQ((*SaveDataManager::ReadFileJson(nullptr))["rate_us_yes"], c.store_opened);
            EXPECT_TRUE(heard.empty()) << "the opener hears only once the window has closed";
            rate->thanks_close_button->OnPointerClick({});
        }
        Frames();
        EXPECT_EQ(urls_->Opened().size(), urls_before + (c.store_opened ? 1 : 0));
        if (c.store_opened) {
            EXPECT_EQ(urls_->Opened().back(), "https://store.example/app/sprout");
        }
        EXPECT_FALSE(save().rate_us_yes) << "closing sets it back";
        EXPECT_EQ(heard, std::vector<int>{c.heard});
    }
}

}  // namespace
}  // namespace sprout
