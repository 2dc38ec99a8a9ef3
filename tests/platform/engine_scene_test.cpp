/*
 * Checks what the engine does between and during frames: replacing scenes, stepping animator
 * states, firing timeline signals and blending cameras. The fixture registers two scene builders
 * whose root objects count their own destruction, which lets the scene test see what a load
 * removed. The other tests build their objects directly and advance time by amounts chosen to land
 * just before or after a boundary.
 */
#include <gtest/gtest.h>

#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TimelinePlayer.h"
#include "platform/engine/VirtualCamera.h"

using namespace sprout;

namespace {

// Reset in SetUp, because the count is global and would carry over between tests.
int g_destroyed = 0;
struct Counted : Behaviour<Counted> {
    void OnDestroy() override { ++g_destroyed; }
};

class Scenes : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        Log::SetEcho(false);
        g_destroyed = 0;
        engine.RegisterScene("menu", [](Scene&) {
            Object::Create("menu_root")->AddComponent<Counted>();
            return true;
        });
        // The {N} part stands for digits: "level_0" and "level_12" match, "level_" and "level_1x"
        // do not. The builder receives the concrete name through the scene and uses it in its
        // root's name.
        engine.RegisterScene("level_{N}", [](Scene& s) {
            Object::Create("root_of_" + s.name())->AddComponent<Counted>();
            return true;
        });
    }
    Engine engine;
};

TEST_F(Scenes, LoadIsDeferredAndReplacesAllButSurvivors) {
    Object* keep = Object::Create("global");
    keep->AddComponent<Counted>();
    Object::DontDestroyOnLoad(keep);
    engine.LoadScene("menu");
    EXPECT_EQ(engine.FindObject("menu_root"), nullptr) << "not before the frame boundary";
    engine.RunFrames(1);
    EXPECT_EQ(engine.ActiveSceneName(), "menu");
    ASSERT_NE(engine.FindObject("menu_root"), nullptr);
    engine.LoadScene("level_12");
    engine.RunFrames(1);
    EXPECT_EQ(engine.ActiveSceneName(), "level_12");
    EXPECT_EQ(engine.FindObject("menu_root"), nullptr);
    // The part before the colon names the scene, so objects of several loaded scenes can be told
    // apart.
    EXPECT_NE(engine.FindObject("level_12:root_of_level_12"), nullptr);
    EXPECT_EQ(engine.FindObject("global"), keep);
    // The surviving object carries a counter too, so wrongly destroying it would make this 2.
    EXPECT_EQ(g_destroyed, 1) << "the old scene's object, destroyed exactly once";
    engine.LoadScene("menu", LoadSceneMode::Additive);
    engine.RunFrames(1);
    EXPECT_EQ(engine.ActiveSceneName(), "level_12") << "additive loads keep the active scene";
    EXPECT_NE(engine.FindObject("menu:menu_root"), nullptr);
    EXPECT_NE(engine.FindObject("level_12:root_of_level_12"), nullptr);
}

TEST_F(Scenes, UnknownNamesAndPatternsAreRefused) {
    EXPECT_TRUE(engine.HasBuilder("level_0"));
    EXPECT_FALSE(engine.HasBuilder("level_"));
    EXPECT_FALSE(engine.HasBuilder("level_1x"));
    engine.LoadScene("nowhere");
    // An unknown name is refused at the call itself: nothing is left pending, and the refusal is
    // logged.
    EXPECT_FALSE(engine.IsLoadPending());
    EXPECT_TRUE(Log::Contains("no scene named \"nowhere\""));
}

// The two clips last 0.5 and 0.25 seconds and move on by themselves when they end. "close" is
// accepted only from "shown", which the test uses to leave a trigger waiting.
const char* kWindowController = R"({
  "default": "hidden",
  "states": [
    {"name": "hidden"},
    {"name": "open", "length": 0.5, "end_event": "OpenComplete", "next": "shown"},
    {"name": "shown"},
    {"name": "close", "length": 0.25, "end_event": "CloseComplete", "next": "hidden"}
  ],
  "transitions": [
    {"trigger": "open", "to": "open"},
    {"from": "shown", "trigger": "close", "to": "close"}
  ]
})";

