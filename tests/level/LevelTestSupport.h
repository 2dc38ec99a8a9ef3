#pragma once
// A small level built from fixture data, played on a test engine with a stand-in boot scene
// and scripted ads. Not the authored levels, so content edits never break these tests.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScratchDataDir.h"
#include "foundation/SaveDataManager.h"
#include "level/AssetsManager.h"
#include "level/ChoiceButton.h"
#include "level/ChoicesData.h"
#include "level/ChoicesWidget.h"
#include "level/GameManager.h"
#include "level/InternalLevelProgressionWidget.h"
#include "level/LevelAccess.h"
#include "level/LevelCarryOver.h"
#include "level/LevelInstanceManager.h"
#include "level/LevelScene.h"
#include "level/content/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/Json.h"
#include "platform/services/Paths.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "services/LevelAds.h"

namespace sprout::testing {

// Ads whose answers the test decides. Responses are delivered in later frames, like the
// real controller's.
class ScriptedAds : public LevelAds::Backend {
  public:
    struct Call {
        int level;
        int sections_passed;
    };
    std::vector<Call> interstitial_checks;
    std::vector<std::string> interstitials_played;
    std::vector<std::string> rewarded_played;
    int allow_interstitial_from = 1000;  // sections passed at which an interstitial is allowed
    bool rewarded_ready = true;
    std::vector<int> rewarded_responses{1, 2};
    bool hold_interstitial = false;  // keep the callback until ReleaseInterstitial
    AdCallback pending_interstitial;

    bool CanPlayInterstitial(int level, int passed) override {
        interstitial_checks.push_back({level, passed});
        return passed >= allow_interstitial_from;
    }
    void PlayInterstitialAd(const std::string& placement, AdCallback cb, AdRequesterType) override {
        interstitials_played.push_back(placement);
        if (hold_interstitial) {
            pending_interstitial = cb;
            return;
        }
        Engine::Current().Post([cb] { cb(AdResult::Completed); });
    }
    void ReleaseInterstitial(int response) {
        if (pending_interstitial) pending_interstitial(static_cast<AdResult>(response));
        pending_interstitial = nullptr;
    }
    bool IsRewardedAdReady() override { return rewarded_ready; }
    void PlayRewardedAd(const std::string& placement, AdCallback cb, const std::string&, const std::string&, int,
                        AdRequesterType) override {
        rewarded_played.push_back(placement);
        Deliver(cb, rewarded_responses, 0);
    }

  private:
    static void Deliver(AdCallback cb, std::vector<int> responses, size_t i) {
        if (i >= responses.size()) return;
        Engine::Current().Post([cb, responses, i] {
            cb(static_cast<AdResult>(responses[i]));
            Deliver(cb, responses, i + 1);
        });
    }
};

// Level 7 (question band 5 to 10), four sections:
//   0: three answers: +10 each (small clap); heart -60 (no-no); premium +5 each (dance)
//   1: a widget "gift" (a fez) marked ready by the staging; answers +1 each, and one that runs
//      its own events (apply the impacts, then ask for the next section)
//   2: two answers of +1 each
//   3: one answer of +1 each
struct LevelFixture {
    Json levels = Json::parse(R"({"levels": []})");
    Json level;
    Json texts = Json::object();

    LevelFixture() {
        for (int i = 0; i < 19; ++i) levels["levels"].push_back({{"level_index", i}, {"question_count", 4}});
        auto answer = [](const char* text, float b, float h, float m, const char* reaction) {
            return Json{{"choice_text", text},
                        {"brain_impact", b},
                        {"heart_impact", h},
                        {"moral_impact", m},
                        {"mothers_reaction", reaction}};
        };
        auto section = [](int id, const char* topic, Json answers) {
            return Json{
                {"level_index", 7},
                {"question_ids", {id}},
                {"cameras", Json::array({Json{{"name", "wide"}, {"position", {0, 1.5, -10}}},
                                         Json{{"name", "mother"}, {"position", {-1.5, 1.5, -10}}}})},
                {"default_virtual_camera", 0},
                {"mother_virtual_camera", 1},
                {"main_character", {{"position", {0, 0}}}},
                {"mother_widget", {{"off_screen_position", {-6, 0}}, {"on_screen_position", {-2, 0}}}},
                {"choices_data",
                 {{"UID", "FIX_" + std::to_string(id)}, {"question_id", id}, {"main_topic", topic}, {"data", answers}}},
                {"activate_level_events", Json::array({Json{{"time", 0.5}, {"call", "TriggerQuestionSystem"}}})}};
        };
        Json s0 =
            section(1, "How do you start the day?",
                    Json::array({answer("Kindly", 10, 10, 10, "small_clap"), answer("Harshly", 0, -60, 0, "no_no"),
                                 answer("With a song", 5, 5, 5, "dance")}));
        s0["activate_status_widget"] = true;
        s0["choices_data"]["data"][2]["choice_type"] = "rewarded_video";
        Json s1 =
            section(2, "Lunch?", Json::array({answer("Soup", 1, 1, 1, "idle"), answer("Picnic", 0, 0, 0, "idle")}));
        s1["choices_data"]["data"][1]["invoke_mothers_reaction"] = false;
        s1["choices_data"]["data"][1]["m_MyEvent"] =
            Json::array({Json{{"time", 0.5}, {"call", "TriggerAffectStatus"}},
                         Json{{"time", 2.0}, {"call", "TriggerGoToNextLevelSection"}}});
        s1["affect_save_data_widgets"] = Json::array({Json{{"name", "gift"},
                                                           {"type", "PlaceableObjectAffectSaveDataWidget"},
                                                           {"action", "SAVE_AS_CURRENT"},
                                                           {"placeable_definition", {{"object_id", "HAT_FEZ"}}}}});
        s1["activate_level_events"].push_back(Json{{"time", 0}, {"call", "MarkReadyToSave"}, {"widget", "gift"}});
        Json s2 = section(3, "Nap?", Json::array({answer("Yes", 1, 1, 1, "idle"), answer("Later", 1, 1, 1, "idle")}));
        Json s3 = section(4, "Bedtime story?", Json::array({answer("Of course", 1, 1, 1, "large_clap")}));
        level = Json{{"level_index", 7}, {"sections", Json::array({s0, s1, s2, s3})}};
        // The check wants the authoring texts; the game's own table has none of these keys, so
        // the panel shows the authored texts.
        const char* letters[] = {"A", "B", "C", "D"};
        for (int q = 1; q <= 4; ++q) {
            const Json& data = level["sections"][q - 1]["choices_data"];
            // Band 5-10: levels 5 and 6 hold 4 questions each before level 7.
            const std::string n = std::to_string(8 + q);
            texts["Q_A510_" + n] = data["main_topic"];
            for (size_t a = 0; a < data["data"].size(); ++a)
                texts[std::string(letters[a]) + "_A510_" + n] = data["data"][a]["choice_text"];
        }
    }

