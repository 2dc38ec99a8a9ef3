/*
 * Covers the parser that turns tagged text into a list of runs, the label that caches or rebuilds
 * those runs from its text, and the shared table that maps sprite numbers to image paths. Small
 * builders make the expected runs, which are compared whole, so an unexpected size or colour fails
 * a case just as wrong text does.
 */
#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "platform/ui/RichText.h"

using namespace sprout;

namespace {

TextRun T(std::string text, float size = 1.f) {
    TextRun r;
    r.text = std::move(text);
    r.size = size;
    return r;
}
TextRun C(std::string text, glm::vec4 color, float size = 1.f) {
    TextRun r = T(std::move(text), size);
    r.has_color = true;
    r.color = color;
    return r;
}
TextRun S(int index, float size = 1.f) {
    TextRun r;
    r.kind = RunKind::Sprite;
    r.sprite = index;
    r.size = size;
    return r;
}
TextRun Br(float size = 1.f) {
    TextRun r;
    r.kind = RunKind::LineBreak;
    r.size = size;
    return r;
}

const glm::vec4 kRed{1, 0, 0, 1};

// A tag that is unknown, malformed or cut off stays in the text as typed, while a valid one
// disappears and changes the runs after it. Nested sizes replace one another instead of
// multiplying: 50% inside 200% gives 0.5, and the closing tag brings back 2. In the eight digit
// colour the last pair is alpha, 80 hex being 128 of 255. Sprites add nothing to the plain text
// and breaks add a newline.
TEST(RichText, ParsesTheTagsAndKeepsEverythingElse) {
    struct Case {
        const char* input;
        std::vector<TextRun> want;
        const char* plain;
    } cases[] = {
        {"plain", {T("plain")}, "plain"},
        {"<sprite=0> 150", {S(0), T(" 150")}, " 150"},
        {"<size=50%>small</size> big", {T("small", 0.5f), T(" big")}, "small big"},
        {"<size=200%>a<size=50%>b</size>c</size>", {T("a", 2.f), T("b", 0.5f), T("c", 2.f)}, "abc"},
        {"<color=#ff0000>red</color>", {C("red", kRed)}, "red"},
        {"<color=#FF000080>half</color>", {C("half", {1, 0, 0, 128 / 255.f})}, "half"},
        {"<color=red>x</color>y", {C("x", kRed), T("y")}, "xy"},
        {"one<br>two\nthree", {T("one"), Br(), T("two"), Br(), T("three")}, "one\ntwo\nthree"},
        {"<BR><Size=50%>", {Br()}, "\n"},
        {"<b>bold</b>", {T("<b>bold</b>")}, "<b>bold</b>"},
        {"<size=abc%>x", {T("<size=abc%>x")}, "<size=abc%>x"},
        {"<color=#12>x", {T("<color=#12>x")}, "<color=#12>x"},
        {"<sprite=-1>", {T("<sprite=-1>")}, "<sprite=-1>"},
        {"<size=50%>open to the end", {T("open to the end", 0.5f)}, "open to the end"},
        {"</color>stray close", {T("stray close")}, "stray close"},
        {"a < b <color=red>c", {T("a < b "), C("c", kRed)}, "a < b c"},
        {"cut <color=red", {T("cut <color=red")}, "cut <color=red"},
        {"<size=50%><sprite=3><br>", {S(3, 0.5f), Br(0.5f)}, "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        auto runs = ParseRichText(c.input);
        EXPECT_EQ(runs, c.want);
        EXPECT_EQ(PlainText(runs), c.plain);
    }
}

TEST(RichText, LabelReparsesOnChangeAndCanTurnTagsOff) {
    Label label;
    label.text = "<color=red>7</color>";
    EXPECT_EQ(label.Runs(), (std::vector<TextRun>{C("7", kRed)}));
    label.text = "<sprite=0>9";
    EXPECT_EQ(label.PlainText(), "9");
    // The text is unchanged here, so the switch by itself must be enough to make the label drop
    // its earlier runs.
    label.rich_text = false;
    EXPECT_EQ(label.Runs(), (std::vector<TextRun>{T("<sprite=0>9")}));
}

TEST(RichText, SpriteTableStartsWithTheCoinAndGrows) {
    SpriteTable::Reset();
    EXPECT_EQ(SpriteTable::Path(0), "ui/coin.svg");
    // An index past the end yields an empty path, not an error.
    EXPECT_EQ(SpriteTable::Path(7), "");
    EXPECT_EQ(SpriteTable::Add("ui/heart.svg"), 1);
    // Setting index 3 while two entries exist grows the table to four and leaves the skipped index
    // 2 blank.
    SpriteTable::Set(3, "ui/star.svg");
    EXPECT_EQ(SpriteTable::Count(), 4);
    EXPECT_EQ(SpriteTable::Path(2), "");
    EXPECT_EQ(SpriteTable::Path(3), "ui/star.svg");
    // The table is static, so the added sprites would otherwise still be there for later tests.
    SpriteTable::Reset();
}

}  // namespace
