#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/VirtualCamera.h"
#include "platform/render/ArtPath.h"
#include "platform/render/DrawList.h"
#include "platform/render/Letterbox.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

using namespace sprout;

namespace {

// Every character is px/2 wide; ascent 0.8 px, line skip 1.25 px.
struct Mono : TextMetrics {
    // Width counts bytes and ignores the last argument, so the test texts stay plain ASCII: nine
    // characters at 20 px measure 90 px.
    float Width(std::string_view s, int px, bool) override { return static_cast<float>(s.size()) * px * 0.5f; }
    float Ascent(int px, bool) override { return 0.8f * px; }
    float LineSkip(int px, bool) override { return 1.25f * px; }
};

// Joins the pieces of a line in layout order, with "[s]" standing for a sprite. It relies on each
// piece's line index being below the result's line count.
std::vector<std::string> LineTexts(const TextLayoutResult& r) {
    std::vector<std::string> lines(r.lines);
    for (auto& p : r.pieces) lines[p.line] += p.kind == RunKind::Sprite ? "[s]" : p.text;
    return lines;
}

TEST(TextLayout, WrapsWordsBreaksLinesAndAligns) {
    Mono m;
    TextAlignment left_top{HorizontalAlign::Left, VerticalAlign::Top};
    // 20 px font: 10 px a character, box 100 px = 10 characters.
    auto r = LayoutText(ParseRichText("the quick brown fox<br>jumps"), 20, glm::vec4(1), false, {100, 200}, left_top,
                        true, m);
    // "the quick " is exactly 10 characters and fills the box; adding "brown" would make 15, so it
    // wraps. The <br> then ends the second line early.
    EXPECT_EQ(LineTexts(r), (std::vector<std::string>{"the quick ", "brown fox", "jumps"}));
    // Three lines of 1.25 * 20 = 25 px.
    EXPECT_FLOAT_EQ(r.size.y, 75.f);
    // "the quick" and "brown fox" are both 9 characters, so 90 px; counting the space after
    // "quick" would give 100.
    EXPECT_FLOAT_EQ(r.size.x, 90.f) << "trailing spaces do not count";

    // Centred and middle: the line's trimmed width is centred; the block sits mid-box.
    auto c = LayoutText(ParseRichText("ab"), 20, glm::vec4(1), false, {100, 100}, {}, true, m);
    ASSERT_EQ(c.pieces.size(), 1u);
    // "ab" is 20 px wide, so (100 - 20) / 2 = 40. The default alignment is the centred one.
    EXPECT_FLOAT_EQ(c.pieces[0].position.x, 40.f);
    EXPECT_FLOAT_EQ(c.pieces[0].position.y, (100.f - 25.f) / 2.f);

    // Right and bottom; a word wider than the box stays whole on its own line.
    TextAlignment right_bottom{HorizontalAlign::Right, VerticalAlign::Bottom};
    auto w = LayoutText(ParseRichText("abcdefghijklmno x"), 20, glm::vec4(1), false, {100, 100}, right_bottom, true, m);
    EXPECT_EQ(LineTexts(w), (std::vector<std::string>{"abcdefghijklmno ", "x"}));
    // The "x" is 10 px wide and ends at the right edge: 100 - 10 = 90.
    EXPECT_FLOAT_EQ(w.pieces[1].position.x, 90.f);
    EXPECT_FLOAT_EQ(w.pieces[1].position.y, 75.f) << "last line's top: the box's 100 px less one 25 px line";

    // No wrap: one long line.
    auto n = LayoutText(ParseRichText("the quick brown fox"), 20, glm::vec4(1), false, {100, 100}, left_top, false, m);
    // The 19 characters need 190 px, yet the 100 px box causes no break with wrapping off.
    EXPECT_EQ(n.lines, 1);
}

TEST(TextLayout, NoWordIsLeftAloneOnTheLastLineWhenTheWordBeforeCanJoinIt) {
    Mono m;
    struct Case {
        const char* text;
        std::vector<std::string> lines;
        bool widow;
    } cases[] = {
        {"aa bb cc dd", {"aa bb ", "cc dd"}, false},                 // the widow takes "cc" along
        {"aa bb<br>cc", {"aa bb", "cc"}, false},                     // a line the author broke is theirs
        {"a aaaaaaa bbbbbbb", {"a ", "aaaaaaa ", "bbbbbbb"}, true},  // no room for two: still a widow
        {"aaaaaaa bbbbbbb", {"aaaaaaa ", "bbbbbbb"}, false},         // two words stacked are balanced
        {"aa bb cc dd ee ff gg", {"aa bb cc ", "dd ee ", "ff gg"}, false},
        {"aaaa bbb cc dddddd", {"aaaa bbb ", "cc ", "dddddd"}, true},  // the line before is one word
        // The lines balanced, rather than one word pulled down leaving another alone in the middle.
        {"aa b ccc dd e fffff", {"aa b ", "ccc dd ", "e fffff"}, false},
    };
    for (const Case& c : cases) {
        // 10 px a character: a box of 8 characters.
        auto r = LayoutText(ParseRichText(c.text), 20, glm::vec4(1), false, {80, 200},
                            {HorizontalAlign::Left, VerticalAlign::Top}, true, m);
        EXPECT_EQ(LineTexts(r), c.lines) << c.text;
        EXPECT_EQ(r.widow, c.widow) << c.text;
    }
}

TEST(TextLayout, SizesColoursAndInlineSpritesShareTheBaseline) {
    Mono m;
    auto r =
        LayoutText(ParseRichText("<sprite=0> <size=50%><color=#ff0000>12</color></size>"), 40, glm::vec4(1, 1, 1, 0.5f),
                   false, {500, 100}, {HorizontalAlign::Left, VerticalAlign::Top}, true, m);
    // The icon, the space at the full 40 px size, and the small "12".
    ASSERT_EQ(r.pieces.size(), 3u);
    const PlacedPiece& icon = r.pieces[0];
    const PlacedPiece& small = r.pieces[2];
    EXPECT_EQ(icon.kind, RunKind::Sprite);
    EXPECT_EQ(icon.size, glm::vec2(40, 40));
    EXPECT_EQ(small.px, 20);
    EXPECT_EQ(small.color, glm::vec4(1, 0, 0, 0.5f)) << "tag colour, label alpha";
    float baseline = 0.85f * 40;  // the tallest ascent on the line: the icon's
    // The text's top must sit at 34 - 16 = 18 px for its 16 px ascent to reach the icon's baseline
    // at 34.
    EXPECT_FLOAT_EQ(small.position.y + 0.8f * 20, baseline);
    EXPECT_FLOAT_EQ(icon.position.y + 0.85f * 40, baseline);
    EXPECT_FLOAT_EQ(small.position.x, 40.f + 20.f) << "after the icon and one 20 px space";
}

// The size a fitted label gets is the largest that fits, whatever the search tries: checked
// against every size from the authored one down to the minimum, over many boxes.
TEST(TextLayout, AFittedLabelGetsTheLargestSizeThatFits) {
    // The flag is the label's wrap setting.
    const std::pair<const char*, bool> texts[] = {
        {"short", true},
        {"a line a little too long for its box", true},
        {"a much longer text that has to wrap onto several lines to fit", true},
        {"no wrapping here, so it shrinks on one line", false},
    };
    Mono m;
    int fitted_below_the_authored_size = 0;
    // 14 widths by 6 heights make 84 boxes for each text, 336 fits in all.
    for (const auto& [text, wrap] : texts)
        for (float w = 120.f; w <= 420.f; w += 23.f)
            for (float h = 30.f; h <= 230.f; h += 40.f) {
                const glm::vec2 box{w, h};
                Label label;
                label.text = text;
                label.font_size = 40.f;
                label.min_font_size = 12.f;
                label.wrap = wrap;
                label.padding = {0.f, 0.f};
                const FittedText fitted = FitLabel(label, box, 1.f, m);
                auto inside = [&](const TextLayoutResult& r) {
                    // Half a pixel of slack absorbs rounding in the measured size.
                    return r.size.x <= box.x + 0.5f && r.size.y <= box.y + 0.5f;
                };
                auto fits_at = [&](int px, bool wrapped) {
                    return inside(
                        LayoutText(label.Runs(), static_cast<float>(px), glm::vec4(1), false, box, {}, wrapped, m));
                };
                const std::string where = fmt::format("{} in {}x{}", text, w, h);
                ASSERT_TRUE(fitted.px >= 12 && fitted.px <= 40) << where;
                // A label that fits nowhere must still come back at the minimum size, and that
                // size must really overflow with the label's own wrap setting.
                if (!fitted.fits) {
                    EXPECT_EQ(fitted.px, 12) << where;
                    EXPECT_FALSE(fits_at(12, wrap)) << where;
                    continue;
                }
                if (fitted.px < 40) ++fitted_below_the_authored_size;
                // Sizes step down 5% at a time: nothing two steps above the chosen one fits.
                const int above = static_cast<int>(std::ceil((fitted.px + 1) / 0.95f / 0.95f));
                for (int px = above; px <= 40; ++px)
                    EXPECT_FALSE(fits_at(px, false) || (wrap && fits_at(px, true))) << where << " fits at " << px;
            }
    // Without this count the test could pass with labels that all fit at 40 px or not at all.
    EXPECT_GT(fitted_below_the_authored_size, 20) << "the boxes exercise the search";
}

TEST(RenderLayout, LetterboxMapsBothWays) {
    // A wide window: bars left and right; a tall one: bars top and bottom.
    Letterbox wide = Letterbox::Fit(1000, 960);
    // The canvas is 1080 x 1920, and the smaller ratio wins: 960 / 1920 = 0.5 against 1000 / 1080.
    // The picture is then 540 px wide, which leaves 230 px on either side.
    EXPECT_FLOAT_EQ(wide.scale, 0.5f);
    EXPECT_FLOAT_EQ(wide.offset.x, (1000 - 540) / 2.f);
    // Canvas y grows upwards and pixel y downwards, so canvas y = 1920 lands on the picture's top
    // edge.
    EXPECT_EQ(wide.ToPixel({0, 1920}), wide.offset) << "top-left of the canvas";
    Letterbox tall = Letterbox::Fit(540, 1200);
    // At scale 0.5 the picture is 960 px high, so the bars are 120 px.
    EXPECT_FLOAT_EQ(tall.offset.y, (1200 - 960) / 2.f);
    glm::vec2 p{123, 456};
    glm::vec2 back = tall.ToCanvas(tall.ToPixel(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
    Rect px = tall.ToPixelRect({0, 1820, 100, 100});
    // A pixel rect is placed by its top edge: this one spans canvas y 1820 to 1920, so its top
    // meets the top bar.
    EXPECT_FLOAT_EQ(px.y, tall.offset.y);
    EXPECT_FLOAT_EQ(px.width, 50.f);
}

TEST(RenderLayout, ArtPathsStayInsideTheArtFolder) {
    EXPECT_NE(ResolveArtPath("ui/coin.svg").find("/art/ui/coin.svg"), std::string::npos);
    // A refusal is an empty string. Besides absolute paths and parent steps, doubled slashes,
    // backslashes and a leading "./" are refused too.
    for (const char* bad :
         {"", "/etc/passwd", "../secret.svg", "ui/../../x.svg", "ui//coin.svg", "ui\\coin.svg", "./ui/coin.svg"})
        EXPECT_EQ(ResolveArtPath(bad), "") << bad;
    EXPECT_TRUE(IsSvgPath("ui/Coin.SVG"));
    EXPECT_FALSE(IsSvgPath("ui/coin.png"));
}

TEST(RenderLayout, DrawListPutsTheWorldUnderCanvasesInOrder) {
    Time::Reset();
    Engine engine;
    Object* cam = Object::Create("Cam");
    cam->transform.local_position = {2.f, 1.f, -10.f};
    // The ortho size is half the view's height, so the view is 8 world units high.
    cam->AddComponent<VirtualCamera>()->ortho_size = 4.f;
    engine.RunFrames(1);  // the brain picks the camera up

    Object* back = Object::Create("Back");
    auto* front_sr = back->AddComponent<SpriteRenderer>();
    // This sprite is created first, so creation order alone would put it below the hero; its
    // sorting order must lift it above.
    front_sr->sorting_order = 5;
    Object* hero = Object::Create("Hero");
    hero->transform.local_position = {2.f, 1.f, 0.f};
    hero->transform.local_scale = {-2.f, 1.f, 1.f};
    auto* hero_sr = hero->AddComponent<SpriteRenderer>();
    hero_sr->size = {1.f, 2.f};

    Object* top_canvas = Object::Create("Top");
    // Created before the other canvas but sorted above it, so its label has to come last.
    top_canvas->AddComponent<Canvas>()->sort_order = 1;
    Object* t = Object::Create("Title", top_canvas);
    t->AddComponent<RectTransform>();
    auto* label = t->AddComponent<Label>();
    Object* bottom_canvas = Object::Create("Bottom");
    bottom_canvas->AddComponent<Canvas>();
    Object* i = Object::Create("Panel", bottom_canvas);
    i->AddComponent<RectTransform>();
    auto* image = i->AddComponent<Image>();

    std::vector<DrawItem> items;
    BuildDrawList(engine, items);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].component, hero_sr) << "lower sorting order first";
    EXPECT_EQ(items[1].component, front_sr);
    EXPECT_EQ(items[2].component, image);
    EXPECT_EQ(items[3].component, label);
    // At the camera's centre, 2 x 2 world units, 4 world units = half the canvas height.
    float upw = 1920.f / 8.f;
    EXPECT_NEAR(items[0].rect.Center().x, 540.f, 1e-3);
    EXPECT_NEAR(items[0].rect.Center().y, 960.f, 1e-3);
    EXPECT_NEAR(items[0].rect.width, 2.f * upw, 1e-3);
    EXPECT_NEAR(items[0].rect.height, 2.f * upw, 1e-3);
    // The negative x scale shows up as the flip alone; width stays positive.
    EXPECT_TRUE(items[0].flip_x);
    EXPECT_NEAR(items[0].angle, 0.f, 1e-3) << "a mirror is a flip, not a half turn";

    NullRenderer null;
    null.Install(engine);
    engine.RunFrames(3);
    // Counting starts at Install, so the frame run earlier for the camera is not included.
    EXPECT_EQ(null.frames(), 3u);
    EXPECT_EQ(null.last_draw_calls(), 4u);
    hero->SetActive(false);
    engine.RunFrames(1);
    // An inactive object drops out of the next frame's list.
    EXPECT_EQ(null.last_draw_calls(), 3u);
}

}  // namespace
