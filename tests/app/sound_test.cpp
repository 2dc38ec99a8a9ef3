// The game's sound as a player meets it, read through the driver's `audio` account (the tests
// open no device): the level's music and the cues of an answer at the moments they mark, the
// tense loop while a meter is low, silence during an ad, the birthday, and the options' switches
// kept across a restart.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>

#include "DriverPlay.h"
#include "WindowGameHarness.h"
#include "foundation/Accessibility.h"
#include "foundation/SaveData.h"
#include "level/ChoicesWidget.h"
#include "level/LevelAccess.h"
#include "platform/audio/Audio.h"
#include "platform/render/SdlInput.h"
#include "presentation/meters/StatusImpactParticle.h"
#include "presentation/meters/StatusImpactParticlesWidget.h"

namespace sprout {
namespace {

// Plays the game through driver commands and checks its sound in the JSON that `audio` returns.
// The helpers ask afresh on each call: `Music` gives the piece audible at that instant, while
// `HeardSince` filters the recorded effects by game time, so a test notes `Now()` before it acts
// and asks afterwards what was heard. The derived driver fixtures set a preference or a save in
// `BeforeBoot`, because the boot has to find it there. The window test at the end goes another
// way, with SDL events polled by `SdlInput` and `Audio::Instance()` read directly.
class SoundByDriver : public DriverPlay {
  protected:
    SoundByDriver() : DriverPlay("sprout_sound_") {}

