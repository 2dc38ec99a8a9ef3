#pragma once
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/PointerHandler.h"

namespace sprout {

class Engine;
class InputField;

enum class PointerPhase { Down, Move, Up };

struct PointerInput {
    PointerPhase phase = PointerPhase::Down;
    glm::vec2 position{0.f};  // canvas units, y up
    int pointer_id = -1;
};

// Routes pointers to the UI. One per engine: it installs itself as engine.on_input and
// delivers the queued pointer events at the input moment of each frame.
//
// The ray hits the top-most raycast target under the point: later canvases (by sort order)
// over earlier ones, and inside a canvas later objects in depth-first order over earlier
// ones. The world layer never takes the pointer. A press goes to the first object, from the
// hit one upwards, with an enabled PointerHandler; that object also gets the release, and a
// click when the release lands on it again; dragging off it while pressed sends an exit.
class EventSystem {
  public:
    // Make it after the engine and let it go first: it unhooks itself from on_input.
    explicit EventSystem(Engine& engine);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;
    // The newest live event system, or null.
    static EventSystem* Current();

    void Queue(PointerPhase phase, glm::vec2 position, int pointer_id = -1);
    // Delivers everything queued (the engine calls this each frame).
    void ProcessQueue();
    // The raw pointer events the last ProcessQueue delivered, in order, wherever they landed:
    // what gestures over the world (turning the room) read.
    const std::deque<PointerInput>& PointersThisFrame() const { return this_frame_; }
    // Delivers one event now.
    void Dispatch(const PointerInput& input);

    // The object of the top-most raycast target at `position`, or null.
    Object* HitTest(glm::vec2 position) const;
    // The object that takes pointer events for a hit: `hit` or its nearest ancestor with an
    // enabled handler; null when none does.
    static Object* HandlerObject(Object* hit);
    Object* PressedObject(int pointer_id = -1) const;

    // A tap as a player would make it, at the centre of the element's rect and through the
    // hit test. Returns "" when delivered, else why not ("... covered by scene:path", hidden,
    // off screen). The press and release halves are available alone.
    std::string TapAt(Object* element);
    // Why a tap on the element would not reach it ("" when it would); `cover` hears the
    // element in the way when it is covered.
    std::string Reach(Object* element, Object** cover = nullptr) const;
    // Whether TapAt would reach the element now.
    bool CanTap(Object* element) const {
        glm::vec2 at{0.f};
        return Aim(element, at).empty();
    }
    // Where a mouse without a pressed button rests (touch has no hover); none before it moves.
    std::optional<glm::vec2> hover_position;
    // Escape or the back key with no field focused; the game decides what it does and
    // answers "" when something happened, else why nothing did.
    std::function<std::string()> on_back;
    // A key as the keyboard gives it: Enter submits the focused field, Backspace deletes in
    // it, Escape ends its edit or, with no field focused, is the back key. False when the
    // key did nothing; `why` then hears the reason.
    enum class Key { Enter, Backspace, Escape };
    bool PressKey(Key key, std::string* why = nullptr);
    std::string PressAt(Object* element);
    std::string ReleaseAt(Object* element);

    // Text as the keyboard gives it, for the focused field (nothing without one).
    void TypeText(const std::string& text);

    // What the player does through the window's own input, for a recording of the session:
    // each queued pointer event, a click that a queued pointer release delivers (told before
    // the click, with the element that takes it), a key given to PressKey, text given to
    // TypeText (with the focused field).
    // The driver's taps and the back key's own tap are not the player's and are not told.
    struct PlayerInput {
        std::function<void(const PointerInput& in)> pointer;  // each queued event, before it is delivered
        std::function<void(Object* target)> click;
        std::function<void(Key key)> key;
        std::function<void(InputField* field, const std::string& text)> text;
    };
    PlayerInput player_input;

    InputField* Focused() const;
    // Moves the keyboard focus; the field losing it ends its edit.
    void SetFocus(InputField* field);

    // "scene:root/child" for messages and the UI listing.
    static std::string ElementPath(const Object* object);

  private:
    struct Press {
        Ref<Object> target;
        bool inside = true;
    };
    std::string Aim(Object* element, glm::vec2& at, Object** cover = nullptr) const;
    void Send(Object* target, const PointerEvent& ev, void (PointerHandler::*fn)(const PointerEvent&));

    Engine& engine_;
    std::function<void()> previous_on_input_;
    EventSystem* previous_current_;
    std::deque<PointerInput> queue_;
    std::deque<PointerInput> this_frame_;
    std::map<int, Press> presses_;
    bool delivering_queue_ = false;  // Dispatch is delivering the window's queued pointer events
    Ref<InputField> focused_;
};

}  // namespace sprout
