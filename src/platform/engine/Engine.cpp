// The engine: one frame (Tick), scene loads at frame boundaries, posted callbacks, the update,
// invoke and sequence passes, and deferred destruction. The window, the headless driver, the
// bot and every test run frames through it.
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/FrameTimes.h"
#include "platform/engine/Log.h"
#include "platform/engine/StopRequest.h"
#include "platform/engine/Time.h"

namespace sprout {

namespace {
Engine* g_current = nullptr;
}

// One started sequence. `root` owns the coroutine and `parked` is the handle to resume next;
// `kind`, `until`, `frame` and `pred` say when. While `running` is set its code is on the stack,
// so a stop sets `cancelled` and Resume finishes the entry later. A finished entry stays in the
// list until CompactSequences.
struct Engine::SequenceEntry {
    Component* owner;
    SequenceId id;
    Sequence root;
    coro::coroutine_handle<> parked;
    detail::WaitKind kind = detail::WaitKind::None;
    double until = 0;
    uint64_t frame = 0;
    std::function<bool()> pred;
    bool running = false;
    bool cancelled = false;
    bool finished = false;
};

namespace {
Engine::SequenceEntry* g_running = nullptr;  // the sequence whose code is executing
}

// Rethrowing recovers the exception's type for the log. Returning normally sends the coroutine on
// to its final suspend point, so the exception does not travel up into the frame loop.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Engine: timed sequence ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Engine: timed sequence ended by an unknown exception");
    }
}

// Records on the running entry what `h` waits for; RunSequences reads it back. The frame stamp
// makes a wait of zero seconds last until the next frame.
void detail::ParkCurrent(coro::coroutine_handle<> h, WaitKind kind, double value, std::function<bool()> pred) {
    auto* e = g_running;
    if (!e) {
        // Only sequences started with StartSequence can wait; anything else is a bug in the caller.
        Log::Error("Engine: a timed sequence waited without being started on a component");
        return;
    }
    e->parked = h;
    e->kind = kind;
    e->frame = Time::frameCount;
    if (kind == WaitKind::GameTime)
        e->until = Time::time + value;
    else if (kind == WaitKind::RealTime)
        e->until = Time::unscaledTime + value;
    e->pred = std::move(pred);
}

Engine::Engine() {
    g_current = this;
    // Kept apart from scenes_, so a Single load, which empties that list, leaves it alone.
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    scenes_.push_back(std::make_unique<Scene>("Untitled"));
    active_scene_ = scenes_.back().get();
}

Engine::~Engine() {
    // Runs while this engine is still current, so destruction hooks can still reach it through
    // Current().
    Clear();
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() { return *g_current; }
bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::Clear() {
    for (auto& s : scenes_) DestroyScene(s.get());
    DestroyScene(persistent_.get());
    // The hooks must run before the lists below are emptied and the scenes freed, since destroying
    // an object goes through its scene, sequences, invokes and pending starts.
    ProcessDestroys();
    scenes_.clear();
    sequences_.clear();
    invokes_.clear();
    updates_.clear();
    pending_starts_.clear();
    posted_.clear();
    scenes_.push_back(std::make_unique<Scene>("Untitled"));
    active_scene_ = scenes_.back().get();
}

// ---------------------------------------------------------------- frame loop

void Engine::Tick(double unscaled_dt) {
    // Clocks move before anything else, so the whole frame sees one time. With a timeScale of 0.5,
    // a 0.02 second step adds 0.02 to unscaled time and 0.01 to game time.
    Time::unscaledDeltaTime = static_cast<float>(unscaled_dt);
    Time::unscaledTime += unscaled_dt;
    Time::deltaTime = static_cast<float>(unscaled_dt * Time::timeScale);
    Time::time += unscaled_dt * Time::timeScale;
    ++Time::frameCount;
    FrameTimes::BeginFrame();

    if (!pending_loads_.empty()) FrameTimes::Note(FrameKind::SceneLoad);
    // Loads come before the start and update passes, so components enabled while a scene is built
    // can start and update in this same frame.
    ProcessSceneLoads();
    RunPosted();
    if (on_input) on_input();
    RunStarts();
    RunUpdates();
    RunInvokes();
    RunSequences(false);
    // The camera moves after updates, invokes and sequences, so it samples where objects ended up
    // this frame, and before the late hooks and rendering that follow.
    camera_brain_.Tick(Time::deltaTime);
    if (camera_brain_.IsBlending()) FrameTimes::Note(FrameKind::Blend);
    for (auto& h : late_hooks) h();
    if (on_render) on_render();
    // End-of-frame waits resume after rendering but ahead of destruction, so objects destroyed
    // during this frame can still be reached.
    RunSequences(true);
    ProcessDestroys();
    CompactSequences();
    FrameTimes::EndFrame();
}

// Both end early at a stop request (see StopRequest.h): a day's step must not outlive a SIGTERM.
void Engine::RunFor(double seconds) {
    // The small margin keeps rounding in the summed steps from costing an extra frame when the
    // total lands just short of the end.
    double end = Time::unscaledTime + seconds - 1e-9;
    while (Time::unscaledTime < end && !StopRequest::Requested()) Tick(kHeadlessStep);
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames && !StopRequest::Requested(); ++i) Tick(kHeadlessStep);
}

