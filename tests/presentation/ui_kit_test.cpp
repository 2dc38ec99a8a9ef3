/*
 * Drives the UI kit's buttons, windows, loading curtain and links through a real engine and event
 * system, then checks callbacks, colours and positions. The fixture loads an empty scene and makes
 * a canvas before each of its tests; UiKitFactory builds the widgets on that canvas, taps go in
 * through events_, and animations move on as the test runs frames on engine_. One test also
 * renders through SDL into PNG files and compares pixels with the style colours. The last test
 * needs no scene: it parses button styles straight from JSON text.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/SdlRenderer.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "presentation/ui_kit/ButtonUIDefinition.h"
#include "presentation/ui_kit/UiKitFactory.h"
#include "presentation/ui_kit/VisitLink.h"

namespace sprout {
namespace {

class UiKitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Time and Log are static, so a clock or log left by an earlier test in the same process
        // would otherwise carry over into this one.
        Time::Reset();
        Log::SetEcho(false);
        Log::Clear();
        engine_.RegisterScene("ui", [](Scene&) { return true; });
        engine_.LoadScene("ui");
        // One frame passes between the load request and the first object, so the canvas is made
        // with the scene in place rather than during the change.
        engine_.RunFrames(1);
        canvas_ = UiKitFactory::MakeCanvas("Canvas", 0);
    }

    // Buttons made here all add to the same clicks_, so a test with several of them can't tell
    // from the counter which one was tapped. re_enable_after_click is set on the finished
    // component and must be in place before the first tap.
    GenericButton* Button(bool re_enable = false, bool enabled = true) {
        UiKitFactory::ButtonSpec spec;
        spec.caption = "Go";
        spec.action = [this] { ++clicks_; };
        spec.enabled = enabled;
        GenericButton* b = UiKitFactory::MakeButton(canvas_, spec);
        b->re_enable_after_click = re_enable;
        return b;
    }

    // Runs frames until `done` holds, at most `limit` frames; the frames it took.
    int FramesUntil(const std::function<bool()>& done, int limit = 300) {
        // The frame runs before `done` is asked, so a condition that already holds still costs one
        // frame and returns 1. Callers check for a result above 1, which proves that the callback
        // came and that it took more than one frame; the -1 of a timeout fails the same check.
        for (int i = 1; i <= limit; ++i) {
            engine_.RunFrames(1);
            if (done()) return i;
        }
        return -1;
    }

    // engine_ has to stay declared before events_, which is constructed from it and must be
    // destroyed first.
    Engine engine_;
    EventSystem events_{engine_};
    Object* canvas_ = nullptr;
    int clicks_ = 0;
};

TEST_F(UiKitTest, ClicksFollowTheOneShotRule) {
    struct Case {
        const char* name;
        bool re_enable_after_click;
        bool start_enabled;
        int taps;
        bool enable_again_after_first;
        int expected_clicks;
        bool expected_enabled;
    };
    // In the third row tap 1 counts and disables the button, enableButton(true) runs once after
    // it, and tap 2 counts and disables again: 2 clicks, ending disabled. The second row lacks
    // that call, so its second tap adds nothing.
    const Case cases[] = {
        {"disabled button invokes nothing", false, false, 2, false, 0, false},
        {"second tap before re-enabling invokes nothing", false, true, 2, false, 1, false},
        {"re-enabled by its screen, clicks again", false, true, 2, true, 2, false},
        {"re_enable_after_click: every tap clicks", true, true, 3, false, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks_ = 0;
        GenericButton* b = Button(c.re_enable_after_click, c.start_enabled);
        for (int i = 0; i < c.taps; ++i) {
            // The tap has to reach the button even in the disabled case: a disabled button still
            // takes the pointer and just runs no action.
            ASSERT_EQ(events_.TapAt(b->gameObject()), "");
            if (i == 0 && c.enable_again_after_first) b->enableButton(true);
        }
        EXPECT_EQ(clicks_, c.expected_clicks);
        EXPECT_EQ(b->button_enabled, c.expected_enabled);
        b->gameObject()->SetActive(false);  // out of the way of the next case's taps
    }
}

TEST_F(UiKitTest, StylesFollowTheDefinition) {
    GenericButton* b = Button();
    // d refers to the definition the button holds now. It must not be read once
    // my_button_definition is replaced further down, as the button may have been its last owner.
    const ButtonUIDefinition& d = *b->my_button_definition;
    // The image colour checks below mean something only for a style that tints its button.
    ASSERT_TRUE(d.tint_button);
    Image* img = b->button_image.get();
    RectTransform* holder = b->holder_rect_transform.get();
    Label* text = b->button_text.get();
    EXPECT_EQ(img->color, d.base_color);
    EXPECT_EQ(holder->anchored_position, d.normal_holder_position);

    // Press, drag out: back to normal, and the release outside clicks nothing.
    glm::vec2 centre = b->GetComponent<RectTransform>()->WorldRect().Center();
    // Separate phases are sent instead of a whole tap, so that the look can be checked between
    // press and release.
    events_.Dispatch({PointerPhase::Down, centre, -1});
    EXPECT_EQ(img->color, d.pressed_color);
    EXPECT_EQ(holder->anchored_position, d.pressed_holder_position);
    // The point must lie outside the button. The move alone has to restore the normal look, before
    // any release arrives.
    events_.Dispatch({PointerPhase::Move, {5.f, 5.f}, -1});
    EXPECT_EQ(img->color, d.base_color);
    EXPECT_EQ(holder->anchored_position, d.normal_holder_position);
    events_.Dispatch({PointerPhase::Up, {5.f, 5.f}, -1});
    EXPECT_EQ(clicks_, 0);
    EXPECT_TRUE(b->button_enabled);

    // Disabled looks pushed in, with the faded caption even for an untinted style.
    b->enableButton(false);
    EXPECT_EQ(img->color, d.disabled_color);
    EXPECT_EQ(holder->anchored_position, d.pressed_holder_position);
    EXPECT_EQ(text->color, d.text_color_disabled);
    // A disabled button ignores the pointer's styling too.
    events_.Dispatch({PointerPhase::Down, centre, -1});
    EXPECT_EQ(img->color, d.disabled_color);
    // The release ends this press, so no pointer is still held when the next style is tried.
    events_.Dispatch({PointerPhase::Up, centre, -1});

    // A copy is edited because the loaded definition may be shared with other buttons. Blue is
    // unlike the other caption colours, so a match can't be left over from the first style.
    auto untinted = std::make_shared<ButtonUIDefinition>(d);
    untinted->tint_button = false;
    untinted->text_color_disabled = {0.f, 0.f, 1.f, 1.f};
    b->my_button_definition = untinted;
    // The button is already disabled, but the call is repeated because my_button_definition is a
    // plain field: enableButton is what applies the new style.
    b->enableButton(false);
    EXPECT_EQ(text->color, untinted->text_color_disabled);
    b->enableButton(true);
    EXPECT_EQ(text->color, untinted->text_color_normal);
}

TEST_F(UiKitTest, SetUpReplacesListenersAndKeepsTheCaption) {
    GenericButton* b = Button();
    // Keeping the pointer lets the test compare identity, which is stricter than comparing the
    // colours of two definitions.
    auto old_style = b->my_button_definition;
    int other = 0;
    b->SetUp(
        "With icon", "ui/coin.svg", nullptr, [&] { ++other; }, true);
    EXPECT_FALSE(b->button_text->gameObject()->activeSelf());
    EXPECT_TRUE(b->button_additional_image->gameObject()->activeSelf());
    EXPECT_EQ(b->button_additional_image->sprite, "ui/coin.svg");
    EXPECT_EQ(b->button_text->text, "With icon");   // set even while hidden
    EXPECT_EQ(b->my_button_definition, old_style);  // no definition: the old style stays
    ASSERT_EQ(events_.TapAt(b->gameObject()), "");
    EXPECT_EQ(clicks_, 0);  // the authored listener is gone
    EXPECT_EQ(other, 1);

    auto premium = ButtonUIDefinition::Load(UiKitFactory::kPremiumButtonStyle);
    ASSERT_TRUE(premium);
    // A null action must still remove the listener of the previous SetUp, leaving none. The last
    // argument starts the button disabled, so the new style shows its disabled colour at once.
    b->SetUp("Text again", "", premium, nullptr, false);
    EXPECT_TRUE(b->button_text->gameObject()->activeSelf());
    EXPECT_FALSE(b->button_additional_image->gameObject()->activeSelf());
    EXPECT_EQ(b->my_button_definition, premium);
    EXPECT_EQ(b->m_MyEvent.ListenerCount(), 0u);
    EXPECT_FALSE(b->button_enabled);
    EXPECT_EQ(b->button_image->color, premium->disabled_color);
}

TEST_F(UiKitTest, DerivedButtonRestylesThroughTheSlots) {
    struct Counting : GenericButton {
        int disabled_styles = 0;
        // The base style is not called, so this button only counts and its look never changes when
        // it is disabled.
        void ImplementDisabledStyle() override { ++disabled_styles; }
    };
    UiKitFactory::ButtonSpec spec;
    auto* b = UiKitFactory::MakeButton<Counting>(canvas_, spec);
    // Building the button may already have run the disabled style, so the count is taken here and
    // only the call caused by the tap is measured.
    int before = b->disabled_styles;
    ASSERT_EQ(events_.TapAt(b->gameObject()), "");
    EXPECT_EQ(b->disabled_styles, before + 1);
}

TEST_F(UiKitTest, WindowReportsOpenAndClosedInLaterFrames) {
    UiKitFactory::WindowSpec spec;
    spec.title = "Authored title";
    spec.body = "Authored body";
    GenericWindowWidget* w = UiKitFactory::MakeWindow(canvas_, spec);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->gameObject()->activeSelf());

    std::vector<int> calls;
    // No texts are given, so the authored ones must stay. The callback hears 1 when the window has
    // opened and later 0 when it has closed.
    w->Setup("", "", [&](int32_t v) { calls.push_back(v); });
    EXPECT_TRUE(w->gameObject()->activeSelf());
    EXPECT_EQ(w->title_text->text, "Authored title");
    EXPECT_EQ(w->body_text->text, "Authored body");
    EXPECT_TRUE(calls.empty());  // never inside the call
    EXPECT_GT(FramesUntil([&] { return !calls.empty(); }), 1);
    EXPECT_EQ(calls, std::vector<int>{1});

    // The close button closes it; the callback stays stored and hears 0.
    ASSERT_EQ(events_.TapAt(w->close_button->gameObject()), "");
    EXPECT_EQ(calls.size(), 1u);
    // By the end of the frame that reports 0, the window's object must already be inactive.
    EXPECT_GT(FramesUntil([&] { return calls.size() == 2; }), 1);
    EXPECT_EQ(calls, (std::vector<int>{1, 0}));
    EXPECT_FALSE(w->gameObject()->activeSelf());

    // Opening again enables the close button and replaces texts given.
    w->Setup("New title", "", nullptr);
    EXPECT_TRUE(w->close_button->button_enabled);
    EXPECT_EQ(w->title_text->text, "New title");
    EXPECT_EQ(w->body_text->text, "Authored body");
    // A second of frames lets the opening finish before the close is asked for; the second run
    // does the same for the closing.
    engine_.RunFor(1.0);
    w->CloseWindow();
    engine_.RunFor(1.0);
    EXPECT_EQ(calls.size(), 2u);  // no callback this time
    EXPECT_FALSE(w->gameObject()->activeSelf());
}

TEST_F(UiKitTest, WindowKeptActiveWhenNotDisabledOnClose) {
    UiKitFactory::WindowSpec spec;
    spec.disable_on_close = false;
    GenericWindowWidget* w = UiKitFactory::MakeWindow(canvas_, spec);
    ASSERT_NE(w, nullptr);
    GenericButton* behind = Button();
    // Siblings made later lie on top, so without this the button would cover the window and the
    // first tap would reach it.
    behind->gameObject()->SetSiblingIndex(0);  // drawn under the window
    std::vector<int> calls;
    w->Setup("T", "B", [&](int32_t v) { calls.push_back(v); });
    engine_.RunFor(1.0);
    EXPECT_NE(events_.TapAt(behind->gameObject()), "");  // covered while open
    w->CloseWindow();
    engine_.RunFor(1.0);
    // The 0 has to arrive although the object stays active: reporting the close doesn't depend on
    // disabling the window.
    EXPECT_EQ(calls, (std::vector<int>{1, 0}));
    EXPECT_TRUE(w->gameObject()->activeSelf());
    EXPECT_EQ(w->window_animator->CurrentState(), "closed");
    // Closed by animation: it no longer covers what is behind it.
    EXPECT_EQ(events_.TapAt(behind->gameObject()), "");
    EXPECT_EQ(clicks_, 1);
}

TEST_F(UiKitTest, CurtainWithdrawsByItselfAndReportsTrueThenFalse) {
    LoadingScreenWidget* curtain = UiKitFactory::MakeCurtain(canvas_);
    ASSERT_NE(curtain, nullptr);
    Animator* a = curtain->my_animator.get();
    // Nothing has asked the curtain to move yet. It begins in its withdrawing state and blocks
    // taps until it reaches "hidden".
    EXPECT_EQ(a->CurrentState(), "withdraw");
    GenericButton* behind = Button();
    behind->gameObject()->SetSiblingIndex(0);
    EXPECT_NE(events_.TapAt(behind->gameObject()), "");  // a new scene starts covered
    engine_.RunFor(1.0);
    EXPECT_EQ(a->CurrentState(), "hidden");
    EXPECT_EQ(events_.TapAt(behind->gameObject()), "");

    std::vector<bool> calls;
    curtain->OpenLoadingScreen([&](bool v) { calls.push_back(v); });
    EXPECT_TRUE(calls.empty());
    EXPECT_GT(FramesUntil([&] { return !calls.empty(); }), 1);
    EXPECT_EQ(calls, std::vector<bool>{true});
    // Once true is reported, the curtain must fill the reference canvas exactly, with no strip of
    // the scene left in view.
    EXPECT_EQ(curtain->GetComponent<RectTransform>()->WorldRect(),
              (Rect{0.f, 0.f, Canvas::kReferenceWidth, Canvas::kReferenceHeight}));

    std::vector<bool> second;
    curtain->CloseLoadingScreen([&](bool v) { second.push_back(v); });
    EXPECT_GT(FramesUntil([&] { return !second.empty(); }), 1);
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_EQ(calls.size(), 1u);  // the last callback given is the one called
}

TEST_F(UiKitTest, VisitLinkOpensItsUrl) {
    auto opener = std::make_unique<RecordingUrlOpener>();
    // Ownership moves to UrlOpener on the next line. This plain pointer is good only while that
    // opener stays installed, so it is read before the final Install(nullptr).
    RecordingUrlOpener* rec = opener.get();
    UrlOpener::Install(std::move(opener));
    Object* o = Object::Create("Link", canvas_);
    UiKitFactory::MakeLabel(o, "Text", "", 40.f, glm::vec4(1.f));
    auto* link = o->AddComponent<VisitLink>();
    link->link_name = "Privacy";
    link->url = "https://example.com/privacy";
    // The child label has to exist by now: this call copies link_name both to the object's own
    // name and to the text of the label below it.
    link->ApplyAuthoredValues();
    EXPECT_EQ(o->name(), "Privacy");
    EXPECT_EQ(o->Find("Text")->GetComponent<Label>()->text, "Privacy");
    link->LinkClicked();
    link->url = "file:///etc/passwd";  // not a web page: refused by the opener
    link->LinkClicked();
    EXPECT_EQ(rec->Opened(), std::vector<std::string>{"https://example.com/privacy"});
    // The opener is shared by the whole process, so it is taken out again to keep later tests from
    // using it.
    UrlOpener::Install(nullptr);
}

// Reads back what the SDL back end drew, at canvas points (y up) of a 540 x 960 window.
struct Screenshot {
    // Owned by the struct. It stays null when the image can't be loaded or converted, so callers
    // must check it before calling At.
    SDL_Surface* s = nullptr;
    explicit Screenshot(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, which
            // lets At read them by index whatever format the PNG had.
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Screenshot() { SDL_FreeSurface(s); }
    // Halves the canvas units and flips y, since pixel rows count from the top. On a canvas 1920
    // high, point (40, 1880) becomes pixel (20, 20). The point must lie inside the canvas. Rows
    // are stepped by pitch because a surface may pad them.
    glm::ivec3 At(glm::vec2 canvas) const {
        int x = static_cast<int>(canvas.x * 0.5f), y = static_cast<int>((Canvas::kReferenceHeight - canvas.y) * 0.5f);
        auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
};

// Rounds to the nearest byte and drops alpha: 0.5 gives 127.5 and so 128, where plain truncation
// would give 127.
glm::ivec3 Rgb(glm::vec4 c) { return glm::ivec3(glm::round(glm::vec3(c) * 255.f)); }

TEST_F(UiKitTest, SdlDrawsTheThreeStylesAWindowAndTheCurtain) {
    SdlRenderer renderer;
    std::string error;
    SdlWindowOptions options;
    options.hidden = true;
    // A machine without a display can't run this test, so it is skipped with the reason rather
    // than failed.
    if (!renderer.Open(options, error)) GTEST_SKIP() << "no SDL video: " << error;
    renderer.Install(engine_);

    GenericButton* normal = Button();
    GenericButton* pressed = Button();
    GenericButton* disabled = Button(false, false);
    normal->GetComponent<RectTransform>()->anchored_position = {0.f, -200.f};
    pressed->GetComponent<RectTransform>()->anchored_position = {0.f, -400.f};
    disabled->GetComponent<RectTransform>()->anchored_position = {0.f, -600.f};
    // Called directly, with no pointer involved, so no release follows and the pressed look is
    // still there when the picture is taken.
    pressed->Pressed();
    UiKitFactory::WindowSpec spec;
    spec.title = "A window";
    spec.body = "Opening over the buttons.";
    spec.panel_size = {800.f, 600.f};
    GenericWindowWidget* window = UiKitFactory::MakeWindow(canvas_, spec);
    ASSERT_NE(window, nullptr);
    // The window must stay off the three buttons, whose pixels are sampled below.
    window->GetComponent<RectTransform>()->SetOffsets(0.f, 1100.f, 0.f, 0.f);  // upper part only
    window->Setup("", "", nullptr);
    engine_.RunFor(0.5);

    const auto dir = std::filesystem::temp_directory_path();
    // The process id keeps test processes that run at the same time from writing to the same
    // picture.
    const std::string open_png = (dir / ("sprout_ui_kit_" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(renderer.SavePng(open_png));
    {
        Screenshot shot(open_png);
        ASSERT_NE(shot.s, nullptr);
        auto edge = [](GenericButton* b) {  // inside the background, clear of the caption
            Rect r = b->GetComponent<RectTransform>()->WorldRect();
            return glm::vec2(r.x + 20.f, r.y + 20.f);
        };
        const ButtonUIDefinition& d = *normal->my_button_definition;
        // The limit is a distance over the three channels, which leaves room for small drawing
        // differences: 4 off in each channel is about 6.9 and passes, 5 off in each is about 8.7
        // and fails.
        EXPECT_LE(glm::length(glm::vec3(shot.At(edge(normal)) - Rgb(d.base_color))), 8.f);
        EXPECT_LE(glm::length(glm::vec3(shot.At(edge(pressed)) - Rgb(d.pressed_color))), 8.f);
        EXPECT_LE(glm::length(glm::vec3(shot.At(edge(disabled)) - Rgb(d.disabled_color))), 8.f);
        // The open window's panel is nearly white in the middle of its upper part.
        Rect panel = UiKitFactory::WindowPanel(window)->GetComponent<RectTransform>()->WorldRect();
        glm::ivec3 p = shot.At({panel.x + 30.f, panel.Center().y});
        // Testing the lowest channel rules out a tinted colour, which could be bright in the other
        // two.
        EXPECT_GT(std::min({p.x, p.y, p.z}), 235);
    }

    // Closed again: the panel is gone; the curtain halfway over the screen.
    window->CloseWindow();
    LoadingScreenWidget* curtain = UiKitFactory::MakeCurtain(canvas_);
    ASSERT_NE(curtain, nullptr);
    // Long enough for both the window's closing and the new curtain's first withdrawal to end, so
    // that the 0.2 seconds below show only the curtain coming down.
    engine_.RunFor(1.0);
    curtain->OpenLoadingScreen(nullptr);
    engine_.RunFor(0.2);
    const std::string curtain_png = open_png + ".curtain.png";
    ASSERT_TRUE(renderer.SavePng(curtain_png));
    {
        Screenshot shot(curtain_png);
        ASSERT_NE(shot.s, nullptr);
        glm::ivec3 peach{0xff, 0xd9, 0xb3};
        glm::ivec3 top = shot.At({40.f, 1880.f});
        EXPECT_LE(glm::length(glm::vec3(top - peach)), 8.f);  // slid down from the top
        Rect r = curtain->GetComponent<RectTransform>()->WorldRect();
        // y grows upwards, so r.y is the curtain's lower edge: 0 when it covers the screen, near
        // the full height when it has barely started.
        EXPECT_GT(r.y, 100.f);  // but not all the way yet
        EXPECT_LT(r.y, Canvas::kReferenceHeight - 100.f);
    }
    // Copies both pictures to an existing directory before they are deleted. Overwriting is
    // allowed because copy_file otherwise fails on a second run.
    if (const char* keep = std::getenv("SPROUT_KEEP_SCREENSHOTS")) {
        std::filesystem::copy_file(open_png, std::string(keep) + "/ui_kit_window.png",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(curtain_png, std::string(keep) + "/ui_kit_curtain.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove(open_png);
    std::filesystem::remove(curtain_png);
}

TEST(ButtonUIDefinitionTest, ReadsStylesAndNamesBadFields) {
    ButtonUIDefinition d;
    std::string error;
    ASSERT_TRUE(ButtonUIDefinition::FromJsonText(
        R"({"s": {"base_color": "#7cc6a8", "pressed_holder_position": [0, -4], "tint_button": true}})", "s", "t.json",
        d, error))
        << error;
    EXPECT_TRUE(d.tint_button);
    EXPECT_EQ(d.pressed_holder_position, glm::vec2(0.f, -4.f));
    // The middle pair of digits, c6, is 198, so green is 198 / 255, about 0.776: the byte is
    // scaled and not otherwise converted.
    EXPECT_NEAR(d.base_color.g, 0xc6 / 255.f, 1e-6);
    EXPECT_EQ(d.text_color_disabled, glm::vec4(1.f, 1.f, 1.f, 0.5f));  // default kept

    // A value that isn't a colour fails the whole read, and the message has to name both the
    // source and the field so that an author can find it.
    EXPECT_FALSE(ButtonUIDefinition::FromJsonText(R"({"s": {"base_color": "mint-ish"}})", "s", "t.json", d, error));
    EXPECT_NE(error.find("t.json"), std::string::npos);
    EXPECT_NE(error.find("base_color"), std::string::npos);
    // Asking for a style that the text doesn't contain is an error too, not a definition full of
    // defaults.
    EXPECT_FALSE(ButtonUIDefinition::FromJsonText(R"({"s": {}})", "missing", "t.json", d, error));
    EXPECT_NE(error.find("missing"), std::string::npos);
}

}  // namespace
}  // namespace sprout
