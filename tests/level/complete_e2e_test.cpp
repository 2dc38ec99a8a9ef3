// The whole way out of the authored first level through the headless driver, as a player:
// finish, get paid, rate, pick a birthday gift, land at home; and fail, continue, decline.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "GameDriverHarness.h"
#include "foundation/SaveDataManager.h"

namespace sprout {
namespace {

class LevelEndByDriver : public GameDriverHarness {
  protected:
    LevelEndByDriver() : GameDriverHarness("sprout_end_e2e_") {}
    // Steps until `pred` holds, closing any ad that covers the screen on the way.
    bool Until(const std::function<bool()>& pred, int steps = 200) {
        for (int i = 0; i < steps; ++i) {
            if (pred()) return true;
            // Interstitials wait for their close control; rewarded videos end by themselves.
            const Json ad = Run("ad_state");
            if (ad.value("showing", Json::object()).value("kind", "") == "interstitial")
                if (auto close = Element("AdOverlay/Screen/CloseButton"); close && close->value("interactable", false))
                    Run("tap " + close->value("path", ""));
            Run("step 0.25");
        }
        return pred();
    }
    // Taps the element ending with `suffix` once it can be tapped.
    void TapWhenReady(const std::string& suffix) {
        std::string path;
        ASSERT_TRUE(Until([&] {
            auto e = Element(suffix);
            if (!e || !e->value("interactable", false)) return false;
            path = e->value("path", "");
            return true;
        })) << suffix
            << " never came up";
        Json tap = Run("tap " + path);
        ASSERT_TRUE(tap["ok"].get<bool>()) << tap.dump();
    }
    void Answer(int index) {
        // Each new question: the panel's text changes and answer 0 becomes tappable.
        std::string question;
        ASSERT_TRUE(Until([&] {
            auto text = Element("QuestionPanel/Panel/QuestionText");
            auto first = Element(std::string(kAnswers) + "0");
            if (!text || !first || !first->value("interactable", false)) return false;
            question = text->value("text", "");
            return !question.empty() && question != last_question_;
        }));
        last_question_ = question;
        Run("tap " + std::string(kAnswers) + std::to_string(index));
    }
    Json SaveFile() { return Run("save_file")["record"]; }
};

TEST_F(LevelEndByDriver, ANewPlayerFinishesIsPaidPicksABirthdayGiftAndLandsHome) {
    ASSERT_TRUE(Until([&] { return Scene() == "level_0"; }));
    for (int answer : {1, 2, 0, 3, 0, 0}) Answer(answer);
    TapWhenReady("LevelComplete/Panel/NextButton");
    TapWhenReady("RateUs/Window/Panel/NoButton");
    ASSERT_TRUE(Until([&] { return Scene() == "GiftSelection"; }));
    TapWhenReady("Multiple/Choice1Button");
    ASSERT_TRUE(Until([&] { return Scene() == "baby_room"; }));
    const Json record = SaveFile();
    EXPECT_EQ(record["current_level_index"], 1);
    EXPECT_GT(record["coin_count"].get<int>(), 100 + 10 + 50) << "the reward is paid";
    EXPECT_TRUE(record["gifts_to_grant"].empty());
    bool gift = false;
    for (const char* list : {"gifts_to_indicate", "unlocked_gifts"})
        for (const Json& g : record[list]) gift |= g == static_cast<int>(GiftID::DINO_stegosaurus);
    EXPECT_TRUE(gift) << record.dump();
}

// The reward is counted up while the birthday window is open under the coin badge: the "+N" and
// the badge's own count stay clear of the window, as the layout check sees them.
TEST_F(LevelEndByDriver, TheBirthdaysCoinGainFloatsClearOfTheBirthdayWindow) {
    ASSERT_TRUE(Until([&] { return Scene() == "level_0"; }));
    for (int answer : {1, 2, 0, 3, 0, 0}) Answer(answer);
    ASSERT_TRUE(Until([&] { return Element("CoinPanel/Gain/Text").has_value(); }, 400)) << "no \"+N\" at the birthday";
    auto rect = [](const Json& e) {
        const Json& r = e["rect"];
        return Rect{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    };
    for (int frame = 0; frame < 40 && Element("CoinPanel/Gain/Text"); frame += 4) {
        const Rect gain = rect(*Element("CoinPanel/Gain"));
        const Rect panel = rect(*Element("LevelComplete/Panel"));
        EXPECT_TRUE(gain.y >= panel.y + panel.height || gain.x + gain.width <= panel.x ||
                    gain.x >= panel.x + panel.width)
            << "the \"+N\" at [" << gain.x << ", " << gain.y << ", " << gain.width << ", " << gain.height
            << "] meets the window";
        const Json check = Run("layout_check");
        for (const Json& p : check["problems"])
            if (p["kind"] == "overlap") ADD_FAILURE() << p.dump();
        Run("frames 4");
    }
}

TEST_F(LevelEndByDriver, AFailedLevelContinuesForAVideoAndForCoinsThenDeclinesHome) {
    ASSERT_TRUE(Until([&] { return Scene() == "level_0"; }));
    // A careless parent empties a meter on the fourth question.
    for (int answer : {2, 0, 2, 0}) Answer(answer);
    ASSERT_TRUE(Until([&] { return Element("ContinueOffer/Window/Panel/VideoButton").has_value(); }));
    EXPECT_FALSE(Element("ContinueOffer/Window/Panel/CoinsButton")->value("interactable", true))
        << "a new player's 100 coins do not pay for a continue";
    Run("ad_next grant");
    TapWhenReady("ContinueOffer/Window/Panel/VideoButton");
    const std::string failed = last_question_;
    last_question_.clear();
    Answer(0);  // back at the failed question: the same fatal answer
    EXPECT_EQ(last_question_, failed) << "the level resumed at the failed question";

    SaveDataManager::saveDataManager->save_data.coin_count = 250;
    TapWhenReady("ContinueOffer/Window/Panel/CoinsButton");
    ASSERT_TRUE(Until([&] { return SaveFile()["coin_count"] == 50; })) << "paid and saved";
    last_question_.clear();
    Answer(0);
    TapWhenReady("ContinueOffer/Window/Panel/NoThanksButton");
    ASSERT_TRUE(Until([&] { return Scene() == "baby_room"; }));
    EXPECT_EQ(SaveFile()["current_level_index"], 0);
}

}  // namespace
}  // namespace sprout
