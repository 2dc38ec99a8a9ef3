// The headless driver tells the truth: settings given before the boot, typing into filled and
// covered fields, covered and animating elements in `ui`, wait_until and its reasons, and every
// example script of docs/headless-driver.md.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DriverPlay.h"
#include "ScratchDataDir.h"

namespace sprout {
namespace {

class DriverTruth : public DriverPlay {
  protected:
    DriverTruth() : DriverPlay("sprout_driver_") {}
    // Ends in a slash because element paths are appended to it. kErrorWindow has none, as it is
    // also compared as a whole path.
    static constexpr const char* kDebug = "DontDestroyOnLoad:GlobalSystems/DebugCanvas/DebugPanel/";
    static constexpr const char* kErrorWindow = "DontDestroyOnLoad:GlobalSystems/GlobalCanvas/ErrorWindow";

    // Takes a fresh `ui` listing at each call, so two calls can differ once a command has run
    // between them. The path must match exactly; an element that is not listed gives nullopt.
    std::optional<Json> Listed(const std::string& path) {
        const Json ui = Run("ui")["ui"];
        for (const Json& e : ui)
            if (e["path"] == path) return e;
        return std::nullopt;
    }
    // From the home menu to the debug panel's tools.
    void OpenTheDebugPanel() {
        // A failed ASSERT leaves only this function, not the test that called it, so callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(TapWhenReady("baby_room:HomeCanvas/HomeScreen/TopBar/OptionsButton"));
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(TapWhenReady("baby_room:HomeCanvas/OptionsMenu/Panel/VersionTapArea"));
        // The password is asked once a run.
        if (!Wait("tappable " + std::string(kDebug) + "PasswordPanel/PasswordInput", 1)) return;
        ASSERT_TRUE(Run("type " + std::string(kDebug) + "PasswordPanel/PasswordInput sprouts")["ok"].get<bool>());
        ASSERT_TRUE(TapWhenReady(std::string(kDebug) + "PasswordPanel/SubmitButton"));
    }
};

TEST_F(DriverTruth, AdSettingsGivenBeforeTheBootApplyWhenTheNetworkStarts) {
    for (const char* line : {"ad_fill interstitial 0.25", "ad_next fail_to_display"}) {
        Json answer = Run(line);
        ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
        EXPECT_EQ(answer["applies"], "when the ad network starts") << line;
    }
    // The refused rate must also leave the earlier one standing: the fill read after the boot is
    // still 0.25, not 2.
    EXPECT_FALSE(Run("ad_fill interstitial 2")["ok"].get<bool>()) << "a bad rate is refused before the boot too";
    ASSERT_TRUE(Wait("scene level_0"));
    Json state = Run("ad_state");
    EXPECT_EQ(state["fill"]["interstitial"], 0.25);
    EXPECT_EQ(state["fill"]["rewarded"], 1.0);
    // The forced outcome waits for the first show: the continue video fails to show.
    ASSERT_NO_FATAL_FAILURE(FailTheLevel(0));
    // A rewarded video is ready before the tap, so the failure that follows comes from the forced
    // outcome and not from a lack of ads.
    ASSERT_TRUE(Run("ad_state")["controller"]["rewarded_ready"].get<bool>());
    ASSERT_TRUE(TapWhenReady(Level(0) + kContinueWindow + "VideoButton"));
    EXPECT_EQ(Run("ad_state")["showing"]["kind"], "none") << "the forced failure, not a video";
    EXPECT_TRUE(Wait("tappable " + Level(0) + kContinueWindow + "VideoButton", 2)) << "offered again";
}

TEST_F(DriverTruth, RetypeSetsAFilledFieldAndACoveredFieldTakesNoText) {
    ASSERT_TRUE(TapWhenReady(Level(0) + ":Canvas/HomeButton"));
    ASSERT_NO_FATAL_FAILURE(OpenTheDebugPanel());

    // A negative age opens the message window over the panel.
    const std::string age = std::string(kDebug) + "MainPanel/ChildAgePanel/Input";
    ASSERT_TRUE(TapWhenReady(std::string(kDebug) + "MainPanel/AgeButton"));
    ASSERT_TRUE(Run("retype " + age + " -3")["ok"].get<bool>());
    // A plain tap, with the listing read straight after it: the window is `animating` only while
    // it opens, and waiting here could miss that.
    ASSERT_TRUE(Run("tap " + std::string(kDebug) + "MainPanel/ChildAgePanel/SaveButton")["ok"].get<bool>());
    std::optional<Json> popping = Listed(kErrorWindow);
    ASSERT_TRUE(popping);
    EXPECT_TRUE(popping->value("animating", false)) << "the message window pops in: " << popping->dump();
    std::optional<Json> field = Listed(age);
    ASSERT_TRUE(field);
    // Compared by its start, since the element on top may be the window itself or something inside
    // it.
    EXPECT_TRUE(field->value("covered_by", "").starts_with(kErrorWindow)) << field->dump();
    for (const std::string verb : {"type", "retype"}) {
        Json refused = Run(verb + " " + age + " 7");
        EXPECT_FALSE(refused["ok"].get<bool>()) << verb;
        EXPECT_NE(refused.value("error", "").find("is covered by " + std::string(kErrorWindow)), std::string::npos)
            << refused.dump();
    }
    // Had the text gone in, `type` would have left "-37" and `retype` "7".
    EXPECT_EQ(Listed(age)->value("input", ""), "-3") << "nothing typed under the window";
    // The limit counts game time, at 60 frames a second: 0.5 gives the 30 frames quoted in the
    // error. The window stays open throughout, so the wait must run to its end.
    Json wait = Run("wait_until tappable " + age + " 0.5");
    EXPECT_FALSE(wait["ok"].get<bool>());
    EXPECT_NE(wait.value("error", "").find("after 30 frames (0.50 game seconds): " + age + " is covered by"),
              std::string::npos)
        << wait.dump();
    const std::string close = std::string(kErrorWindow) + "/Panel/CloseButton";
    // The close button cannot be used until the opening is over. From then on the `animating` key
    // is absent, not false, which is why the next check asks for the key itself.
    ASSERT_TRUE(Wait("tappable " + close, 5));
    EXPECT_FALSE(Listed(kErrorWindow)->contains("animating")) << "at rest once open";
    ASSERT_TRUE(TapWhenReady(close));

    // The coins editor starts filled with the balance.
    const std::string coins = std::string(kDebug) + "MainPanel/MoneyPanel/Input";
    ASSERT_TRUE(TapWhenReady(std::string(kDebug) + "MainPanel/MoneyButton"));
    ASSERT_TRUE(Wait("tappable " + coins, 5));
    // The field holds text, so 5 after 100 makes "1005" and not 105. `retype` then drops all of
    // that before it writes 5000, the amount the save must show at the end.
    EXPECT_EQ(Run("type " + coins + " 5")["text"], "1005") << "type appends to the shown 100";
    EXPECT_EQ(Run("retype " + coins + " 5000")["text"], "5000");
    ASSERT_TRUE(TapWhenReady(std::string(kDebug) + "MainPanel/MoneyPanel/SaveButton"));
    ASSERT_TRUE(TapWhenReady(std::string(kDebug) + "CloseButton"));
    ASSERT_TRUE(Wait("tappable " + std::string(kPlay)));
    EXPECT_EQ(Run("save_file")["record"]["coin_count"], 5000);
}

TEST_F(DriverTruth, WaitUntilTellsWhatItWaitedForAndRefusesWhatItCannotWaitFor) {
    Json first = Run("wait_until scene level_0");
    ASSERT_TRUE(first["ok"].get<bool>()) << first.dump();
    EXPECT_GT(first["frames"].get<int>(), 0);
    EXPECT_EQ(Run("wait_until scene level_0")["frames"], 0) << "held at once: no frame run";
    const int frame = Run("frames 0")["frame"].get<int>();
    Json bounded = Run("wait_until scene baby_room 2");
    EXPECT_FALSE(bounded["ok"].get<bool>());
    EXPECT_EQ(bounded["error"],
              "scene did not hold after 120 frames (2.00 game seconds): the active scene is \"level_0\"");
    EXPECT_EQ(Run("frames 0")["frame"].get<int>(), frame + 120);
    EXPECT_TRUE(Wait("exists " + Level(0) + ":Canvas/LevelComplete", 0)) << "hidden, but there";
    EXPECT_FALSE(Wait("exists " + Level(0) + ":Canvas/NoSuchThing", 0));
    EXPECT_TRUE(Wait("ad_idle", 0));
    for (const char* bad : {"wait_until", "wait_until soon", "wait_until scene", "wait_until scene a b c",
                            "wait_until scene level_0 -1", "wait_until ad_idle later"}) {
        Json refused = Run(bad);
        EXPECT_FALSE(refused["ok"].get<bool>()) << bad;
        EXPECT_FALSE(refused.value("error", "").empty()) << bad;
    }
    EXPECT_NE(
        Run("wait_until soon")["error"].get<std::string>().find("one of: ad_idle, any, exists, scene, tappable, text"),
        std::string::npos);
    const Json help = Run("help");
    EXPECT_EQ(help["conditions"].size(), 6u) << help.dump();
}

// wait_until any: the first condition that holds, with its words; a bound after the last; each
// condition's reason when none comes; and lines it cannot read refused without running a frame.
TEST_F(DriverTruth, WaitUntilAnyAnswersTheConditionThatHeld) {
    const std::string answer0 = Level(0) + ":Canvas/QuestionPanel/Panel/Answers/Answer0";
    Json first = Run("wait_until any scene baby_room tappable " + answer0 + " 20");
    ASSERT_TRUE(first["ok"].get<bool>()) << first.dump();
    EXPECT_EQ(first["held"], "tappable " + answer0);
    EXPECT_EQ(Run("wait_until any tappable " + answer0 + " scene level_0")["held"], "tappable " + answer0)
        << "checked in order";
    Json none = Run("wait_until any scene baby_room exists " + Level(0) + ":Canvas/NoSuchThing 0.5");
    EXPECT_FALSE(none["ok"].get<bool>());
    EXPECT_EQ(none["error"],
              "none of the conditions held after 30 frames (0.50 game seconds): scene baby_room: the active scene is "
              "\"level_0\"; exists " +
                  Level(0) + ":Canvas/NoSuchThing: no object at \"" + Level(0) + ":Canvas/NoSuchThing\"");
    EXPECT_EQ(none["frames"], 30) << "a refused wait still says where the clock stands";
    const int frame = Run("frames 0")["frame"].get<int>();
    for (const char* bad : {"wait_until any", "wait_until any 5", "wait_until any scene", "wait_until any soon",
                            "wait_until any scene level_0 any ad_idle", "wait_until any scene level_0 5 6",
                            "wait_until any scene level_0 -1"}) {
        Json refused = Run(bad);
        EXPECT_FALSE(refused["ok"].get<bool>()) << bad;
        EXPECT_FALSE(refused.value("error", "").empty()) << bad;
    }
    EXPECT_EQ(Run("frames 0")["frame"].get<int>(), frame) << "a line it cannot read runs nothing";
}

// The text condition reads what the player sees: a label's text, or a key's translation; a
// hidden element or one that shows something else says what it shows.
TEST_F(DriverTruth, TextConditionReadsTheShownTextOrAKeysTranslation) {
    ASSERT_TRUE(Wait("scene level_0"));
    ASSERT_TRUE(Wait("tappable " + Level(0) + ":Canvas/QuestionPanel/Panel/Answers/Answer0", 20));
    const std::string question = Level(0) + ":Canvas/QuestionPanel/Panel/QuestionText";
    const std::string shown = Listed(question)->value("text", "");
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(Wait("text " + question + " \"" + shown + "\"", 0));
    EXPECT_TRUE(Wait("text " + Level(0) + ":Canvas/QuestionPanel \"" + shown + "\"", 0)) << "a label inside";
    Json other = Run("wait_until text " + question + " \"Something else\" 0");
    EXPECT_EQ(other["error"],
              "text did not hold after 0 frames (0.00 game seconds): " + question + " shows \"" + shown + "\"");
    // The birthday window's title by its key, before and after it shows.
    const std::string title = Level(0) + ":Canvas/LevelComplete/Panel/Title";
    Json hidden = Run("wait_until text " + title + " level_complete_title 0");
    EXPECT_NE(hidden.value("error", "").find(title + " is hidden"), std::string::npos) << hidden.dump();
    ASSERT_NO_FATAL_FAILURE(AnswerEveryQuestion(0));
    EXPECT_TRUE(Wait("text " + title + " level_complete_title", 5)) << Listed(title).value_or(Json()).dump();
    EXPECT_FALSE(Wait("text " + title + " level_complete_titl", 0)) << "not a key: the text itself";
}

// Every wait names the ads that went on screen during it, and one that gives up behind an ad
// says so. At five an interstitial comes between the questions of a level.
TEST_F(DriverTruth, WaitsNameTheAdsShownDuringThem) {
    StartFrom(Record(5, 100));
    ASSERT_TRUE(TapWhenReady(kPlay, 60));
    ASSERT_TRUE(Wait("scene " + Level(5)));
    const std::string close = "DontDestroyOnLoad:GlobalSystems/AdOverlay/Screen/CloseButton";
    Json seen;
    for (int question = 0; question < 12 && seen.empty(); ++question) {
        Json wait = Run("wait_until any tappable " + Answer(5, 0) + " tappable " + close + " 30");
        ASSERT_TRUE(wait["ok"].get<bool>()) << wait.dump();
        if (wait["held"] == "tappable " + close) {
            seen = wait;
            break;
        }
        EXPECT_EQ(wait["ads"], Json::array()) << wait.dump();
        ASSERT_TRUE(Run("tap " + Answer(5, CarefulAnswer()))["ok"].get<bool>());
    }
    ASSERT_FALSE(seen.empty()) << "no interstitial in the level at five";
    ASSERT_EQ(seen["ads"].size(), 1u) << seen.dump();
    EXPECT_EQ(seen["ads"][0]["kind"], "interstitial");
    EXPECT_FALSE(seen["ads"][0]["placement"].get<std::string>().empty());
    // Behind the ad, game time crawls: a wait for the next question gives up and says why.
    Json behind = Run("wait_until tappable " + Answer(5, 0) + " 0.001");
    EXPECT_FALSE(behind["ok"].get<bool>());
    EXPECT_NE(behind.value("error", "").find("(an ad is on screen (interstitial))"), std::string::npos)
        << behind.dump();
    EXPECT_EQ(behind["ads"], Json::array()) << "the ad went on screen before this wait";
    ASSERT_TRUE(Run("tap " + close)["ok"].get<bool>());
    EXPECT_TRUE(Wait("ad_idle", 5));
}

// key says why it did nothing: no field to type in, nothing to go back from in a level, a
// window still moving in.
TEST_F(DriverTruth, KeySaysWhyItDidNothing) {
    ASSERT_TRUE(Wait("tappable " + Answer(0, 0), 20));
    struct Case {
        const char* key;
        const char* why;
    };
    for (const Case& c : {Case{"enter", "no field is focused"}, Case{"backspace", "no field is focused"},
                          Case{"escape", "nothing to close here"}}) {
        Json answer = Run(std::string("key ") + c.key);
        EXPECT_FALSE(answer["handled"].get<bool>()) << c.key;
        EXPECT_EQ(answer.value("why", ""), c.why) << c.key;
    }
    // At home, while the curtain still lifts over the top bar, and while the options close.
    ASSERT_TRUE(TapWhenReady(Level(0) + ":Canvas/HomeButton"));
    const std::string options = "baby_room:HomeCanvas/HomeScreen/TopBar/OptionsButton";
    std::optional<Json> covered;
    for (int i = 0; i < 600 && !covered; ++i) {
        Run("frames 1");
        if (auto e = Listed(options); e && e->value("covered_by", "").find("CurtainCanvas") != std::string::npos)
            covered = e;
    }
    ASSERT_TRUE(covered) << "the curtain never covered the options button";
    Json held = Run("key escape");
    EXPECT_FALSE(held["handled"].get<bool>());
    EXPECT_EQ(held.value("why", ""),
              "an animation is in progress (" + options + " is covered by " + covered->value("covered_by", "") + ")");
    ASSERT_TRUE(TapWhenReady(options));
    const std::string close = "baby_room:HomeCanvas/OptionsMenu/Panel/CloseButton";
    ASSERT_TRUE(TapWhenReady(close));
    Json closing = Run("key escape");
    EXPECT_FALSE(closing["handled"].get<bool>());
    EXPECT_EQ(closing.value("why", ""), "an animation is in progress (" + close + " is moving)");
    ASSERT_TRUE(Wait("tappable " + std::string(kPlay), 5));
    EXPECT_TRUE(Run("key escape")["handled"].get<bool>()) << "at rest, Escape opens the options";
    EXPECT_TRUE(Wait("tappable " + close, 5));
}

// pref reads and sets the accessibility preferences as the options menu does: stored, applied,
// and shown by the menu when it opens; a bad name or value changes nothing.
TEST_F(DriverTruth, PrefReadsAndSetsTheAccessibilityPreferences) {
    Json prefs = Run("pref")["prefs"];
    EXPECT_EQ(prefs, Json::parse(R"({"text_size":100,"reduce_motion":false,"colour_safe_meters":false,)"
                                 R"("quieter_effects":false})"));
    for (const char* line : {"pref text_size 150", "pref reduce_motion on", "pref colour_safe_meters on",
                             "pref quieter_effects on", "pref quieter_effects off"})
        ASSERT_TRUE(Run(line)["ok"].get<bool>()) << line;
    for (const char* bad : {"pref text_size 140", "pref reduce_motion yes", "pref loudness 3", "pref text_size 1 2"}) {
        Json refused = Run(bad);
        EXPECT_FALSE(refused["ok"].get<bool>()) << bad;
    }
    EXPECT_EQ(Run("pref")["prefs"], Json::parse(R"({"text_size":150,"reduce_motion":true,"colour_safe_meters":true,)"
                                                R"("quieter_effects":false})"));
    ASSERT_TRUE(TapWhenReady(Level(0) + ":Canvas/HomeButton"));
    ASSERT_TRUE(TapWhenReady("baby_room:HomeCanvas/HomeScreen/TopBar/OptionsButton"));
    ASSERT_TRUE(Wait("tappable baby_room:HomeCanvas/OptionsMenu/Panel/CloseButton", 5));
    EXPECT_TRUE(Listed("baby_room:HomeCanvas/OptionsMenu/Panel/ReduceMotionToggle")->value("is_on", false));
    EXPECT_TRUE(Wait("text baby_room:HomeCanvas/OptionsMenu/Panel/TextSizeButton \"Text size: 150%\"", 0));
    // The text size and motion are applied to the whole process: back as they were.
    for (const char* line : {"pref text_size 100", "pref reduce_motion off", "pref colour_safe_meters off"})
        EXPECT_TRUE(Run(line)["ok"].get<bool>()) << line;
}

// ------------------------------------------------------------------ the documentation

struct DocScript {
    std::vector<std::string> lines;
    std::set<size_t> refused;  // indexes of the lines that must be refused
};

// A document that cannot be opened gives an empty text, which the test catches by asking for at
// least two scripts.
std::string DriverDoc() {
    std::ifstream in(std::string(SPROUT_SOURCE_DIR) + "/docs/headless-driver.md");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Collects the commands inside "```driver" fences, one script a fence, and skips blank lines and
// comments. "# refused" marks the next command, even past other comments. The lines "scene", "#
// refused", "tap x" give the commands "scene" and "tap x", with refused = {1}.
std::vector<DocScript> DocScripts(const std::string& doc) {
    std::vector<DocScript> scripts;
    std::istringstream in(doc);
    std::string line;
    bool inside = false, expect_refusal = false;
    while (std::getline(in, line)) {
        if (line == "```driver") {
            scripts.emplace_back();
            inside = true;
        } else if (inside && line == "```") {
            inside = false;
        } else if (inside && line == "# refused") {
            expect_refusal = true;
        } else if (inside && !line.empty() && line[0] != '#') {
            // Taken before the line is added, so the size is the index the line is about to get.
            if (expect_refusal) scripts.back().refused.insert(scripts.back().lines.size());
            scripts.back().lines.push_back(line);
            expect_refusal = false;
        }
    }
    return scripts;
}

// The usages the document's tables give, from the first cell of each table whose header starts
// with `header` ("command" or "condition"): `step <seconds>`, ...
std::multiset<std::string> DocumentedUsages(const std::string& doc, const std::string& header) {
    std::multiset<std::string> usages;
    std::istringstream in(doc);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.starts_with("|")) {
            inside = false;
            continue;
        }
        if (line.starts_with("| " + header + " |")) {
            inside = true;
            continue;
        }
        if (!inside || line.starts_with("|---")) continue;
        std::string cell = line.substr(1, line.find(" |", 1) - 1);
        for (size_t at; (at = cell.find("\\|")) != std::string::npos;) cell.erase(at, 1);  // markdown's \|
        for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
            const size_t close = cell.find('`', open + 1);
            usages.insert(cell.substr(open + 1, close - open - 1));
            open = close;
        }
    }
    return usages;
}