    Json Audio() { return Run("audio"); }
    // Null means silence. The account's separate `piece` still names the theme while the music is
    // switched off, as the restart test checks.
    Json Music() { return Audio()["music"]; }
    // The effects heard after game time `since`, oldest first.
    std::vector<Json> HeardSince(double since) {
        std::vector<Json> out;
        // Held in a local because `Audio()` returns a temporary: looping straight over
        // `Audio()["effects"]` would leave the range pointing into a destroyed object.
        const Json audio = Audio();
        // The comparison is strict, so an effect stamped exactly `since` is left out. Callers that
        // want the effects of the noted frame itself pass the time less 1e-6.
        for (const Json& e : audio["effects"])
            if (e["time"].get<double>() > since) out.push_back(e);
        return out;
    }
    bool Heard(const std::string& name, double since) {
        for (const Json& e : HeardSince(since))
            if (e["name"] == name) return true;
        return false;
    }
    // Asks for no frames at all, just to read the game clock from the reply.
    double Now() { return Run("frames 0")["time"].get<double>(); }
    // Answers every question carefully, listening frame by frame through the birthday until
    // home's music comes (or two minutes of game): the pieces heard, in order, without repeats.
    std::vector<std::string> PlayToTheBirthdayListening() {
        std::vector<std::string> heard;
        // If the bound runs out first, the list comes back without "home" at its end, and it is
        // the caller's comparison that fails.
        for (int frame = 0; frame < 60 * 120 && (heard.empty() || heard.back() != "home"); ++frame) {
            // A wait of 0 asks whether an answer can be tapped right now, so frames without a
            // question go straight on to listening.
            if (Run("wait_until tappable " + Answer(0, 0) + " 0")["ok"].get<bool>()) {
                EXPECT_TRUE(TapWhenReady(Answer(0, CarefulAnswer())));
            }
            const Json music = Music();
            // Silence becomes an entry of its own: frames of level_baby, null, level_baby give
            // three entries, with "" in the middle.
            const std::string piece = music.is_null() ? "" : music.get<std::string>();
            if (heard.empty() || heard.back() != piece) heard.push_back(piece);
            Run("frames 1");
        }
        EXPECT_TRUE(Wait("tappable " + Next(0), 10)) << "the birthday window is up";
        return heard;
    }
};

TEST_F(SoundByDriver, LevelZeroPlaysItsThemeAndEachMeterSoundsWithItsIndicator) {
    ASSERT_TRUE(Wait("tappable " + Answer(0, 0))) << Scene();
    EXPECT_EQ(Music(), "level_baby") << "a baby's level, and the bars' first glide up from empty is no alarm";

    const int pick = CarefulAnswer();
    AssetsManager* assets = LevelAccess::Assets();
    ASSERT_TRUE(assets && assets->choices_widget);
    // Copied before the tap, so the impacts stay those of the answer given, whatever the widget
    // does with its current question afterwards.
    const ChoiceData choice = assets->choices_widget->current_choice_data->data[pick];
    const double tapped = Now();
    ASSERT_TRUE(TapWhenReady(Answer(0, pick)));
    const std::vector<Json> first = HeardSince(tapped - 1e-6);
    ASSERT_FALSE(first.empty()) << Audio().dump();
    EXPECT_EQ(first.front()["name"], "answer") << "the answer sounds in the frame it is tapped";
    // One frame, about 0.0167 s, is the most the cue may lag; the 1e-6 absorbs rounding.
    EXPECT_NEAR(first.front()["time"].get<double>(), tapped, 1.0 / 60 + 1e-6);

    // Frame by frame: each meter's sound is heard in the frame its indicator shows, up or down
    // as the number on it says; a meter the answer leaves alone stays silent.
    struct Meter {
        std::string name;
        float impact;
        // `shown` takes the game time at which the indicator is first seen active. Game time is
        // not negative, so -1 can stand for "not yet".
        double shown = -1, heard = -1;
    };
    std::vector<Meter> meters = {
        {"brain", choice.brain_impact}, {"heart", choice.heart_impact}, {"moral", choice.moral_impact}};
    std::map<std::string, double> heard;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        Run("frames 1");
        const double now = Now();
        // Fetched again in each frame, since the group may not exist yet just after the tap; while
        // it is null no meter is marked as shown.
        StatusImpactParticlesWidget* group = assets->choices_widget->impact_particles_widget.get();
        for (Meter& m : meters) {
            StatusImpactParticle* p = !group              ? nullptr
                                      : m.name == "brain" ? group->brain
                                      : m.name == "heart" ? group->heart
                                                          : group->moral;
            if (m.shown < 0 && p && p->gameObject()->activeSelf()) m.shown = now;
        }
        // The whole list since the tap is read again in each frame, but a name already in `heard`
        // keeps its first time, so a later repeat can't shift it.
        for (const Json& e : HeardSince(tapped))
            if (!heard.count(e["name"])) heard[e["name"]] = e["time"].get<double>();
    }
    int moved = 0;
    for (const Meter& m : meters) {
        const std::string up = "meter_" + m.name + "_up", down = "meter_" + m.name + "_down";
        // Comes before the zero-impact case on purpose: the indicator must show even for a meter
        // that does not move, and just its sound is absent.
        ASSERT_GE(m.shown, 0) << m.name << "'s indicator never showed";
        if (m.impact == 0.f) {
            EXPECT_FALSE(heard.count(up) || heard.count(down)) << m.name << " did not move";
            continue;
        }
        ++moved;
        const std::string& cue = m.impact > 0 ? up : down;
        ASSERT_TRUE(heard.count(cue)) << cue << " never sounded";
        // The tolerance is far below a frame's length, so cue and indicator must fall in the same
        // frame.
        EXPECT_NEAR(heard[cue], m.shown, 1e-6) << cue << " is heard with its indicator";
        EXPECT_FALSE(heard.count(m.impact > 0 ? down : up)) << m.name << " moved one way";
    }
    // Without this, an answer with three zero impacts would pass the loop with no cue checked.
    EXPECT_GT(moved, 0) << "the careful answer moves some meter";