    std::shared_ptr<const LevelContent> Load() const {
        ContentSources s;
        s.questions_text = "# no table rows\n";
        s.level_list_text = levels.dump();
        // The content must start with a level 0; the tests play level 7.
        Json first = Json::parse(R"({"level_index": 0, "sections": [{"level_index": 0, "question_ids": [1],
            "cameras": [{"name": "wide"}], "default_virtual_camera": 0, "mother_virtual_camera": 0,
            "choices_data": {"UID": "FIX_0", "question_id": 1, "main_topic": "First?",
                             "data": [{"choice_text": "Yes"}]},
            "activate_level_events": [{"time": 0, "call": "TriggerQuestionSystem"}]}]})");
        Json all_texts = texts;
        all_texts["Q_A04_1"] = "First?";
        all_texts["A_A04_1"] = "Yes";
        s.level_files = {{"levels/level_0.json", first.dump()}, {"levels/level_7.json", level.dump()}};
        s.localization_files = {{"localization/en.levels.json", all_texts.dump()}};
        auto c = std::make_shared<LevelContent>(ContentLoader::Load(s));
        EXPECT_TRUE(c->ok()) << FormatContentErrors(c->errors);
        return c;
    }
};

// The test engine with a stand-in boot scene (the global services only, no routing) and the
// fixture level registered.
class LevelHarness {
  public:
    ScratchDataDir scratch{"sprout_level_"};
    Engine engine;
    ScriptedAds* ads = nullptr;

    explicit LevelHarness(const LevelFixture& fixture = LevelFixture()) {
        Time::Reset();
        auto scripted = std::make_unique<ScriptedAds>();
        ads = scripted.get();
        LevelAds::SetBackend(std::move(scripted));
        LevelScene::UseContent(fixture.Load());
        engine.RegisterScene("_index", [](Scene&) {
            Object* g = Object::Create("GlobalSystems");
            g->AddComponent<GlobalSystemsManager>();
            return true;
        });
        engine.RegisterScene("baby_room", [](Scene&) { return true; });
        LevelScene::Register(engine);
        engine.LoadScene("_index");
        engine.RunFrames(1);
    }
    ~LevelHarness() {
        engine.Clear();
        LevelAds::SetBackend(nullptr);
        LevelScene::UseContent(nullptr);
        scratch.Remove();
    }

    SaveData& save() { return SaveDataManager::saveDataManager->save_data; }
    GlobalSystemsManager& global() { return *GlobalSystemsManager::globalSystemsManager.get(); }
    // The level's widgets kept on the global object across a continue's reload.
    std::vector<Ref<AffectSaveDataWidget>>& carried() { return LevelAccess::CarryOver()->AFFECT_SAVE_DATA_WIDGETS; }

    // Loads the fixture level and runs its first frame.
    void StartLevel() {
        engine.LoadScene("level_7");
        engine.RunFrames(1);
    }

    AssetsManager& assets() { return *LevelAccess::Assets(); }
    GameManager& game() { return *assets().game_manager.get(); }
    ChoicesWidget& panel() { return *assets().choices_widget.get(); }
    LevelInstanceManager* active() { return game().level_instance_manager.get(); }
    LevelInstanceManager* section(int i) {
        Object* o = engine.FindObject("level_7:World/Section_" + std::to_string(i));
        return o ? o->GetComponent<LevelInstanceManager>() : nullptr;
    }
    ChoiceButton& button(int i) { return *panel().new_choice_buttons[i].get(); }
    bool QuestionShown() {
        Object* p = panel().panel.get();
        return p && p->activeInHierarchy() && panel().my_animator->CurrentState() == "open";
    }

    // Runs frames until `pred` holds; the game time it took, or -1 after `limit` seconds.
    double RunUntil(const std::function<bool()>& pred, double limit = 30.0) {
        const double start = Time::time;
        while (!pred()) {
            if (Time::time - start > limit) return -1;
            engine.RunFrames(1);
        }
        return Time::time - start;
    }
    // Taps answer `i` the way the player does: a click on its button.
    void Tap(int i) { button(i).OnPointerClick({}); }
    // Plays the current section's answer `i` and waits until the next question is up.
    void Answer(int i) {
        ASSERT_GE(RunUntil([&] { return QuestionShown(); }), 0.0) << "no question came up";
        LevelInstanceManager* before = active();
        Tap(i);
        ASSERT_GE(RunUntil([&] { return active() != before; }), 0.0) << "the level did not move on";
    }
};

}  // namespace sprout::testing