// The usages `help` lists ("name arguments  -- help"), without the help.
std::multiset<std::string> ListedUsages(const Json& list) {
    std::multiset<std::string> usages;
    for (const Json& entry : list) {
        const std::string text = entry.get<std::string>();
        usages.insert(text.substr(0, text.find("  -- ")));
    }
    return usages;
}

TEST(DriverDocument, ListsEveryCommandAndConditionOfTheTableOnceWithItsArguments) {
    ScratchDataDir scratch("sprout_driver_doc_", ScratchDataDir::Use::Plain);
    const std::string cmd = "printf 'help\\nquit\\n' | '" SPROUT_BINARY_DIR "/sprout' --headless --quiet --data-dir '" +
                            scratch.str() + "'";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_TRUE(pipe);
    char buffer[1 << 16];
    std::string out;
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0) << out;
    const Json help = Json::parse(out.substr(0, out.find('\n')));
    const std::string doc = DriverDoc();
    // A command documented in two places (screenshot) is one row of the table.
    std::multiset<std::string> documented = DocumentedUsages(doc, "command");
    std::set<std::string> unique(documented.begin(), documented.end());
    const std::multiset<std::string> listed = ListedUsages(help["commands"]);
    EXPECT_EQ(std::multiset<std::string>(unique.begin(), unique.end()), listed);
    std::set<std::string> names;
    for (const std::string& usage : unique)
        EXPECT_TRUE(names.insert(usage.substr(0, usage.find(' '))).second) << "documented two ways: " << usage;
    EXPECT_EQ(DocumentedUsages(doc, "condition"), ListedUsages(help["conditions"]));
}

