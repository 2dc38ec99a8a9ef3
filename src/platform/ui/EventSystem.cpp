/*
 * Turns pointer and key input into calls on UI components. Window events collect in queue_ until
 * the engine's input moment, when ProcessQueue passes each to Dispatch; taps made by code skip the
 * queue and call Dispatch directly after Aim has found a reachable point. Dispatch hit-tests the
 * canvases, climbs to an object with a handler and remembers it in presses_ by pointer id, so that
 * later moves and the release refer to the object first pressed. Handlers can change the tree
 * while they run, so targets are checked again between calls.
 */
#include "platform/ui/EventSystem.h"

#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"

namespace sprout {

namespace {
EventSystem* g_current = nullptr;

// `c` as a T, an interface that components take on beside their base. That cast searches the
// whole class tree and a tap asks it of every component under the pointer, so the types that
// are no T are remembered.
template <typename T>
T* CrossCast(Component* c) {
    // Each T has its own set, so being no Graphic says nothing about being a PointerHandler.
    static std::unordered_set<const std::type_info*> not_t;
    const std::type_info* type = &c->Type();
    if (not_t.contains(type)) return nullptr;
    T* t = dynamic_cast<T*>(c);
    if (!t) not_t.insert(type);
    return t;
}

// Tests the object's own rect, which all its graphics share, so the first enabled raycast graphic
// settles the answer, hit or miss.
bool IsRaycastTarget(const Object* o, glm::vec2 p) {
    auto* rt = o->GetComponent<RectTransform>();
    if (!rt) return false;
    for (auto& c : o->Components()) {
        auto* g = CrossCast<const Graphic>(c.get());
        if (!g || !g->raycast_target || !c->isActiveAndEnabled()) continue;
        return rt->WorldRect().Contains(p);
    }
    return false;
}

bool IsSelfOrDescendant(const Object* o, const Object* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

bool HasRaycastGraphic(const Object* o) {
    for (auto& c : o->Components()) {
        auto* g = CrossCast<const Graphic>(c.get());
        if (g && g->raycast_target && c->isActiveAndEnabled()) return true;
    }
    return false;
}
}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine), previous_current_(g_current) {
    // The hook found here is kept and run before the queue is delivered. Systems made on the same
    // engine thus form a chain and must be destroyed newest first, as each destructor puts back
    // what it found.
    previous_on_input_ = std::move(engine_.on_input);
    engine_.on_input = [this] {
        if (previous_on_input_) previous_on_input_();
        ProcessQueue();
    };
    g_current = this;
}

EventSystem::~EventSystem() {
    engine_.on_input = std::move(previous_on_input_);
    if (g_current == this) g_current = previous_current_;
}

EventSystem* EventSystem::Current() { return g_current; }

void EventSystem::Queue(PointerPhase phase, glm::vec2 position, int pointer_id) {
    queue_.push_back({phase, position, pointer_id});
}

void EventSystem::ProcessQueue() {
    // Handlers may queue more (a synthetic tap); those wait for the next frame.
    this_frame_.clear();
    // After the swap queue_ is empty and this_frame_ is a separate deque, so a handler calling
    // Queue cannot disturb the loop below.
    this_frame_.swap(queue_);
    // Lets Dispatch tell a player's click, which is reported to player_input, from one made by
    // TapAt.
    delivering_queue_ = true;
    for (auto& in : this_frame_) {
        if (player_input.pointer) player_input.pointer(in);
        Dispatch(in);
    }
    delivering_queue_ = false;
}

void EventSystem::TypeText(const std::string& text) {
    InputField* f = Focused();
    if (!f) return;
    if (player_input.text) player_input.text(f, text);
    f->Type(text);
}

Object* EventSystem::HitTest(glm::vec2 p) const {
    if (p.x < 0.f || p.y < 0.f || p.x > Canvas::kReferenceWidth || p.y > Canvas::kReferenceHeight) return nullptr;
    auto canvases = Canvas::InDrawOrder(engine_);
    // Goes through the draw order backwards, so the canvas drawn last is asked first and its hit
    // ends the search.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (Object* hit = (*it)->TopmostObject([p](const Object* o) { return IsRaycastTarget(o, p); })) return hit;
    return nullptr;
}

Object* EventSystem::HandlerObject(Object* hit) {
    for (Object* o = hit; o; o = o->parent())
        for (auto& c : o->Components())
            if (CrossCast<PointerHandler>(c.get()) && c->isActiveAndEnabled()) return o;
    return nullptr;
}

// Null when the pointer is not pressed, and also when its press found no handler.
Object* EventSystem::PressedObject(int pointer_id) const {
    auto it = presses_.find(pointer_id);
    return it == presses_.end() ? nullptr : it->second.target.get();
}

void EventSystem::Send(Object* target, const PointerEvent& ev, void (PointerHandler::*fn)(const PointerEvent&)) {
    if (!target) return;
    // A handler may hide or restructure things; re-check each before calling it.
    std::vector<std::pair<Component*, std::weak_ptr<const int>>> handlers;
    // The handlers are listed before any is called, because a call may change the component list
    // being walked. Each life token is tested before its pointer is touched, as an earlier handler
    // may have destroyed that component.
    for (auto& c : target->Components())
        if (CrossCast<PointerHandler>(c.get())) handlers.push_back({c.get(), c->LifeToken()});
    for (auto& [c, life] : handlers) {
        if (life.expired() || !c->isActiveAndEnabled()) continue;
        (dynamic_cast<PointerHandler*>(c)->*fn)(ev);
    }
}

void EventSystem::Dispatch(const PointerInput& in) {
    PointerEvent ev{in.position, in.pointer_id};
    switch (in.phase) {
        case PointerPhase::Down: {
            Object* target = HandlerObject(HitTest(in.position));
            // The old field ends its edit before the press is sent, so a handler reacting to the
            // press finds that edit finished. Pressing the focused field itself keeps the edit
            // going.
            if (InputField* f = focused_.get(); f && f->gameObject() != target) f->EndEdit();
            // Stored even when the target is null: the release then finds an entry to erase but
            // sends nothing. A second press with the same id replaces the first.
            presses_[in.pointer_id] = Press{target, true};
            Send(target, ev, &PointerHandler::OnPointerDown);
            break;
        }
        case PointerPhase::Move: {
            auto it = presses_.find(in.pointer_id);
            if (it == presses_.end()) break;
            Object* target = it->second.target.get();
            if (!target) break;
            // Inside means that the hit test still leads to the pressed object, so something
            // covering it counts as leaving even within its rect.
            bool inside = HandlerObject(HitTest(in.position)) == target;
            if (inside != it->second.inside) {
                // Recorded before sending, since a handler may dispatch events of its own that
                // erase this entry; `it` is not used after the call.
                it->second.inside = inside;
                Send(target, ev, inside ? &PointerHandler::OnPointerEnter : &PointerHandler::OnPointerExit);
            }
            break;
        }
        case PointerPhase::Up: {
            auto it = presses_.find(in.pointer_id);
            if (it == presses_.end()) break;
            // The target is copied and the entry erased before any handler runs, so handlers see
            // the pointer as released and may start a new press with the same id.
            Ref<Object> target = it->second.target;
            presses_.erase(it);
            if (!target) break;
            Send(target.get(), ev, &PointerHandler::OnPointerUp);
            // Tested again after the release handlers, which may have destroyed, hidden or covered
            // the target; it then gets no click.
            if (target && HandlerObject(HitTest(in.position)) == target.get()) {
                if (delivering_queue_ && player_input.click) player_input.click(target.get());
                // The click hook above may also have removed the target.
                if (target) Send(target.get(), ev, &PointerHandler::OnPointerClick);
            }
            break;
        }
    }
}

std::string EventSystem::ElementPath(const Object* o) {
    if (!o) return "(none)";
    std::string scene = o->scene() ? o->scene()->name() : "";
    return scene + ":" + o->Path();
}

// Finds the point where a tap on the element would land, or says why none would reach it. `at` is
// meant for use only when the result is "", and `cover` is written only when another object is in
// the way.
std::string EventSystem::Aim(Object* element, glm::vec2& at, Object** cover) const {
    if (!element || element->IsDestroyPending()) return "no such element";
    std::string path = ElementPath(element);
    if (!element->activeInHierarchy()) return path + " is hidden";
    Canvas* canvas = Canvas::Of(element);
    if (!canvas || !canvas->isActiveAndEnabled()) return path + " is not on a visible canvas";
    auto* rt = element->GetComponent<RectTransform>();
    if (!rt && !element->GetComponent<Canvas>()) return path + " has no layout rect";
    // A canvas object without a rect counts as the whole reference area, so its centre is (540,
    // 960).
    Rect r = rt ? rt->WorldRect() : Rect{0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    at = r.Center();
    if (r.width <= 0.f || r.height <= 0.f) return path + " has an empty rect";
    if (at.x < 0.f || at.y < 0.f || at.x > Canvas::kReferenceWidth || at.y > Canvas::kReferenceHeight)
        return path + " is off screen";
    Object* hit = HitTest(at);
    if (!hit) return path + " takes no pointer (nothing to hit there)";
    // Hitting the element or something inside it is a hit on it. When the element catches no
    // pointer itself (a caption inside a button), the hit may fall to an ancestor instead.
    if (IsSelfOrDescendant(hit, element)) return "";
    // Allowed only when the element has no raycast graphic of its own; with one, a hit on an
    // ancestor means the element was missed.
    if (!HasRaycastGraphic(element) && IsSelfOrDescendant(element, hit)) return "";
    if (cover) *cover = hit;
    return path + " is covered by " + ElementPath(hit);
}

std::string EventSystem::Reach(Object* element, Object** cover) const {
    glm::vec2 at{0.f};
    return Aim(element, at, cover);
}

std::string EventSystem::PressAt(Object* element) {
    glm::vec2 at{0.f};
    std::string error = Aim(element, at);
    if (!error.empty()) return error;
    Dispatch({PointerPhase::Down, at, -1});
    return "";
}

std::string EventSystem::ReleaseAt(Object* element) {
    glm::vec2 at{0.f};
    std::string error = Aim(element, at);
    if (!error.empty()) return error;
    Dispatch({PointerPhase::Up, at, -1});
    return "";
}

std::string EventSystem::TapAt(Object* element) {
    glm::vec2 at{0.f};
    std::string error = Aim(element, at);
    if (!error.empty()) return error;
    Dispatch({PointerPhase::Down, at, -1});
    // Reuses the first point without aiming again. If the press handler hides or moves the
    // element, the release may bring no click, yet the result is still "".
    Dispatch({PointerPhase::Up, at, -1});
    return "";
}

InputField* EventSystem::Focused() const { return focused_.get(); }

void EventSystem::SetFocus(InputField* field) {
    InputField* old = focused_.get();
    // The new focus is set before the old field ends its edit, so whatever EndEdit triggers
    // already sees the new field in Focused().
    focused_ = field;
    if (old && old != field) old->EndEdit();
}

bool EventSystem::PressKey(Key key, std::string* why) {
    // Told before the key is tried, so keys that turn out to do nothing are reported too.
    if (player_input.key) player_input.key(key);
    InputField* field = Focused();
    std::string reason;
    switch (key) {
        case Key::Enter:
            if (field) {
                field->Submit();
                return true;
            }
            reason = "no field is focused";
            break;
        case Key::Backspace:
            if (field && field->Backspace()) return true;
            reason = field ? "the focused field has nothing to delete" : "no field is focused";
            break;
        case Key::Escape:
            if (field) {
                field->EndEdit();
                return true;
            }
            // An empty answer from on_back means the key was handled; without on_back the key does
            // nothing and the reason says so.
            reason = on_back ? on_back() : "nothing answers the back key";
            if (reason.empty()) return true;
            break;
    }
    if (why) *why = reason;
    return false;
}

}  // namespace sprout