void Engine::Post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

void Engine::RunPosted() {
    if (posted_.empty()) return;
    // The queue trades places with the one emptied last frame, so posting in steady play
    // allocates nothing (a callback that runs a frame itself makes a queue of its own).
    std::vector<std::function<void()>> now = std::move(spare_posted_);
    // Callbacks run from the local list, so one that posts again adds to posted_ and waits for the
    // next frame instead of growing the list being walked.
    now.swap(posted_);
    for (auto& fn : now) fn();
    // Frees the callbacks but keeps the storage for reuse.
    now.clear();
    spare_posted_ = std::move(now);
}

namespace {
// Whether the component's type has an Update of its own: the update pass calls only those (most
// components only react to hooks and events). Where the compiler cannot tell, every one is called.
bool HasOwnUpdate(Component* c) {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
    using Fn = void (*)(Component*);
    // A bare Component resolves Update to the base version. When the function resolved for `c` has
    // another address, its type overrides Update.
    static Component probe;
    static const Fn base = reinterpret_cast<Fn>(probe.*(&Component::Update));
    return reinterpret_cast<Fn>(c->*(&Component::Update)) != base;
#pragma GCC diagnostic pop
#else
    (void)c;
    return true;
#endif
}
}  // namespace

void Engine::RegisterUpdate(Component* c) {
    if (HasOwnUpdate(c)) {
        // The slot is remembered so UnregisterUpdate can find it without a search; compaction must
        // keep it current.
        c->update_index_ = static_cast<int>(updates_.size());
        updates_.push_back(c);
    }
    // Queued even when the type has no Update of its own, because Start is still owed.
    if (!c->started_) pending_starts_.push_back(c);
}

void Engine::UnregisterUpdate(Component* c) {
    if (c->update_index_ >= 0) {
        // The slot is blanked, not erased: RunUpdates may be walking the list, and erasing would
        // shift the slots other components remember.
        updates_[c->update_index_] = nullptr;
        c->update_index_ = -1;
        updates_dirty_ = true;
    }
    // pending_starts_ is checked against on_enable_called_ when it runs.
}

void Engine::RunStarts() {
    // Starts may enable more components; those start in this same pass.
    for (size_t i = 0; i < pending_starts_.size(); ++i) {
        Component* c = pending_starts_[i];
        // Null marks a component destroyed while queued. One disabled before its turn is dropped
        // unstarted, and RegisterUpdate queues it again later. If it was queued twice, started_
        // stops the second call.
        if (!c || c->started_ || !c->on_enable_called_ || c->destroy_pending_) continue;
        // Set before the call, so being enabled again inside Start does not queue it once more.
        c->started_ = true;
        c->Start();
    }
    pending_starts_.clear();
}