TEST_F(DriverTruth, EveryExampleInTheDriverDocumentRuns) {
    const std::string doc = DriverDoc();
    const std::vector<DocScript> scripts = DocScripts(doc);
    ASSERT_GE(scripts.size(), 2u);
    std::string all_lines;
    // The scripts follow each other in one run, as one session.
    for (const DocScript& script : scripts)
        for (size_t i = 0; i < script.lines.size(); ++i) {
            const std::string& line = script.lines[i];
            all_lines += line + "\n";
            Json answer = Run(line);
            if (script.refused.count(i)) {
                EXPECT_FALSE(answer["ok"].get<bool>()) << line;
                // The document quotes what the refusal says.
                EXPECT_NE(doc.find(answer.value("error", "?")), std::string::npos)
                    << "the document does not quote: " << answer.value("error", "");
            } else {
                EXPECT_TRUE(answer["ok"].get<bool>()) << line << "\n" << answer.dump();
            }
        }
    // Every object path the document names outside its list of tappable paths (held to a whole
    // life elsewhere) is one its scripts used.
    const size_t list = doc.find("## Every tappable path"), after = doc.find("\n## ", list + 1);
    ASSERT_NE(list, std::string::npos);
    const std::string named = doc.substr(0, list) + doc.substr(after);
    const std::regex path(R"((?:level_\d+|baby_room|GiftSelection|DontDestroyOnLoad):[A-Za-z0-9_/]+)");
    for (auto it = std::sregex_iterator(named.begin(), named.end(), path); it != std::sregex_iterator(); ++it)
        EXPECT_NE(all_lines.find(it->str()), std::string::npos) << it->str() << " is named but never run";
}

}  // namespace
}  // namespace sprout