    // The rest of the level, to the birthday: the fanfare, the confetti, and the coin counter
    // ticking as it counts up.
    const double before_birthday = Now();
    const std::vector<std::string> music = PlayToTheBirthdayListening();
    // Comparing the whole list also rules out a silent gap, which would appear as "", and an
    // "alarm" on the way.
    EXPECT_EQ(music, (std::vector<std::string>{"level_baby", "fanfare", "home"}))
        << "the fanfare, then the calm of home while the birthday window waits";
    EXPECT_TRUE(Heard("confetti", before_birthday));
    EXPECT_TRUE(Heard("coin_tick", before_birthday));
}

TEST_F(SoundByDriver, TheTenseLoopPlaysWhileAMeterIsLowAndAnAdSilencesTheGame) {
    ASSERT_TRUE(Wait("tappable " + Answer(0, 0))) << Scene();
    // A fatal failure inside a helper returns from that helper alone; the wrapper makes it end
    // this test as well.
    ASSERT_NO_FATAL_FAILURE(FailTheLevel(0));
    EXPECT_EQ(Music(), "alarm") << "an empty meter's alarm";
    EXPECT_TRUE(Heard("level_failed", 0));
    EXPECT_TRUE(Heard("countdown_tick", 0)) << "the continue offer counts down aloud";

    ASSERT_TRUE(TapWhenReady(Level(0) + kContinueWindow + "VideoButton"));
    ASSERT_EQ(Run("ad_state")["showing"]["kind"], "rewarded");
    const Json during = Audio();
    EXPECT_TRUE(during["music"].is_null()) << during.dump();
    EXPECT_TRUE(during["muted_for_ad"].get<bool>());
    // The list still holds what sounded before the ad, so silence shows as an unchanged count, not
    // as an empty list.
    const size_t heard_before = during["effects"].size();
    Run("step 1");
    // Had the ad closed during the step, the count compared below would say nothing about silence
    // under an ad.
    ASSERT_EQ(Run("ad_state")["showing"]["kind"], "rewarded") << "still the ad";
    EXPECT_EQ(Audio()["effects"].size(), heard_before) << "nothing sounds under the ad: " << Audio().dump();
    EXPECT_TRUE(Music().is_null());

    ASSERT_TRUE(Wait("ad_idle", 120));
    const Json after = Audio();
    EXPECT_FALSE(after["muted_for_ad"].get<bool>());
    EXPECT_FALSE(after["music"].is_null()) << "the sound comes back after the ad: " << after.dump();
    // The continue starts the question again from the meters before the failing answer: the tense
    // loop goes on only if one of them is still low once the bars have risen to it.
    ASSERT_TRUE(Wait("tappable " + Answer(0, 0)));
    // Gives the bars time to rise to the restored meters, so that the loop is judged by where they
    // settle.
    Run("game_time 1.5");
    AssetsManager* assets = LevelAccess::Assets();
    ASSERT_TRUE(assets && assets->game_manager);
    const CharacterSaveData& live = assets->game_manager->active_character_save_data;
    // The lowest meter decides, and the limit itself is not low: 60, 34, 80 expects the alarm,
    // while 60, 35, 80 expects the level's theme.
    const bool low = std::min({live.brain_health, live.heart_health, live.moral_health}) < 35.f;
    EXPECT_EQ(Music(), low ? "alarm" : "level_baby")
        << live.brain_health << " " << live.heart_health << " " << live.moral_health;
}

class SoundWithReducedMotion : public SoundByDriver {
  protected:
    void BeforeBoot() override { Accessibility::SetReduceMotion(true); }
    void TearDown() override {
        // The setting is static and outlives the fixture, so it is put back for the tests that
        // follow.
        Accessibility::SetReduceMotion(false);
        SoundByDriver::TearDown();
    }
};

TEST_F(SoundWithReducedMotion, StillConfettiStillSounds) {
    const std::vector<std::string> music = PlayToTheBirthdayListening();
    // This test does not wait for the first question, so the list may open with whatever the boot
    // plays; it looks for the fanfare instead of comparing the whole list.
    EXPECT_NE(std::find(music.begin(), music.end(), "fanfare"), music.end());
    EXPECT_TRUE(Heard("confetti", 0)) << "reduce motion stills the pieces, not the sound";
    EXPECT_TRUE(Heard("coin_tick", 0));
}

// Starts at home: the first level is done.
class SoundSwitches : public SoundByDriver {
  protected:
    static constexpr const char* kOptionsButton = "baby_room:HomeCanvas/HomeScreen/TopBar/OptionsButton";
    static constexpr const char* kPanel = "baby_room:HomeCanvas/OptionsMenu/Panel/";

