/*
 * Checks the rectangles that the UI layout code computes for elements under a 1080 by 1920
 * reference canvas. The fixture owns an engine and a bare canvas object, and each test hangs fresh
 * elements on it, sets their anchors, offsets or scale and reads back the world rectangle.
 * Rectangles are given by their lower left corner with y growing upwards, so larger y means nearer
 * the top of the screen.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace sprout;

namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

class UiLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        canvas = Object::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    RectTransform* Element(Object* parent, const char* name = "E") {
        return Object::Create(name, parent)->AddComponent<RectTransform>();
    }
    Engine engine;
    Object* canvas = nullptr;
};

// Anchors pick a point or span of the parent, the position moves the pivot from there, and the
// size is added to the span. For the third row the anchor is (0, 1920) and the offset puts the
// pivot at (50, 1840). That pivot is the top left corner, so the lower edge is 1840 - 60 = 1780.
// In the last row the width is 1080 - 40 = 1040, which leaves 20 on each side.
TEST_F(UiLayout, AnchorsPivotAndSizeTable) {
    struct Case {
        const char* what;
        glm::vec2 amin, amax, pos, size, pivot;
        Rect want;
    } cases[] = {
        {"centred point anchor", {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {.5f, .5f}, {440, 910, 200, 100}},
        {"pivot at top-right corner", {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {1, 1}, {340, 860, 200, 100}},
        {"top-left anchor, offset down", {0, 1}, {0, 1}, {50, -80}, {100, 60}, {0, 1}, {50, 1780, 100, 60}},
        {"stretch full", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {.5f, .5f}, {0, 0, 1080, 1920}},
        {"stretch width, fixed height at bottom", {0, 0}, {1, 0}, {0, 150}, {-40, 300}, {.5f, .5f}, {20, 0, 1040, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* rt = Element(canvas);
        rt->SetAnchors(c.amin, c.amax);
        rt->anchored_position = c.pos;
        rt->size_delta = c.size;
        rt->pivot = c.pivot;
        ExpectRect(rt->WorldRect(), c.want.x, c.want.y, c.want.width, c.want.height);
    }
}

TEST_F(UiLayout, EdgeOffsetsMoveOneEdgeAndRoundTrip) {
    RectTransform* panel = Element(canvas, "Panel");
    panel->SetAnchors({0, 0}, {1, 1});
    panel->pivot = {0.25f, 0.75f};  // offsets must not depend on the pivot
    // The arguments run left, bottom, right, top as positive insets. OffsetMax reports the right
    // and top ones negated, because it measures from the parent's upper corner.
    panel->SetOffsets(10, 20, 30, 40);
    ExpectRect(panel->WorldRect(), 10, 20, 1080 - 40, 1920 - 60);
    EXPECT_EQ(panel->OffsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(panel->OffsetMax(), glm::vec2(-30, -40));

    // A bar's right edge driven alone (as a meter fill is): the left edge stays.
    RectTransform* fill = Element(panel->gameObject(), "Fill");
    fill->Stretch();
    fill->SetOffsetMax({-300.f, 0.f});
    Rect parent = panel->WorldRect();
    ExpectRect(fill->WorldRect(), parent.x, parent.y, parent.width - 300, parent.height);
    fill->SetOffsetMax({-100.f, 0.f});
    ExpectRect(fill->WorldRect(), parent.x, parent.y, parent.width - 100, parent.height);
    EXPECT_EQ(fill->OffsetMin(), glm::vec2(0, 0));
}

TEST_F(UiLayout, ScaleAboutPivotPassesThroughPlainObjectsAndNests) {
    RectTransform* box = Element(canvas, "Box");
    box->Place({0, 0}, {100, 100}, {200, 200});  // centre (100, 100), pivot centre
    box->SetLocalScale({2.f, 0.5f});
    // Scaling keeps the pivot (100, 100) fixed: the width 200 becomes 400 and starts at 100 - 200
    // = -100, the height 200 becomes 100 and starts at 100 - 50 = 50.
    ExpectRect(box->WorldRect(), -100, 50, 400, 100);

    // A plain object in between does not take part in layout; the grandchild is laid out
    // in Box's rect and scaled with it.
    Object* plain = Object::Create("Plain", box->gameObject());
    RectTransform* inner = Element(plain, "Inner");
    inner->SetAnchors({0, 0}, {0.5f, 1});
    inner->pivot = {0, 0};
    inner->size_delta = {0, 0};
    // Anchors are resolved in Box's unscaled rect, giving 100 by 200, and Box's scale then makes
    // it 200 by 100.
    ExpectRect(inner->WorldRect(), -100, 50, 200, 100);

    // The canvas object's own rect is the reference canvas whatever its RectTransform says.
    auto* own = canvas->AddComponent<RectTransform>();
    own->size_delta = {5, 5};
    ExpectRect(own->WorldRect(), 0, 0, 1080, 1920);
}

}  // namespace
