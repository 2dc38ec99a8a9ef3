// The layout check on small screens of real widgets, each planting one fault it must name (and
// showing the same screen without the fault reads clean).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/LayoutCheck.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutMark.h"
#include "platform/ui/TextGroup.h"
#include "presentation/ui_kit/UiKitFactory.h"
#include "presentation/ui_kit/UiStyle.h"

namespace sprout {
namespace {

class LayoutCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        Log::SetEcho(false);
        engine_.RegisterScene("ui", [](Scene&) { return true; });
        engine_.LoadScene("ui");
        engine_.RunFrames(1);
        canvas_ = UiKitFactory::MakeCanvas("Canvas", 0);
    }
    void TearDown() override { LayoutCheck::ClearRegionSources(); }

    // The problems of one kind, as "path / other".
    std::vector<std::string> Found(const std::string& kind) {
        engine_.RunFrames(1);
        std::vector<std::string> out;
        for (const LayoutProblem& p : LayoutCheck::Run(engine_))
            if (p.kind == kind) {
                out.push_back(p.path + " / " + p.other);
                details_ += p.detail + "\n";
            }
        return out;
    }
    // A card of the shared card style with a label stretched over it.
    Label* Card(const std::string& name, glm::vec2 pos, glm::vec2 size, const std::string& text) {
        Object* card = UiKitFactory::UiObject(name, canvas_, {0.5f, 0.5f}, pos, size);
        UiStyle::Apply(card->AddComponent<Image>(), UiStyle::kCard, UiStyle::kPanelWhite);
        Label* label = UiKitFactory::MakeLabel(card, "Text", text, 44.f, UiStyle::kPlum);
        return label;
    }
    GenericButton* Button(Object* parent, const std::string& name, glm::vec2 pos, const std::string& caption) {
        UiKitFactory::ButtonSpec spec;
        spec.name = name;
        spec.caption = caption;
        spec.position = pos;
        spec.size = {460.f, 150.f};
        return UiKitFactory::MakeButton(parent, spec);
    }

    Engine engine_;
    Object* canvas_ = nullptr;
    std::string details_;  // of the problems found, for failure messages
};

TEST_F(LayoutCheckTest, ATextAtTheEdgeOfItsShapeIsShortOfPadding) {
    const glm::vec2 pad = UiStyle::Shape(UiStyle::kCard).text_padding;
    ASSERT_GT(pad.x, 0.f) << "the card style names its padding";
    Label* tight = Card("Tight", {0.f, 300.f}, {420.f, 120.f}, "Everything written right up to the edge");
    tight->padding = {0.f, 0.f};
    Label* kept = Card("Kept", {0.f, -300.f}, {420.f, 120.f}, "Everything written right up to the edge");
    kept->padding = pad;
    // A real button keeps its style's padding on its own, whatever its caption.
    Button(canvas_, "Wordy", {0.f, 0.f}, "A caption long enough to fill its button");
    EXPECT_EQ(Found("text_padding"), (std::vector<std::string>{"ui:Canvas/Tight/Text / ui:Canvas/Tight"})) << details_;
}

TEST_F(LayoutCheckTest, SiblingCaptionsAtDifferentSizesAreMixedUntilTheyAreOneGroup) {
    Object* row = UiKitFactory::UiObject("Row", canvas_, {0.5f, 0.5f}, {0.f, 0.f}, {1000.f, 400.f});
    GenericButton* shortest = Button(row, "Yes", {-250.f, 0.f}, "Yes");
    GenericButton* longest = Button(row, "Long", {250.f, 0.f}, "Perhaps, after thinking it over a while");
    const auto mixed = Found("mixed_sizes");
    ASSERT_EQ(mixed.size(), 1u);
    EXPECT_EQ(mixed[0], "ui:Canvas/Row/Long/Holder/Text / ui:Canvas/Row/Yes/Holder/Text");

    // As one group both are drawn at the size the longer fits at; hiding it frees the other.
    row->AddComponent<TextGroup>();
    EXPECT_TRUE(Found("mixed_sizes").empty());
    const float shared = shortest->button_text->shared_size;
    EXPECT_GT(shared, 0.f);
    EXPECT_LT(shared, shortest->button_text->ResolvedFontSize());
    EXPECT_EQ(longest->button_text->shared_size, shared);
    longest->gameObject()->SetActive(false);
    EXPECT_TRUE(Found("mixed_sizes").empty());
    EXPECT_EQ(shortest->button_text->shared_size, shortest->button_text->ResolvedFontSize());
}

TEST_F(LayoutCheckTest, AWordAloneOnTheLastLineIsAWidowUnlessItCanTakeItsNeighbour) {
    // Two words too long to share a line: the last stays alone, and the check says so.
    Label* widow = Card("Widow", {0.f, 400.f}, {360.f, 200.f}, "Both Unbelievably Extraordinary");
    widow->padding = UiStyle::Shape(UiStyle::kCard).text_padding;
    // Wrapping this one leaves one short word behind, which takes the word before it along.
    Label* mended = Card("Mended", {0.f, -300.f}, {400.f, 200.f}, "What would you say to her now, then?");
    mended->padding = UiStyle::Shape(UiStyle::kCard).text_padding;
    mended->min_font_size = mended->font_size;  // it wraps rather than shrinks
    EXPECT_EQ(Found("widow"), (std::vector<std::string>{"ui:Canvas/Widow/Text / "}));
}