    void BeforeBoot() override {
        SaveData record;
        record.current_level_index = 1;
        record.privacy_policy_accepted = true;
        StartFrom(record);
    }
    bool On(const std::string& toggle) {
        const std::optional<Json> e = Element(std::string("OptionsMenu/Panel/") + toggle);
        // A toggle that is not on screen reads as off too, so the test waits for the options panel
        // before it trusts a false.
        return e && e->value("is_on", false);
    }
    // Reads the record in the save file, so the checks cover what was stored and not just the
    // running state.
    Json SavedRecord() { return Run("save_file")["record"]; }
};

TEST_F(SoundSwitches, EachSwitchIsSavedAtOnceAndHonouredAfterARestart) {
    ASSERT_TRUE(Wait("tappable " + std::string(kOptionsButton), 60)) << Scene();
    EXPECT_EQ(Music(), "home");
    double t = Now();
    ASSERT_TRUE(TapWhenReady(kOptionsButton));
    EXPECT_TRUE(Heard("tap", t - 1e-6));
    EXPECT_TRUE(Heard("window_open", t - 1e-6));
    ASSERT_TRUE(Wait(std::string("tappable ") + kPanel + "MusicToggle"));
    EXPECT_TRUE(On("MusicToggle"));
    EXPECT_TRUE(On("SoundToggle"));

    ASSERT_TRUE(TapWhenReady(std::string(kPanel) + "MusicToggle"));
    EXPECT_TRUE(Music().is_null());
    EXPECT_EQ(SavedRecord()["background_music"], false) << "saved at the toggle";
    // The two switches are stored apart: MusicToggle changes `background_music`, and `all_music`
    // is the field behind SoundToggle despite its name.
    EXPECT_EQ(SavedRecord()["all_music"], true);
    ASSERT_TRUE(TapWhenReady(std::string(kPanel) + "SoundToggle"));
    EXPECT_EQ(SavedRecord()["all_music"], false);
    // Taken after SoundToggle is off, so the closing of the options and the second that follows
    // fall inside the silent span.
    t = Now();
    ASSERT_TRUE(Run("key escape")["handled"].get<bool>());  // closes the options
    Run("game_time 1");
    EXPECT_TRUE(HeardSince(t - 1e-6).empty()) << "effects are off: " << Audio().dump();

    Restart();
    ASSERT_TRUE(Wait("tappable " + std::string(kOptionsButton), 60)) << Scene();
    Json audio = Audio();
    // The theme is still chosen with the music off; `piece` names it while `music` stays null.
    EXPECT_EQ(audio["piece"], "home");
    EXPECT_TRUE(audio["music"].is_null()) << "music stays off after a restart";
    EXPECT_FALSE(audio["effects_on"].get<bool>());
    ASSERT_TRUE(TapWhenReady(kOptionsButton));
    ASSERT_TRUE(Wait(std::string("tappable ") + kPanel + "MusicToggle"));
    EXPECT_FALSE(On("MusicToggle")) << "the switch shows what is stored";
    EXPECT_FALSE(On("SoundToggle"));
    // Looks at the whole list with no start time, which works because the account begins anew with
    // the restart.
    EXPECT_TRUE(Audio()["effects"].empty()) << "no tap was heard with effects off";

    ASSERT_TRUE(TapWhenReady(std::string(kPanel) + "MusicToggle"));
    EXPECT_EQ(Music(), "home") << "switched on again, the home theme plays";
    EXPECT_EQ(SavedRecord()["background_music"], true);

    // Quieter effects: the same tap at the mix's fraction of its level.
    ASSERT_TRUE(TapWhenReady(std::string(kPanel) + "SoundToggle"));
    ASSERT_TRUE(TapWhenReady(std::string(kPanel) + "CloseButton"));
    ASSERT_TRUE(TapWhenReady(kOptionsButton));
    ASSERT_TRUE(TapWhenReady(std::string(kPanel) + "QuieterEffectsToggle"));
    ASSERT_TRUE(TapWhenReady(std::string(kPanel) + "CloseButton"));
    std::vector<float> taps;
    for (const Json& e : HeardSince(0))
        if (e["name"] == "tap") taps.push_back(e["volume"].get<float>());
    // Two taps sound at full level after the effects come back on, and the third with the quieter
    // switch in force. With a fraction of 0.5, say, taps at 0.8 would be followed by one at 0.4.
    ASSERT_EQ(taps.size(), 3u) << Audio().dump();
    EXPECT_EQ(taps[0], taps[1]);
    // The `sprout::` is needed, because inside this fixture plain `Audio` finds the helper method
    // and not the class.
    EXPECT_NEAR(taps[2], taps[0] * sprout::Audio::Instance().mix().quieter_effects, 1e-4);
    EXPECT_TRUE(Audio()["quieter_effects"].get<bool>());
}

}  // namespace
}  // namespace sprout

