#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/CameraBrain.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sequence.h"

namespace sprout {

enum class LoadSceneMode { Single, Additive };

// Builds a scene's objects; returns false (after logging why) when it cannot.
using SceneBuilder = std::function<bool(Scene& scene)>;

// The engine: scenes, the frame loop and everything it drives. One instance is current at a
// time (the game's, or a test's); the static helpers of Object and Component use it.
//
// A frame, in order:
//   clock; pending scene loads; posted callbacks; input; Start; Update; Invoke; sequences;
//   late hooks (cameras); render; end-of-frame sequences; deferred destruction.
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    static Engine& Current();
    static bool HasCurrent();

    // --- frame loop
    // One frame of `unscaled_dt` real seconds (headless: 1/60).
    void Tick(double unscaled_dt);
    static constexpr double kHeadlessStep = 1.0 / 60.0;
    // Advance frames of the fixed step until `seconds` of unscaled time have passed.
    void RunFor(double seconds);
    void RunFrames(int frames);

    // Hooks the outer layers install.
    std::function<void()> on_input;                 // UI event system: deliver pointer events
    std::vector<std::function<void()>> late_hooks;  // after sequences: cameras, layout
    std::function<void()> on_render;                // draw the frame
    // Prepare the art of a subtree that will show soon, off the frame (see ReadyArtAhead).
    std::function<void(const Object&)> on_ready_ahead;

    // Runs `fn` at the start of the next frame, on the main thread. Outside services deliver
    // their results this way, never inside the request.
    void Post(std::function<void()> fn);

    // --- scenes
    // Scenes whose name equals `pattern`, or matches it with "{N}" standing for digits.
    void RegisterScene(std::string pattern, SceneBuilder builder);
    bool HasBuilder(std::string_view name) const;
    // Takes effect at the start of the next frame.
    void LoadScene(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
    bool IsLoadPending() const { return !pending_loads_.empty(); }
    Scene* ActiveScene() const { return active_scene_; }
    std::string ActiveSceneName() const;
    Scene* GetScene(std::string_view name) const;
    std::vector<Scene*> Scenes() const;  // loaded scenes, survivors' scene first
    Scene* PersistentScene() const { return persistent_.get(); }
    // The scene objects made without a parent go to: the one being built, else the active.
    Scene* TargetScene() const;
    // First object at `path` in any loaded scene; "scene:path" picks a scene.
    Object* FindObject(std::string_view path) const;
    // Destroys every scene at once (tests, shutdown).
    void Clear();

    CameraBrain& camera_brain() { return camera_brain_; }

    // --- counters, for the driver and benchmarks
    size_t UpdateListSize() const { return updates_.size(); }
    size_t SequenceCount() const { return sequences_.size(); }

    struct SequenceEntry;  // internal: one started sequence

  private:
    friend class Object;
    friend class Component;
    struct InvokeEntry {
        Component* owner;
        double due;
        uint64_t frame;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct BuilderEntry {
        std::string pattern;
        SceneBuilder builder;
    };
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
    };

    void RegisterUpdate(Component* c);
    void UnregisterUpdate(Component* c);
    void QueueDestroy(Object* o);
    void QueueDestroy(Component* c);
    void ProcessSceneLoads();
    void RunPosted();
    void RunStarts();
    void RunUpdates();
    void RunInvokes();
    void RunSequences(bool end_of_frame);
    void ProcessDestroys();
    void DestroyObjectNow(Object* o);
    void DestroyComponentNow(Component* c);
    void DestroyScene(Scene* s);
    void CompactSequences();
    const BuilderEntry* FindBuilder(std::string_view name) const;

    SequenceId StartSequence(Component* owner, Sequence seq);
    void StopSequence(Component* owner, SequenceId id);
    void StopAllSequences(Component* owner);
    void Resume(SequenceEntry* e, coro::coroutine_handle<> h);
    void FinishEntry(SequenceEntry* e);
    void Invoke(Component* owner, double delay, std::function<void()> fn);
    void CancelInvokes(Component* owner);

    CameraBrain camera_brain_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_scene_ = nullptr;
    Scene* building_scene_ = nullptr;
    std::vector<BuilderEntry> builders_;
    std::vector<PendingLoad> pending_loads_;

    std::vector<Component*> updates_;
    bool updates_dirty_ = false;
    std::vector<Component*> pending_starts_;
    std::vector<Object*> destroy_objects_;
    std::vector<Component*> destroy_components_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> spare_posted_;  // empty, its capacity kept
    std::vector<InvokeEntry> invokes_;
    std::vector<std::unique_ptr<SequenceEntry>> sequences_;
    bool sequences_dirty_ = false;
    SequenceId next_sequence_id_ = 1;
    bool in_update_phase_ = false;

    friend void detail::ParkCurrent(coro::coroutine_handle<>, detail::WaitKind, double, std::function<bool()>);
};

}  // namespace sprout