void Engine::RunUpdates() {
    in_update_phase_ = true;
    // The count is fixed here, so components registered during the pass get their first Update
    // next frame.
    size_t n = updates_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updates_[i];
        if (c && c->started_) c->Update();
    }
    in_update_phase_ = false;
    // Closes the gaps in order and renumbers: [A, null, B] becomes [A, B], and B's index goes from
    // 2 to 1.
    if (updates_dirty_) {
        size_t w = 0;
        for (size_t r = 0; r < updates_.size(); ++r) {
            if (!updates_[r]) continue;
            updates_[r]->update_index_ = static_cast<int>(w);
            updates_[w++] = updates_[r];
        }
        updates_.resize(w);
        updates_dirty_ = false;
    }
}

// ---------------------------------------------------------------- invokes

void Engine::Invoke(Component* owner, double delay, std::function<void()> fn) {
    // The frame number holds even a zero delay back until the next frame.
    invokes_.push_back({owner, Time::time + delay, Time::frameCount, std::move(fn)});
}

void Engine::CancelInvokes(Component* owner) {
    // Entries are marked and left for RunInvokes to erase, so a callback may cancel without
    // shifting the list under that loop.
    for (auto& i : invokes_)
        if (i.owner == owner) i.cancelled = true;
}

void Engine::RunInvokes() {
    // Invokes added by a callback lie past this count and are left for a later frame.
    size_t n = invokes_.size();
    bool any_done = false;
    for (size_t i = 0; i < n; ++i) {
        auto& e = invokes_[i];
        if (e.cancelled) {
            any_done = true;
            continue;
        }
        // The tolerance absorbs rounding in summed time: an invoke due at 1.0 runs at 0.9999995
        // instead of a frame later.
        if (e.frame >= Time::frameCount || Time::time + 1e-6 < e.due) continue;
        // Marked before the call because `e` may dangle after it. The mark also lets the erase
        // below remove the entry.
        e.cancelled = true;
        any_done = true;
        auto fn = std::move(e.fn);  // the vector may grow inside fn
        fn();
    }
    if (any_done) std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

// ---------------------------------------------------------------- sequences

SequenceId Engine::StartSequence(Component* owner, Sequence seq) {
    if (!seq.Valid()) return 0;
    if (!owner->object_ || !owner->object_->active_in_hierarchy_ || owner->destroy_pending_) {
        Log::Error("Engine: a timed sequence cannot start on \"" + (owner->object_ ? owner->object_->Path() : "?") +
                   "\": the object is inactive");
        return 0;
    }
    // Each entry has its own heap block, so `raw` stays valid when the sequence starts others and
    // the list grows.
    auto e = std::make_unique<SequenceEntry>();
    e->owner = owner;
    e->id = next_sequence_id_++;
    e->root = std::move(seq);
    SequenceEntry* raw = e.get();
    sequences_.push_back(std::move(e));
    // Counted before the first run, because a sequence that ends without waiting is uncounted
    // again inside Resume.
    ++owner->sequence_count_;
    Resume(raw, raw->root.Handle());
    return raw->id;
}

void Engine::Resume(SequenceEntry* e, coro::coroutine_handle<> h) {
    // Sequences nest: one may start another, which runs at once inside it. Restoring the previous
    // entry lets the outer one park correctly afterwards.
    SequenceEntry* prev = g_running;
    g_running = e;
    e->running = true;
    // The old wait is cleared first, so what is recorded after the resume is the new one. `h` is a
    // copy and survives the clearing.
    e->kind = detail::WaitKind::None;
    e->parked = {};
    h.resume();
    e->running = false;
    g_running = prev;
    // A stop requested by the sequence's own code takes effect here, once control has left it;
    // destroying a coroutine that is still executing is undefined.
    if (e->cancelled || e->root.Done()) FinishEntry(e);
}

void Engine::FinishEntry(SequenceEntry* e) {
    if (e->finished) return;
    // Set before the reset, since destroying the coroutine runs the destructors of its locals, and
    // a stop call from one of them must not finish the entry twice or lower the count again.
    e->finished = true;
    e->root.Reset();  // destroys the whole chain of nested frames
    e->pred = {};
    --e->owner->sequence_count_;
    sequences_dirty_ = true;
}

void Engine::StopSequence(Component* owner, SequenceId id) {
    for (auto& e : sequences_) {
        if (e->owner != owner || e->id != id || e->finished) continue;
        if (e->running)
            e->cancelled = true;
        else
            FinishEntry(e.get());
    }
}

void Engine::StopAllSequences(Component* owner) {
    // Destruction calls this for every component, so those without sequences skip the walk.
    if (owner->sequence_count_ == 0) return;
    for (auto& e : sequences_) {
        if (e->owner != owner || e->finished) continue;
        if (e->running)
            e->cancelled = true;
        else
            FinishEntry(e.get());
    }
}

void Engine::RunSequences(bool end_of_frame) {
    using detail::WaitKind;
    // Sequences started during this pass have already run to their first wait, so they are not
    // visited until a later pass.
    size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        SequenceEntry* e = sequences_[i].get();
        // The running test matters when a sequence's code runs a frame itself: its coroutine is
        // not suspended and must not be resumed.
        if (e->finished || e->running || !e->parked) continue;
        bool due = false;
        switch (e->kind) {
            case WaitKind::EndOfFrame:
                // No frame test here: a wait made earlier in this frame ends in this frame. One
                // made during the end-of-frame pass waits for the next, as an entry is visited
                // once per pass.
                due = end_of_frame;
                break;
            case WaitKind::Frame:
                due = !end_of_frame && e->frame < Time::frameCount;
                break;
            case WaitKind::GameTime:
                due = !end_of_frame && e->frame < Time::frameCount && Time::time + 1e-6 >= e->until;
                break;
            case WaitKind::RealTime:
                due = !end_of_frame && e->frame < Time::frameCount && Time::unscaledTime + 1e-6 >= e->until;
                break;
            case WaitKind::Until:
                // The predicate comes last, so it is not called in the frame that began the wait
                // or in the end-of-frame pass.
                due = !end_of_frame && e->frame < Time::frameCount && e->pred();
                break;
            case WaitKind::None:
                break;
        }
        if (due) Resume(e, e->parked);
    }
}