TEST_F(LayoutCheckTest, EveryGraphicSeenOffTheCanvasIsReported) {
    Object* chip = UiKitFactory::UiObject("Chip", canvas_, {1.f, 1.f}, {60.f, -100.f}, {240.f, 90.f});
    UiStyle::Apply(chip->AddComponent<Image>(), UiStyle::kBadge, UiStyle::kSun);
    Object* inside = UiKitFactory::UiObject("Inside", canvas_, {1.f, 1.f}, {-200.f, -300.f}, {240.f, 90.f});
    UiStyle::Apply(inside->AddComponent<Image>(), UiStyle::kBadge, UiStyle::kSun);
    Object* faint = UiKitFactory::UiObject("Faint", canvas_, {0.f, 0.f}, {-50.f, 0.f}, {240.f, 90.f});
    UiKitFactory::AddImage(faint, "", glm::vec4(1.f, 1.f, 1.f, 0.f));  // nothing the player sees
    EXPECT_EQ(Found("off_canvas"), (std::vector<std::string>{"ui:Canvas/Chip / "}));
}

// Two backdrops of the world side by side, the line between them in the middle of the view: a
// seam, until a join (a wall edge) is drawn over the line, top to bottom.
TEST_F(LayoutCheckTest, TwoSetsSeenSideBySideWithoutAJoinAreASeam) {
    auto set = [](const char* name, float x, LayoutMark::Role role, glm::vec2 size) {
        Object* o = Object::Create(name);
        o->transform.local_position = {x, 0.f, 0.f};
        auto* sprite = o->AddComponent<SpriteRenderer>();
        sprite->sprite = "backgrounds/kitchen.svg";
        sprite->size = size;
        o->AddComponent<LayoutMark>()->role = role;
        return o;
    };
    set("Bedroom", -3.2f, LayoutMark::Role::Set, {6.4f, 11.4f});
    Object* kitchen = set("Kitchen", 3.2f, LayoutMark::Role::Set, {6.4f, 11.4f});
    EXPECT_EQ(Found("seam"), (std::vector<std::string>{"ui:Kitchen / ui:Bedroom"})) << details_;

    // A join too short to cover the line as far as it is seen mends nothing.
    Object* stub = set("Stub", 0.f, LayoutMark::Role::Join, {0.5f, 2.f});
    EXPECT_EQ(Found("seam").size(), 1u);
    Object::Destroy(stub);
    set("WallEdge", 0.f, LayoutMark::Role::Join, {0.5f, 11.4f});
    EXPECT_TRUE(Found("seam").empty()) << details_;

    // One set alone in view is no seam either, however close the next one stands.
    Object::Destroy(kitchen);
    set("FarKitchen", 9.6f, LayoutMark::Role::Set, {6.4f, 11.4f});
    EXPECT_TRUE(Found("seam").empty()) << details_;
}

// A dialog over part of the screen (a declared overlay) covers the controls under it on purpose;
// the same panel undeclared hides them.
TEST_F(LayoutCheckTest, ADialogOverPartOfTheScreenMayCoverTheControlsUnderIt) {
    Button(canvas_, "Shelf", {0.f, -300.f}, "Hat");
    Object* dialog = UiKitFactory::UiObject("Dialog", canvas_, {0.5f, 0.5f}, {0.f, -300.f}, {900.f, 700.f});
    Object* panel = UiKitFactory::UiObject("Panel", dialog, {0.5f, 0.5f}, {0.f, 0.f}, {800.f, 600.f});
    UiStyle::Apply(panel->AddComponent<Image>(), UiStyle::kPanel, UiStyle::kPanelWhite);
    Button(panel, "Buy", {0.f, -150.f}, "Buy");
    const auto undeclared = Found("overlap");
    EXPECT_NE(std::find(undeclared.begin(), undeclared.end(), "ui:Canvas/Shelf / ui:Canvas/Dialog/Panel"),
              undeclared.end())
        << ::testing::PrintToString(undeclared);
    dialog->AddComponent<LayoutMark>();
    EXPECT_TRUE(Found("overlap").empty()) << details_;
}

TEST_F(LayoutCheckTest, AWindowMayCoverTheCharacterButNoControlMayLieOverIt) {
    LayoutCheck::AddRegionSource([](std::vector<KeptInView>& out) {
        out.push_back({"child", {340.f, 700.f, 400.f, 600.f}});
    });
    // A meter over the child is a fault while no window is up.
    Object* meter = UiKitFactory::UiObject("Meter", canvas_, {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 300.f});
    UiStyle::Apply(meter->AddComponent<Image>(), UiStyle::kCard, UiStyle::kPanelWhite);
    EXPECT_EQ(Found("covers_character"), (std::vector<std::string>{"ui:Canvas/Meter / child"}));

    UiKitFactory::WindowSpec spec;
    spec.title = "A window";
    spec.body = "It covers the child, as a window does.";
    GenericWindowWidget* window = UiKitFactory::MakeWindow(canvas_, spec);
    ASSERT_NE(window, nullptr);
    window->Setup("", "", nullptr);
    engine_.RunFor(1.0);
    EXPECT_TRUE(Found("covers_character").empty());

    // A pill of another canvas drawn over the window's corner.
    Object* top = UiKitFactory::MakeCanvas("Top", 5);
    Button(top, "Pill", {460.f, 450.f}, "Privacy");
    // And a text that is no control: a "+100" floating over the window's edge.
    UiKitFactory::MakeLabel(UiKitFactory::UiObject("Gain", top, {0.5f, 0.5f}, {-200.f, 450.f}, {220.f, 70.f}), "Text",
                            "+100", 48.f, UiStyle::kPlum);
    const auto overlaps = Found("overlap");
    for (const char* expected : {"ui:Top/Pill / ui:Canvas/Window/Panel", "ui:Top/Gain/Text / ui:Canvas/Window/Panel"})
        EXPECT_NE(std::find(overlaps.begin(), overlaps.end(), expected), overlaps.end())
            << expected << " in " << ::testing::PrintToString(overlaps);
}

}  // namespace
}  // namespace sprout
