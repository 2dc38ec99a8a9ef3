/*
 * Drives real UI objects through an engine and an event system, and checks which object a pointer
 * reaches, what it then hears, and how the visible tree is described. Each test builds canvases
 * and boxes by hand, then sends input by hit test, by tap, by direct dispatch or through the frame
 * queue. Results come back as returned objects, strings, local counters, or entries in one shared
 * event log. That log outlives a single test, so it has to be emptied before each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiDescription.h"

using namespace sprout;

namespace {

std::vector<std::string> g_events;

// Records every pointer event with its object's name.
struct Recorder : Behaviour<Recorder>, PointerHandler {
    // Only the object's own name is logged, not its path, so objects recorded in the same test
    // need different names to be told apart.
    void Note(const char* what) { g_events.push_back(gameObject()->name() + "." + what); }
    void OnPointerDown(const PointerEvent&) override { Note("down"); }
    void OnPointerUp(const PointerEvent&) override { Note("up"); }
    void OnPointerClick(const PointerEvent&) override { Note("click"); }
    void OnPointerExit(const PointerEvent&) override { Note("exit"); }
    void OnPointerEnter(const PointerEvent&) override { Note("enter"); }
};

class UiEvents : public ::testing::Test {
  protected:
    // Runs after the fixture's members are built, so the clock is reset with the engine already in
    // existence.
    void SetUp() override {
        Time::Reset();
        g_events.clear();
    }
    Object* MakeCanvas(const std::string& name, int sort_order = 0) {
        Object* o = Object::Create(name);
        o->AddComponent<Canvas>()->sort_order = sort_order;
        return o;
    }
    // An image at (x, y) bottom-left, w x h, on the canvas's own coordinates.
    Object* Box(Object* parent, const std::string& name, float x, float y, float w, float h) {
        Object* o = Object::Create(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        // Equal anchors make size_delta the box's actual size, and the zero pivot makes
        // anchored_position its bottom-left corner. The position is measured from the parent, so a
        // nested box adds its parent's offset: 20 inside a box at 100 lands at 120.
        rt->anchor_min = rt->anchor_max = {0.f, 0.f};
        rt->pivot = {0.f, 0.f};
        rt->anchored_position = {x, y};
        rt->size_delta = {w, h};
        o->AddComponent<Image>();
        return o;
    }
    Button* ClickCounter(Object* o, int& count) {
        auto* b = o->AddComponent<Button>();
        // The listener keeps a reference to the caller's counter, so that variable must outlive
        // every click sent to the button.
        b->AddListener([&count] { ++count; });
        return b;
    }
    Engine engine;
    // Must stay declared after engine: members are built in declaration order and destroyed in
    // reverse, and this one is constructed from the engine.
    EventSystem events{engine};
};

TEST_F(UiEvents, TopMostTargetWinsByHierarchyThenSortOrderThenCreation) {
    Object* low = MakeCanvas("Low", 0);
    Object* a = Box(low, "A", 100, 100, 400, 400);
    Object* b = Box(low, "B", 300, 300, 400, 400);  // later sibling: on top of A
    EXPECT_EQ(events.HitTest({350, 350}), b);
    EXPECT_EQ(events.HitTest({150, 150}), a);
    EXPECT_EQ(events.HitTest({900, 1800}), nullptr);
    EXPECT_EQ(events.HitTest({-5, 150}), nullptr) << "outside the canvas hits nothing";

    // A nested child is drawn after its parent and so lies over it.
    Object* a_child = Box(a, "AChild", 20, 20, 50, 50);  // relative to A: canvas (120, 120)
    EXPECT_EQ(events.HitTest({130, 130}), a_child);

    // A canvas with a higher sort order covers one made later with a lower order...
    Object* high = MakeCanvas("High", 5);
    Object* over = Box(high, "Over", 300, 300, 100, 100);
    Object* later = MakeCanvas("LaterLow", 0);
    Box(later, "Under", 300, 300, 100, 100);
    EXPECT_EQ(events.HitTest({350, 350}), over);
    // ...and with equal sort orders the later canvas is on top.
    Object* latest = MakeCanvas("Latest", 5);
    Object* top = Box(latest, "Top", 300, 300, 100, 100);
    EXPECT_EQ(events.HitTest({350, 350}), top);

    // A spans 100 to 500 on both axes, so its centre (300, 300) is exactly the bottom-left corner
    // of Top. Moving or resizing either box can change the object named here.
    EXPECT_EQ(events.TapAt(a), "Untitled:Low/A is covered by Untitled:Latest/Top");
    // An empty string means the tap reached its target; otherwise the text says what prevented it.
    EXPECT_EQ(events.TapAt(top), "");
}

TEST_F(UiEvents, HiddenAndNonTargetsLetThePointerThrough) {
    Object* canvas = MakeCanvas("C");
    Object* back = Box(canvas, "Back", 0, 0, 1080, 1920);
    int back_clicks = 0;
    ClickCounter(back, back_clicks);
    Object* panel = Box(canvas, "Panel", 100, 100, 500, 500);
    Object* inner = Box(panel, "Inner", 200, 200, 100, 100);
    int inner_clicks = 0;
    ClickCounter(inner, inner_clicks);

    panel->SetActive(false);  // hides Inner too
    // Panel spans 100 to 600 and would cover this point if active; with it inactive, Back is next
    // beneath.
    EXPECT_EQ(events.HitTest({250, 250}), back);
    EXPECT_EQ(events.TapAt(inner), "Untitled:C/Panel/Inner is hidden");
    EXPECT_EQ(inner_clicks, 0);

    panel->SetActive(true);
    panel->GetComponent<Image>()->raycast_target = false;
    inner->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(events.HitTest({250, 250}), back) << "a disabled image and a non-target pass the ray on";

    // Disabling the component leaves the canvas object itself active, so the reason given differs
    // from the "is hidden" one above.
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(events.HitTest({250, 250}), nullptr);
    EXPECT_NE(events.TapAt(back).find("not on a visible canvas"), std::string::npos);
}

TEST_F(UiEvents, NonInteractableButtonBlocksWithoutClicking) {
    Object* canvas = MakeCanvas("C");
    Object* under = Box(canvas, "Under", 100, 100, 300, 300);
    Object* over = Box(canvas, "Over", 100, 100, 300, 300);
    int under_clicks = 0, over_clicks = 0;
    ClickCounter(under, under_clicks);
    Button* b = ClickCounter(over, over_clicks);
    b->interactable = false;
    // Empty although nothing is clicked: the result reports that the pointer arrived, not that the
    // button acted. The button still takes the hit, which is why Under, with the same rectangle,
    // is reported as covered.
    EXPECT_EQ(events.TapAt(over), "");
    EXPECT_EQ(events.TapAt(under), "Untitled:C/Under is covered by Untitled:C/Over");
    EXPECT_EQ(over_clicks + under_clicks, 0);
    b->interactable = true;
    EXPECT_EQ(events.TapAt(over), "");
    EXPECT_EQ(over_clicks, 1);
}

TEST_F(UiEvents, ClickNeedsDownAndUpOnTheSameObjectAndDragOffExits) {
    Object* canvas = MakeCanvas("C");
    Object* a = Box(canvas, "A", 0, 0, 200, 200);
    Object* b = Box(canvas, "B", 500, 0, 200, 200);
    a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();

    // Down on A, up on B: A hears the release, nobody clicks.
    events.Dispatch({PointerPhase::Down, {100, 100}, 0});
    // B spans 500 to 700, so the release is over it, yet B hears nothing because the press belongs
    // to A. No exit is logged either, since no Move came between the two phases.
    events.Dispatch({PointerPhase::Up, {600, 100}, 0});
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.down", "A.up"}));

    // Drag off and back on: exit then enter; the release back on A clicks.
    g_events.clear();
    events.Dispatch({PointerPhase::Down, {100, 100}, 0});
    // Still inside A, which ends at 200, so nothing is logged. The move to 600 logs the exit, and
    // 650 adds no second one because the pointer is already outside.
    events.Dispatch({PointerPhase::Move, {150, 100}, 0});
    events.Dispatch({PointerPhase::Move, {600, 100}, 0});
    events.Dispatch({PointerPhase::Move, {650, 100}, 0});
    events.Dispatch({PointerPhase::Move, {100, 100}, 0});
    events.Dispatch({PointerPhase::Up, {100, 100}, 0});
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.down", "A.exit", "A.enter", "A.up", "A.click"}));

    // Two pointers at once are tracked apart; hovering without a press sends nothing.
    g_events.clear();
    // Pointer 3 was never pressed. Pointers 1 and 2 then overlap, with 2 released first, and each
    // still clicks the object it went down on.
    events.Dispatch({PointerPhase::Move, {100, 100}, 3});
    events.Dispatch({PointerPhase::Down, {100, 100}, 1});
    events.Dispatch({PointerPhase::Down, {600, 100}, 2});
    events.Dispatch({PointerPhase::Up, {600, 100}, 2});
    events.Dispatch({PointerPhase::Up, {100, 100}, 1});
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.down", "B.down", "B.up", "B.click", "A.up", "A.click"}));
}

TEST_F(UiEvents, EventsGoToTheNearestHandlerUpTheHierarchyAndArriveAtTheInputMoment) {
    Object* canvas = MakeCanvas("C");
    Object* button = Box(canvas, "Play", 100, 100, 400, 200);
    int clicks = 0;
    ClickCounter(button, clicks);
    Object* caption = Object::Create("Caption", button);
    auto* rt = caption->AddComponent<RectTransform>();
    rt->Stretch();
    caption->AddComponent<Label>()->text = "Play";

    EXPECT_EQ(events.HitTest({300, 200}), caption);
    // The caption has only a label, which handles no clicks, so the search climbs to the parent
    // that holds the button.
    EXPECT_EQ(EventSystem::HandlerObject(caption), button);
    EXPECT_EQ(events.TapAt(caption), "");
    EXPECT_EQ(clicks, 1);

    // Queued events wait for the engine's frame.
    events.Queue(PointerPhase::Down, {300, 200});
    events.Queue(PointerPhase::Up, {300, 200});
    EXPECT_EQ(clicks, 1);
    // One frame delivers both queued phases, so a press and its release can make a click within
    // the same frame.
    engine.RunFrames(1);
    EXPECT_EQ(clicks, 2);

    // The pressed object being destroyed between down and up is harmless.
    events.Dispatch({PointerPhase::Down, {300, 200}, -1});
    // From here on only the local counter is read; button must not be used once its object is
    // destroyed.
    Object::Destroy(button);
    engine.RunFrames(1);
    events.Dispatch({PointerPhase::Up, {300, 200}, -1});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiEvents, TogglesFlipOnClickAndInputFieldsTakeTypedText) {
    Object* canvas = MakeCanvas("C");
    Object* t = Box(canvas, "Sound", 0, 0, 200, 200);
    Object* check = Box(t, "Check", 50, 50, 100, 100);
    // Check spans 50 to 150 and covers Sound's centre (100, 100), so it is made transparent to the
    // pointer to leave Sound itself as the hit.
    check->GetComponent<Image>()->raycast_target = false;
    auto* toggle = t->AddComponent<Toggle>();
    toggle->graphic = check;
    std::vector<bool> heard;
    toggle->on_value_changed.AddListener([&](bool on) { heard.push_back(on); });
    events.TapAt(t);
    events.TapAt(t);
    toggle->interactable = false;
    events.TapAt(t);
    // The toggle starts off, so two taps report true and then false. The third adds nothing
    // because the toggle is no longer interactable.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(toggle->is_on);
    // The graphic's active state follows is_on.
    EXPECT_FALSE(check->activeSelf());
    toggle->SetIsOn(false);  // no change, no call
    EXPECT_EQ(heard.size(), 2u);

    Object* f = Box(canvas, "Name", 300, 0, 400, 100);
    Object* shown = Object::Create("Text", f);
    shown->AddComponent<RectTransform>()->Stretch();
    auto* label = shown->AddComponent<Label>();
    label->raycast_target = false;
    auto* field = f->AddComponent<InputField>();
    field->character_limit = 5;
    field->text_label = label;
    std::vector<std::string> changed, ended;
    field->on_value_changed.AddListener([&](const std::string& s) { changed.push_back(s); });
    field->on_end_edit.AddListener([&](const std::string& s) { ended.push_back(s); });

    EXPECT_EQ(events.TapAt(f), "");
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(events.Focused(), field);
    EXPECT_TRUE(field->Type("Zo\xC3\xAB\n<b"));  // "Zoë", a newline dropped, then "<b"
    // Five characters but six bytes, so the limit counts characters. In these literals a hex
    // escape takes in every hex digit after it, so a letter from a to f must not directly follow
    // \xAB.
    EXPECT_EQ(field->text, "Zo\xC3\xAB<b");
    EXPECT_FALSE(field->Type("more")) << "full at five characters";
    EXPECT_TRUE(field->Backspace());
    EXPECT_EQ(field->text, "Zo\xC3\xAB<");
    EXPECT_TRUE(field->Backspace());
    EXPECT_EQ(field->text, "Zo\xC3\xAB");
    EXPECT_TRUE(field->Backspace());
    EXPECT_EQ(field->text, "Zo") << "a multi-byte character goes whole";
    EXPECT_EQ(label->text, "Zo|") << "the focused field shows its caret";
    // Markup is off on the field's label, so a typed "<" shows as itself and is not read as the
    // start of a tag.
    EXPECT_FALSE(label->rich_text);

    // Pressing somewhere else ends the edit once.
    events.TapAt(t);
    // The toggle is still not interactable here, yet pressing it is enough to take focus away from
    // the field.
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(events.Focused(), nullptr);
    EXPECT_EQ(ended, (std::vector<std::string>{"Zo"}));
    // One call for the accepted Type, however many characters it added, and one for each of the
    // three Backspaces. The refused Type and the end of the edit add none.
    EXPECT_EQ(changed.size(), 4u);
    EXPECT_EQ(label->text, "Zo") << "no caret once the edit ends";
}

TEST_F(UiEvents, DescribeUiListsOnlyTheVisibleTree) {
    Object* canvas = MakeCanvas("C");
    Object* bar = Box(canvas, "Bar", 0, 0, 300, 50);
    auto* img = bar->GetComponent<Image>();
    img->sprite = "ui/meter_frame.svg";
    img->fill_method = FillMethod::Horizontal;
    img->fill_amount = 0.25f;
    Object* coins = Box(canvas, "Coins", 0, 100, 300, 50);
    // Only the image is switched off, so the object stays in the listing through its label, unlike
    // Hidden, whose whole object is inactive.
    coins->GetComponent<Image>()->SetEnabled(false);
    coins->AddComponent<Label>()->text = "<sprite=0> <color=#ff0000>120</color>";
    Object* play = Box(canvas, "Play", 0, 200, 300, 100);
    play->AddComponent<Button>()->interactable = false;
    Object* hidden = Box(canvas, "Hidden", 0, 400, 10, 10);
    hidden->SetActive(false);
    Object* off = MakeCanvas("Off");
    Box(off, "Ghost", 0, 0, 10, 10);
    off->SetActive(false);

    Json ui = DescribeUi(engine);
    // Stops the test on a wrong count, because the checks below index entries by position: the
    // canvas first, then its visible children in creation order.
    ASSERT_EQ(ui.size(), 4u) << ui.dump();
    EXPECT_EQ(ui[0]["path"], "Untitled:C");
    EXPECT_EQ(ui[1]["path"], "Untitled:C/Bar");
    EXPECT_EQ(ui[1]["sprite"], "ui/meter_frame.svg");
    EXPECT_FLOAT_EQ(ui[1]["fill"].get<float>(), 0.25f);
    // Tags are stripped from the text; the leading space is the one that stood between the sprite
    // tag and the colour tag.
    EXPECT_EQ(ui[2]["text"], " 120");
    EXPECT_FALSE(ui[2].contains("sprite")) << "its image is disabled";
    EXPECT_EQ(ui[3]["interactable"], false);
    // The last two numbers are width and height, not the far corner, which would have given 300
    // and 300.
    EXPECT_EQ(ui[3]["rect"], Json::parse("[0.0,200.0,300.0,100.0]"));
}

}  // namespace