void Engine::CompactSequences() {
    // Erasing is kept out of the passes, which walk the list by index and hold entry pointers.
    if (!sequences_dirty_) return;
    std::erase_if(sequences_, [](const std::unique_ptr<SequenceEntry>& e) { return e->finished; });
    sequences_dirty_ = false;
}

// ---------------------------------------------------------------- destruction

void Engine::QueueDestroy(Object* o) {
    // Repeated requests are ignored, so an object is queued and freed once.
    if (o->destroy_pending_) return;
    o->destroy_pending_ = true;
    destroy_objects_.push_back(o);
}

void Engine::QueueDestroy(Component* c) {
    if (c->destroy_pending_) return;
    destroy_components_.push_back(c);
    // Still "there" until the end of the frame, but no longer found by lookups.
    c->destroy_pending_ = true;
}

void Engine::ProcessDestroys() {
    // OnDestroy may destroy more; keep going until nothing is queued.
    while (!destroy_objects_.empty() || !destroy_components_.empty()) {
        // Hooks may queue more while this batch runs, so it is moved out and the loop picks up the
        // additions. Components go before objects, while the objects that hold them still exist.
        auto comps = std::move(destroy_components_);
        destroy_components_.clear();
        for (Component* c : comps) DestroyComponentNow(c);
        auto objs = std::move(destroy_objects_);
        destroy_objects_.clear();
        // A queued object inside another queued object goes with its ancestor; decide that
        // before anything is freed.
        std::erase_if(objs, [](Object* o) {
            for (Object* p = o->parent_; p; p = p->parent_)
                if (p->destroy_pending_) return true;
            return false;
        });
        for (Object* o : objs) DestroyObjectNow(o);
    }
}

