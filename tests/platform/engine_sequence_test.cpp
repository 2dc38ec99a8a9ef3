/*
 * Checks the coroutines that components run across frames: when they start, what resumes them and
 * what ends them. A started sequence runs inside the call up to its first wait, and the engine
 * resumes it from later frames. It belongs to its component, so hiding or destroying the object
 * also destroys its suspended frames. The tests follow this through a trace of reached steps and
 * through flags set by destructors inside the frames.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

using namespace sprout;

namespace {

struct Runner : Behaviour<Runner> {
    std::vector<std::string> trace;
    bool* destroyed_flag = nullptr;

    Sequence Inner() {
        trace.push_back("inner.begin");
        co_await Wait(1.0);
        trace.push_back("inner.end");
    }
    // Awaiting another sequence suspends this one until the inner one has finished, and both then
    // go on in the same frame.
    Sequence Outer() {
        trace.push_back("outer.begin");
        co_await Inner();
        trace.push_back("outer.after-inner");
        co_await NextFrame();
        trace.push_back("outer.end");
    }
    Sequence WaitFor(double s) {
        co_await Wait(s);
        trace.push_back("waited");
    }
};

// A frame local that tells when the coroutine frame is destroyed.
struct Flag {
    bool* f;
    ~Flag() { *f = true; }
};
// The coroutine frame holds only a reference and a pointer, so the runner and the flag must
// outlive it.
Sequence Guarded(Runner& r, bool* inner_gone) {
    Flag flag{inner_gone};
    co_await Wait(10.0);
    // Reached only if the ten second wait completes, so an empty trace proves the sequence was cut
    // off.
    r.trace.push_back("never");
}
Sequence Parent(Runner& r, bool* inner_gone, bool* outer_gone) {
    Flag flag{outer_gone};
    co_await Guarded(r, inner_gone);
    r.trace.push_back("never");
}

class Sequences : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        Log::SetEcho(false);
        obj = Object::Create("runner");
        runner = obj->AddComponent<Runner>();
    }
    Engine engine;
    Object* obj = nullptr;
    Runner* runner = nullptr;
};

TEST_F(Sequences, RunsToFirstWaitAtOnceThenNestedToTheEnd) {
    runner->StartSequence(runner->Outer());
    // Both beginnings are recorded before any frame has run, the nested one included.
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"outer.begin", "inner.begin"}));
    engine.RunFor(0.9);
    EXPECT_EQ(runner->trace.size(), 2u);
    while (runner->trace.size() < 4) engine.RunFrames(1);
    EXPECT_EQ(runner->trace[2], "inner.end");
    EXPECT_EQ(runner->trace[3], "outer.after-inner");
    engine.RunFrames(1);
    EXPECT_EQ(runner->trace.back(), "outer.end");
    EXPECT_EQ(runner->RunningSequences(), 0);
}

TEST_F(Sequences, GameTimeWaitsCrawlUnderTimeScale) {
    runner->StartSequence(runner->WaitFor(2.0));
    Time::timeScale = 0.001f;
    engine.RunFor(10.0);  // 10 real seconds = 0.01 game seconds
    EXPECT_TRUE(runner->trace.empty());
    Time::timeScale = 1.f;
    engine.RunFor(2.0);
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"waited"}));
}

TEST_F(Sequences, HidingTheObjectDestroysNestedFrames) {
    bool inner_gone = false, outer_gone = false;
    runner->StartSequence(Parent(*runner, &inner_gone, &outer_gone));
    // Running frames first makes sure that a suspended sequence, not one just started, is being
    // ended.
    engine.RunFrames(2);
    EXPECT_FALSE(inner_gone);
    obj->SetActive(false);
    // The frames are destroyed inside SetActive itself, both the nested one and the one awaiting
    // it.
    EXPECT_TRUE(inner_gone);
    EXPECT_TRUE(outer_gone);
    obj->SetActive(true);
    // Eleven seconds outlast the ten second wait, so a sequence that resumed on showing would have
    // left a trace.
    engine.RunFor(11);
    EXPECT_TRUE(runner->trace.empty());
    EXPECT_EQ(runner->RunningSequences(), 0);
}

TEST_F(Sequences, DestroyingTheObjectEndsItsSequences) {
    bool inner_gone = false, outer_gone = false;
    runner->StartSequence(Parent(*runner, &inner_gone, &outer_gone));
    Object::Destroy(obj);
    EXPECT_FALSE(outer_gone) << "still alive until the end of the frame";
    engine.RunFrames(1);
    EXPECT_TRUE(inner_gone);
    EXPECT_TRUE(outer_gone);
    EXPECT_EQ(engine.SequenceCount(), 0u);
}

struct SelfHider : Behaviour<SelfHider> {
    int after = 0;
    Sequence Run() {
        co_await NextFrame();
        gameObject()->SetActive(false);  // ends this very sequence at its next wait
        ++after;
        co_await NextFrame();
        ++after;
    }
};

TEST_F(Sequences, ASequenceThatHidesItsOwnObjectStopsSafely) {
    auto* s = obj->AddComponent<SelfHider>();
    s->StartSequence(s->Run());
    engine.RunFrames(3);
    // The step after hiding still runs, because the sequence is in the middle of its own code. The
    // step after the next wait does not.
    EXPECT_EQ(s->after, 1);
    EXPECT_EQ(s->RunningSequences(), 0);
}

TEST_F(Sequences, RefusedOnInactiveObjectAndStoppable) {
    obj->SetActive(false);
    // An id of 0 means the sequence was refused; a started one has an id that StopSequence
    // accepts.
    EXPECT_EQ(runner->StartSequence(runner->WaitFor(0.1)), 0u);
    obj->SetActive(true);
    SequenceId id = runner->StartSequence(runner->WaitFor(0.5));
    EXPECT_NE(id, 0u);
    runner->StopSequence(id);
    engine.RunFor(1.0);
    EXPECT_TRUE(runner->trace.empty());
}

TEST_F(Sequences, EndOfFrameAndWaitUntil) {
    struct R : Behaviour<R> {
        std::vector<std::string> t;
        bool go = false;
        Sequence Run() {
            co_await EndOfFrame();
            t.push_back("eof");
            // The condition is checked again in later frames, so five frames pass without effect
            // until the flag is set, and one more is enough.
            co_await WaitUntil([this] { return go; });
            t.push_back("go");
        }
    };
    auto* r = obj->AddComponent<R>();
    bool rendered = false;
    engine.on_render = [&] { rendered = true; };
    r->StartSequence(r->Run());
    engine.RunFrames(1);
    EXPECT_TRUE(rendered);
    EXPECT_EQ(r->t, (std::vector<std::string>{"eof"}));
    engine.RunFrames(5);
    EXPECT_EQ(r->t.size(), 1u);
    r->go = true;
    engine.RunFrames(1);
    EXPECT_EQ(r->t.back(), "go");
}

TEST_F(Sequences, InvokeUsesGameTimeAndDiesWithItsComponent) {
    int calls = 0;
    runner->Invoke(1.0, [&] { ++calls; });
    engine.RunFor(0.95);
    EXPECT_EQ(calls, 0);
    // 0.95 seconds is short of the delay and 1.05 is past it.
    engine.RunFor(0.1);
    EXPECT_EQ(calls, 1);
    // A zero delay still waits for the next frame, so callers never see the callback run inside
    // Invoke.
    runner->Invoke(0.0, [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "never inside the call";
    engine.RunFrames(1);
    EXPECT_EQ(calls, 2);
    runner->Invoke(0.5, [&] { ++calls; });
    // Destroyed with a call still pending; the second that follows would be enough for it to fire.
    Object::Destroy(obj);
    engine.RunFor(1.0);
    EXPECT_EQ(calls, 2);
}

}  // namespace