TEST_F(Scenes, AnimatorTriggersAndClipEndEvents) {
    std::string err;
    auto ctrl = AnimatorController::FromJsonText(kWindowController, "window.json", &err);
    ASSERT_TRUE(ctrl) << err;
    Object* o = Object::Create("window");
    auto* anim = o->AddComponent<Animator>();
    anim->controller = ctrl;
    o->SetActive(false);
    o->SetActive(true);  // re-enabled: starts at the default state
    std::vector<std::string> events;
    anim->AddEventHandler("OpenComplete", [&] { events.push_back("open"); });
    anim->AddEventHandler("CloseComplete", [&] { events.push_back("close"); });
    anim->SetTrigger("close");  // not valid from "hidden": stays set, unused
    anim->SetTrigger("open");
    engine.RunFor(0.4);
    EXPECT_EQ(anim->CurrentState(), "open");
    EXPECT_TRUE(events.empty());
    // 0.4 seconds is short of the 0.5 second clip; 0.6 in total is past its end, so the event has
    // fired once.
    engine.RunFor(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"open"}));
    // The exact state is left open: the waiting "close" trigger may already have moved the
    // animator on from "shown".
    EXPECT_NE(anim->CurrentState(), "open");
    engine.RunFor(0.5);  // the stale "close" trigger now fires from "shown"
    EXPECT_EQ(events, (std::vector<std::string>{"open", "close"}));
    EXPECT_EQ(anim->CurrentState(), "hidden");
    anim->SetEnabled(false);
    anim->SetTrigger("open");
    engine.RunFor(1.0);
    EXPECT_EQ(anim->CurrentState(), "hidden") << "a disabled animator does not run";
}

TEST_F(Scenes, AnimatorControllerErrorsNameTheProblem) {
    std::string err;
    EXPECT_FALSE(AnimatorController::FromJsonText(R"({"states":[{"name":"a","next":"b"}]})", "x.json", &err));
    EXPECT_EQ(err, "x.json: states[0].next: \"b\" is not a state");
    // The same string is reused, so the next check also shows that the new message replaces the
    // old one.
    EXPECT_FALSE(AnimatorController::FromJsonText("{", "y.json", &err));
    EXPECT_EQ(err, "y.json: not a JSON object");
}

TEST_F(Scenes, TimelineFiresEachSignalOnceInGameTime) {
    Object* o = Object::Create("director");
    // Built hidden so that the signals and the handler are in place before playing starts.
    o->SetActive(false);
    auto* tl = o->AddComponent<TimelinePlayer>();
    // Listed out of time order on purpose; they are expected to fire by time.
    tl->signals = {{1.0, "AskThisQuestion", {}}, {0.0, "ActivateCamera", {{"index", 1}}}, {2.0, "End", {}}};
    std::vector<std::string> fired;
    tl->on_signal = [&](const TimelineSignal& s) { fired.push_back(s.name); };
    o->SetActive(true);
    // The signal at time 0 fires inside SetActive, before any frame.
    EXPECT_EQ(fired, (std::vector<std::string>{"ActivateCamera"}));
    Time::timeScale = 0.001f;
    // Five real seconds at this scale are 0.005 game seconds, far short of the signal at 1.0. The
    // later 2.1 seconds carry the timeline past 2.0.
    engine.RunFor(5);
    EXPECT_EQ(fired.size(), 1u);
    Time::timeScale = 1.f;
    engine.RunFor(2.1);
    EXPECT_EQ(fired, (std::vector<std::string>{"ActivateCamera", "AskThisQuestion", "End"}));
    EXPECT_FALSE(tl->IsPlaying());
}

TEST_F(Scenes, CameraBrainCutsToFirstAndBlendsToNewest) {
    engine.camera_brain().default_blend = 1.5f;
    Object* a = Object::Create("camA");
    a->transform.local_position = {0, 0, -10};
    a->AddComponent<VirtualCamera>();
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(engine.camera_brain().State().position.x, 0.f);
    Object* b = Object::Create("camB");
    b->transform.local_position = {10, 0, -10};
    b->AddComponent<VirtualCamera>();
    engine.RunFor(0.75);
    float mid = engine.camera_brain().State().position.x;
    // Half of the 1.5 second blend has passed. The wide range proves movement without fixing the
    // shape of the curve.
    EXPECT_GT(mid, 2.f);
    EXPECT_LT(mid, 8.f);
    EXPECT_TRUE(engine.camera_brain().IsBlending());
    // 0.75 + 0.8 = 1.55 seconds, just past the blend, so the position must be exactly that of the
    // new camera.
    engine.RunFor(0.8);
    EXPECT_FLOAT_EQ(engine.camera_brain().State().position.x, 10.f);
    b->SetActive(false);  // back to A, blending again
    engine.RunFrames(1);
    EXPECT_EQ(engine.camera_brain().LiveCamera(), a->GetComponent<VirtualCamera>());
    EXPECT_TRUE(engine.camera_brain().IsBlending());
}

}  // namespace