void Engine::DestroyComponentNow(Component* c) {
    Object* o = c->object_;
    if (c->on_enable_called_) {
        c->on_enable_called_ = false;
        UnregisterUpdate(c);
        c->OnDisable();
    }
    StopAllSequences(c);
    CancelInvokes(c);
    // A component that never woke gets no OnDestroy.
    if (c->awoken_) c->OnDestroy();
    // The queue holds raw pointers, so this one must be blanked before the component is freed and
    // RunStarts looks at it.
    for (auto& p : pending_starts_)
        if (p == c) p = nullptr;
    auto& list = o->components_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == c) {
            // Holds the component until its slot is gone and the revision is raised, so its
            // destructor runs against a consistent list.
            auto keep = std::move(list[i]);
            list.erase(list.begin() + i);
            ++Object::tree_revision_;
            break;
        }
}

void Engine::DestroyObjectNow(Object* o) {
    // Hooks first, for the whole subtree, then free it in one go.
    std::vector<Object*> all;
    // Parents enter `all` before their descendants. For A holding B holding C the order is A, B,
    // C, and the reverse walk below calls OnDestroy on C, then B, then A.
    std::vector<Object*> stack{o};
    while (!stack.empty()) {
        Object* cur = stack.back();
        stack.pop_back();
        cur->destroy_pending_ = true;
        all.push_back(cur);
        for (auto& ch : cur->children_) stack.push_back(ch.get());
    }
    for (Object* cur : all) {
        for (auto& c : cur->components_) {
            // Set before OnDisable, so StartSequence refuses new sequences from that hook.
            c->destroy_pending_ = true;
            if (c->on_enable_called_) {
                c->on_enable_called_ = false;
                UnregisterUpdate(c.get());
                c->OnDisable();
            }
            StopAllSequences(c.get());
            CancelInvokes(c.get());
        }
        cur->active_in_hierarchy_ = false;
    }
    // Starts after the whole subtree has been disabled, with all its objects still in memory, so a
    // hook can look at its neighbours.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        for (auto& c : (*it)->components_)
            if (c->awoken_) c->OnDestroy();
    for (Object* cur : all)
        for (auto& c : cur->components_)
            for (auto& p : pending_starts_)
                if (p == c.get()) p = nullptr;
    // Anything still queued below us is freed with us.
    std::erase_if(destroy_objects_, [&](Object* q) { return std::find(all.begin(), all.end(), q) != all.end(); });
    // This reads object_ through the queued pointer, so it must come before the subtree is freed.
    std::erase_if(destroy_components_,
                  [&](Component* q) { return std::find(all.begin(), all.end(), q->object_) != all.end(); });
    // Detach takes the object from its owner; dropping the result frees it with its children and
    // components.
    auto self = o->Detach();
    self.reset();
}

void Engine::DestroyScene(Scene* s) {
    // This queues the roots without freeing them. Callers run ProcessDestroys before they drop the
    // Scene.
    for (auto& r : s->roots_) QueueDestroy(r.get());
}

// ---------------------------------------------------------------- scenes

namespace {
// `{N}` stands for one or more digits: "Level{N}" matches "Level12" but not "Level" or "Level1a".
// The length test demands at least one digit and keeps prefix and suffix from overlapping. Without
// `{N}` the names must be equal.
bool PatternMatches(std::string_view pattern, std::string_view name) {
    size_t p = pattern.find("{N}");
    if (p == std::string_view::npos) return pattern == name;
    std::string_view pre = pattern.substr(0, p), post = pattern.substr(p + 3);
    if (name.size() <= pre.size() + post.size()) return false;
    if (name.substr(0, pre.size()) != pre || name.substr(name.size() - post.size()) != post) return false;
    std::string_view digits = name.substr(pre.size(), name.size() - pre.size() - post.size());
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}
}  // namespace