namespace sprout {
namespace {

// The game window, its events from SDL's queue: out of focus or minimised the sound holds.
class SoundInTheWindow : public WindowGameHarness {
  protected:
    SoundInTheWindow() : WindowGameHarness("sprout_sound_window_") {}
    // Built once the window is open, since it takes the renderer and the events, and released in
    // `BeforeClose` before those go away.
    void AfterOpen() override { input_ = std::make_unique<SdlInput>(renderer_, *events_); }
    void BeforeClose() override { input_.reset(); }
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        // Carries the id of the game's own window, as a real event from SDL would.
        e.window.windowID = SDL_GetWindowID(renderer_.window());
        SDL_PushEvent(&e);
        // The pushed event just sits in SDL's queue until this poll; the frame after it lets the
        // engine run with the new state before the test looks.
        input_->Poll();
        engine_.RunFrames(1);
    }
    std::unique_ptr<SdlInput> input_;
};

TEST_F(SoundInTheWindow, FocusLostOrMinimisedHoldsTheSoundUntilTheWindowComesBack) {
    SaveData record;
    record.privacy_policy_accepted = true;
    ASSERT_NO_FATAL_FAILURE(Boot(record));
    // Up to 600 frames for the first music; if none comes, the assertion after the loop stops the
    // test.
    for (int i = 0; i < 600 && Audio::Instance().AudibleMusic().empty(); ++i) {
        input_->Poll();
        engine_.RunFrames(1);
    }
    ASSERT_EQ(Audio::Instance().AudibleMusic(), "level_baby");
    const struct {
        Uint8 away, back;
    } cases[] = {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                 {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}};
    // Both cases run in one game, so the second also relies on the first having brought the music
    // back.
    for (const auto& c : cases) {
        Window(c.away);
        // Cast to int because a `Uint8` would be printed as a character.
        EXPECT_TRUE(Audio::Instance().Paused()) << int(c.away);
        EXPECT_EQ(Audio::Instance().AudibleMusic(), "") << int(c.away);
        Window(c.back);
        EXPECT_FALSE(Audio::Instance().Paused()) << int(c.back);
        EXPECT_EQ(Audio::Instance().AudibleMusic(), "level_baby") << int(c.back);
    }
}

}  // namespace
}  // namespace sprout