void Engine::RegisterScene(std::string pattern, SceneBuilder builder) {
    // Registering a pattern again swaps its builder in place, so it keeps its position in the
    // search order.
    for (auto& b : builders_)
        if (b.pattern == pattern) {
            b.builder = std::move(builder);
            return;
        }
    builders_.push_back({std::move(pattern), std::move(builder)});
}

const Engine::BuilderEntry* Engine::FindBuilder(std::string_view name) const {
    // Exact names go first, so a builder for "Level7" beats "Level{N}" whatever the order of
    // registration. Among patterns the earliest match wins. The result points into builders_ and
    // may dangle once another scene is registered.
    for (auto& b : builders_)
        if (b.pattern == name) return &b;
    for (auto& b : builders_)
        if (PatternMatches(b.pattern, name)) return &b;
    return nullptr;
}

bool Engine::HasBuilder(std::string_view name) const { return FindBuilder(name) != nullptr; }

void Engine::LoadScene(std::string name, LoadSceneMode mode) {
    // Checked at the call, so a wrong name is reported straight away and nothing is queued.
    if (!FindBuilder(name)) {
        Log::Error("LoadScene: no scene named \"" + name + "\"");
        return;
    }
    pending_loads_.push_back({std::move(name), mode});
}

void Engine::ProcessSceneLoads() {
    // A builder that asks for another load adds to the emptied queue, which is handled next frame.
    auto loads = std::move(pending_loads_);
    pending_loads_.clear();
    for (auto& load : loads) {
        const BuilderEntry* b = FindBuilder(load.name);
        if (!b) continue;
        if (load.mode == LoadSceneMode::Single) {
            for (auto& s : scenes_) DestroyScene(s.get());
            // Objects must be destroyed before the list is cleared, while their hooks can still
            // use the scenes.
            ProcessDestroys();
            scenes_.clear();
            active_scene_ = nullptr;
        }
        scenes_.push_back(std::make_unique<Scene>(load.name));
        Scene* s = scenes_.back().get();
        // An additive load leaves the active scene as it is, unless there is none.
        if (load.mode == LoadSceneMode::Single || !active_scene_) active_scene_ = s;
        SceneBuilder builder = b->builder;  // the registry may change while building
        Scene* prev = building_scene_;
        // While the builder runs, TargetScene answers with this scene, even when another one is
        // active.
        building_scene_ = s;
        bool ok = builder(*s);
        building_scene_ = prev;
        // The scene stays in the list with whatever the builder had made.
        if (!ok) Log::Error("Engine: scene \"" + load.name + "\" could not be built");
    }
}

std::string Engine::ActiveSceneName() const { return active_scene_ ? active_scene_->name() : ""; }

Scene* Engine::GetScene(std::string_view name) const {
    // If several loaded scenes share a name, the earliest loaded is returned.
    for (auto& s : scenes_)
        if (s->name() == name) return s.get();
    if (persistent_->name() == name) return persistent_.get();
    return nullptr;
}

std::vector<Scene*> Engine::Scenes() const {
    // The persistent scene leads, so FindObject searches it first when the path names no scene.
    std::vector<Scene*> out{persistent_.get()};
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

Scene* Engine::TargetScene() const {
    if (building_scene_) return building_scene_;
    if (active_scene_) return active_scene_;
    return scenes_.empty() ? persistent_.get() : scenes_.back().get();
}

Object* Engine::FindObject(std::string_view path) const {
    size_t colon = path.find(':');
    // "Menu:Panel" looks for "Panel" in the scene "Menu" alone, and an unknown scene gives null.
    // Without a colon, the first scene with a match wins.
    if (colon != std::string_view::npos) {
        Scene* s = GetScene(path.substr(0, colon));
        return s ? s->Find(path.substr(colon + 1)) : nullptr;
    }
    for (Scene* s : Scenes())
        if (auto* o = s->Find(path)) return o;
    return nullptr;
}

}  // namespace sprout
