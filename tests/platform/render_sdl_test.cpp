#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Paths.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

using namespace sprout;

namespace {

struct Pixels {
    SDL_Surface* s = nullptr;
    explicit Pixels(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Pixels() { SDL_FreeSurface(s); }
    // Colour at a canvas point (y up) on a 540 x 960 window: half scale, no bars.
    glm::ivec3 At(float cx, float cy) const {
        int x = static_cast<int>(cx * 0.5f), y = static_cast<int>((1920.f - cy) * 0.5f);
        auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    // Colour at a window pixel (y down).
    glm::ivec3 Pixel(int x, int y) const {
        auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    int CountNear(Rect canvas_rect, glm::ivec3 want, int tolerance) const {
        int n = 0;
        for (float y = canvas_rect.y; y < canvas_rect.y + canvas_rect.height; y += 2)
            for (float x = canvas_rect.x; x < canvas_rect.x + canvas_rect.width; x += 2) {
                glm::ivec3 d = glm::abs(At(x, y) - want);
                if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) ++n;
            }
        return n;
    }
};

bool Near(glm::ivec3 got, glm::ivec3 want, int tolerance = 6) {
    glm::ivec3 d = glm::abs(got - want);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

// A path in the temporary folder that is this process's own: two test runs at once (two
// checkouts on one machine) must not write each other's pictures.
std::string Scratch(const std::string& name) {
    return (std::filesystem::path(::testing::TempDir()) / (std::to_string(::getpid()) + "-" + name)).string();
}

// The renderer's test picture lives with this test, not with the game's art: the frame is drawn
// from a content folder of its own holding it and the coin.
struct TestArt {
    TestArt() {
        namespace fs = std::filesystem;
        const fs::path dir = dir_;
        fs::create_directories(dir / "art" / "ui");
        const auto overwrite = fs::copy_options::overwrite_existing;
        fs::copy_file(Paths::ContentDir() + "/art/ui/coin.svg", dir / "art" / "ui" / "coin.svg", overwrite);
        for (const char* picture : {"test_pattern.svg", "opaque_block.svg"})
            fs::copy_file(std::string(SPROUT_SOURCE_DIR "/tests/platform/fixtures/") + picture,
                          dir / "art" / "ui" / picture, overwrite);
        Paths::SetContentDir(dir.string());
    }
    ~TestArt() {
        Paths::SetContentDir({});
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    const std::filesystem::path dir_ = Scratch("render_sdl_content");
};

Object* Element(Object* parent, const char* name, Rect r) {
    Object* o = Object::Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchor_min = rt->anchor_max = rt->pivot = {0.f, 0.f};
    rt->anchored_position = {r.x, r.y};
    rt->size_delta = {r.width, r.height};
    return o;
}

const glm::ivec3 kMint{0x7c, 0xc6, 0xa8}, kPlum{0x4a, 0x3b, 0x52}, kCream{0xff, 0xf4, 0xe6}, kMagenta{255, 0, 255},
    kSky{0x6f, 0xa8, 0xdc}, kCoral{0xe8, 0x6a, 0x6a};
glm::vec4 Rgba(glm::ivec3 c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f}; }

// A hidden 540 x 960 window drawing `engine`; "" when it opened, else why not.
std::string OpenHidden(SdlRenderer& renderer, Engine& engine) {
    std::string error;
    SdlWindowOptions options;
    options.hidden = true;
    if (!renderer.Open(options, error)) return error.empty() ? "cannot open" : error;
    renderer.Install(engine);
    return "";
}

TEST(RenderSdl, OffscreenFrameShowsSvgSpritesFillsAndText) {
    TestArt art;
    Time::Reset();
    Log::Clear();
    Engine engine;
    SdlRenderer renderer;
    if (std::string error = OpenHidden(renderer, engine); !error.empty())
        GTEST_SKIP() << "no SDL video here: " << error;

    // World layer: a coin in the middle of the default view (5 units = half the height).
    Object* coin = Object::Create("Coin");
    coin->transform.local_position = {0.f, -3.f, 0.f};
    coin->AddComponent<SpriteRenderer>()->sprite = "ui/coin.svg";

    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<Canvas>();
    const Rect tile_r{340, 1000, 400, 400}, text_r{40, 1600, 1000, 200}, pie_r{40, 200, 300, 300},
        bar_r{400, 200, 600, 100}, missing_r{400, 400, 100, 100};
    Element(canvas, "Tile", tile_r)->AddComponent<Image>()->sprite = "ui/test_pattern.svg";
    auto* label = Element(canvas, "Title", text_r)->AddComponent<Label>();
    label->text = "Hello <sprite=0> <color=#e86a6a>100</color><br><size=50%>small line</size>";
    label->font_size = 80;
    label->color = Rgba(kPlum);
    auto* pie = Element(canvas, "Pie", pie_r)->AddComponent<Image>();
    pie->color = Rgba(kSky);
    pie->fill_method = FillMethod::Radial360;
    pie->fill_origin = kFillTop;
    pie->fill_amount = 0.25f;  // the top-right quarter, clockwise from the top
    auto* bar = Element(canvas, "Bar", bar_r)->AddComponent<Image>();
    bar->color = Rgba(kCoral);
    bar->fill_method = FillMethod::Horizontal;
    bar->fill_amount = 0.5f;
    Element(canvas, "Missing", missing_r)->AddComponent<Image>()->sprite = "ui/no_such_picture.svg";

    engine.RunFrames(2);
    EXPECT_EQ(renderer.frames(), 2u);
    EXPECT_EQ(renderer.last_draw_calls(), 6u);

    std::string path = Scratch("render_frame.png");
    ASSERT_TRUE(renderer.SavePng(path));
    ASSERT_TRUE(std::filesystem::exists(path));
#ifdef SPROUT_BINARY_DIR
    renderer.SavePng(std::string(SPROUT_BINARY_DIR) + "/render_check.png");
#endif
    Pixels px(path);
    ASSERT_NE(px.s, nullptr);
    EXPECT_EQ(px.s->w, 540);
    EXPECT_EQ(px.s->h, 960);

    EXPECT_TRUE(Near(px.At(440, 1100), kMint)) << "inside the SVG tile";
    EXPECT_TRUE(Near(px.At(20, 20), kCream)) << "background";
    EXPECT_TRUE(Near(px.At(450, 450), kMagenta)) << "missing art shows magenta";
    // Pie: the top-right quarter is filled, the top-left is not.
    EXPECT_TRUE(Near(px.At(pie_r.x + 225, pie_r.y + 225), kSky));
    EXPECT_TRUE(Near(px.At(pie_r.x + 75, pie_r.y + 225), kCream));
    EXPECT_TRUE(Near(px.At(pie_r.x + 225, pie_r.y + 75), kCream));
    // Bar: the left half only.
    EXPECT_TRUE(Near(px.At(bar_r.x + 150, bar_r.y + 50), kCoral));
    EXPECT_TRUE(Near(px.At(bar_r.x + 450, bar_r.y + 50), kCream));
    // Text: plum glyphs and the coral number in the label's box; the coin's gold both inline
    // and in the world below the canvas middle.
    EXPECT_GT(px.CountNear(text_r, kPlum, 40), 50);
    EXPECT_GT(px.CountNear(text_r, kCoral, 40), 10);
    const glm::ivec3 kSun{0xf4, 0xc5, 0x42};
    EXPECT_GT(px.CountNear(text_r, kSun, 40), 10);
    EXPECT_GT(px.CountNear({340, 180, 400, 200}, kSun, 40), 50) << "world coin at y = -3";

    // The missing picture was reported once, not every frame.
    int reports = 0;
    for (auto& line : Log::Pending())
        if (line.text.find("no_such_picture") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
    EXPECT_GT(renderer.CachedTextures(), 0u);

    // Canvas points map back from window points.
    glm::vec2 c = renderer.WindowToCanvas({270.f, 480.f});
    EXPECT_NEAR(c.x, 540.f, 1.f);
    EXPECT_NEAR(c.y, 960.f, 1.f);
}

// A picture with no clear texel is copied, not blended, where it is drawn whole and unfaded (the
// software renderer's copy is the cheaper): faded, it must still let what is behind show through;
// turned, its corners must show what is behind, not black; a clear fill changes nothing.
TEST(RenderSdl, AnOpaquePictureFadesAndTurnsAsABlendedOneWould) {
    TestArt art;
    Time::Reset();
    Engine engine;
    SdlRenderer renderer;
    if (std::string error = OpenHidden(renderer, engine); !error.empty())
        GTEST_SKIP() << "no SDL video here: " << error;
    Object* turned = Object::Create("Turned");
    turned->transform.local_position = {0.f, 3.f, 0.f};
    turned->transform.local_euler = {0.f, 0.f, 45.f};
    auto* sr = turned->AddComponent<SpriteRenderer>();
    sr->sprite = "ui/opaque_block.svg";
    sr->size = {2.f, 2.f};

    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<Canvas>();
    const Rect base_r{0, 0, 1080, 900}, solid_r{100, 100, 300, 300}, faded_r{600, 100, 300, 300},
        clear_r{100, 500, 800, 300};
    Element(canvas, "Base", base_r)->AddComponent<Image>()->color = Rgba(kCoral);
    Element(canvas, "Solid", solid_r)->AddComponent<Image>()->sprite = "ui/opaque_block.svg";
    auto* faded = Element(canvas, "Faded", faded_r)->AddComponent<Image>();
    faded->sprite = "ui/opaque_block.svg";
    faded->color = {1.f, 1.f, 1.f, 0.5f};
    Element(canvas, "Clear", clear_r)->AddComponent<Image>()->color = {0.f, 0.f, 0.f, 0.f};
    engine.RunFrames(2);

    const std::string path = Scratch("render_opaque.png");
    ASSERT_TRUE(renderer.SavePng(path));
    Pixels px(path);
    ASSERT_NE(px.s, nullptr);
    EXPECT_TRUE(Near(px.At(250, 250), kMint)) << "the opaque picture drawn whole";
    EXPECT_TRUE(Near(px.At(750, 250), (kMint + kCoral) / 2, 8)) << "faded by half over the coral";
    EXPECT_TRUE(Near(px.At(500, 650), kCoral)) << "a clear fill leaves what is behind";
    // The world's view: 5 units up from the centre is the top; the square turned by 45 degrees
    // about (0, 3) shows mint at its centre and the background at its box's corner.
    EXPECT_TRUE(Near(px.At(540, 960 + 3 * 192), kMint)) << "the turned picture's middle";
    EXPECT_TRUE(Near(px.At(540 - 170, 960 + 3 * 192 + 170), kCream)) << "a turned picture's corner shows black";
}

}  // namespace

// A phone's screen is taller than the canvas: the world goes on above and below it, and so does
// a plain fill over the whole canvas (a window's dimmer); a wide screen keeps black bars at the
// sides, where the world beside the view (the next set) must not show.
TEST(RenderSdl, ATallScreenShowsTheWorldPastTheCanvasAWideOneKeepsItsBars) {
    struct Case {
        int w, h;
        glm::ivec2 band, inside;  // a window pixel off the canvas, one on it
        bool bleeds;
    };
    for (const Case& c : {Case{540, 1170, {270, 40}, {270, 585}, true}, Case{540, 1170, {270, 1140}, {270, 585}, true},
                          Case{1000, 960, {100, 480}, {500, 480}, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Time::Reset();
        Engine engine;
        SdlRenderer renderer;
        std::string error;
        SdlWindowOptions options;
        options.hidden = true;
        options.width = c.w, options.height = c.h;
        if (!renderer.Open(options, error)) GTEST_SKIP() << "no SDL video here: " << error;
        renderer.Install(engine);
        auto* wall = Object::Create("Wall")->AddComponent<SpriteRenderer>();
        wall->color = Rgba(kSky);
        wall->size = {40.f, 40.f};  // far wider and taller than the view
        Object* canvas = Object::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto* dimmer = Element(canvas, "Dimmer", {0, 0, 1080, 1920})->AddComponent<Image>();
        dimmer->color = Rgba(kCoral);
        dimmer->gameObject()->SetActive(false);
        const std::string path = Scratch("render_bleed.png");
        const glm::ivec3 kBlack{0, 0, 0};

        engine.RunFrames(1);
        ASSERT_TRUE(renderer.SavePng(path));
        {
            Pixels px(path);
            ASSERT_NE(px.s, nullptr);
            ASSERT_EQ(px.s->w, c.w);
            EXPECT_TRUE(Near(px.Pixel(c.inside.x, c.inside.y), kSky));
            EXPECT_TRUE(Near(px.Pixel(c.band.x, c.band.y), c.bleeds ? kSky : kBlack));
        }
        dimmer->gameObject()->SetActive(true);
        engine.RunFrames(1);
        ASSERT_TRUE(renderer.SavePng(path));
        Pixels px(path);
        ASSERT_NE(px.s, nullptr);
        EXPECT_TRUE(Near(px.Pixel(c.inside.x, c.inside.y), kCoral));
        EXPECT_TRUE(Near(px.Pixel(c.band.x, c.band.y), c.bleeds ? kCoral : kBlack));
    }
}

TEST(RenderSdl, StyledShapesHaveRoundCornersAnOutlineOverTheFillAShadowAndPatterns) {
    Time::Reset();
    Engine engine;
    SdlRenderer renderer;
    if (std::string error = OpenHidden(renderer, engine); !error.empty())
        GTEST_SKIP() << "no SDL video here: " << error;
    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<Canvas>();
    ShapeStyle style;
    style.corner_radius = 80.f;
    style.outline_width = 12.f;
    style.outline_color = Rgba(kPlum);
    style.shadow_offset = {0.f, 40.f};
    style.shadow_color = Rgba(kPlum);
    const Rect card_r{200, 1000, 600, 400}, frame_r{200, 400, 600, 200}, striped_r{200, 100, 600, 200};
    auto* card = Element(canvas, "Card", card_r)->AddComponent<Image>();
    card->color = Rgba(kMint);
    card->shape = style;
    // A hollow frame over a coral rect: only its outline is drawn.
    auto* under = Element(canvas, "Under", frame_r)->AddComponent<Image>();
    under->color = Rgba(kCoral);
    ShapeStyle frame;
    frame.corner_radius = 40.f;
    frame.outline_width = 12.f;
    frame.outline_color = Rgba(kSky);
    frame.hollow = true;
    auto* over = Element(canvas, "Frame", frame_r)->AddComponent<Image>();
    over->shape = frame;
    auto* striped = Element(canvas, "Striped", striped_r)->AddComponent<Image>();
    striped->color = Rgba(kCream);
    striped->shape.pattern = ShapeStyle::Pattern::Stripes;
    engine.RunFrames(1);
    std::string path = Scratch("render_shapes.png");
    ASSERT_TRUE(renderer.SavePng(path));
    Pixels px(path);
    ASSERT_NE(px.s, nullptr);

    const glm::ivec3 background = px.At(100, 1800);
    EXPECT_TRUE(Near(px.At(500, 1200), kMint)) << "the fill inside";
    EXPECT_TRUE(Near(px.At(204, 1396), background)) << "the corner is cut round";
    EXPECT_TRUE(Near(px.At(500, 1394), kPlum)) << "the outline along the top edge";
    EXPECT_TRUE(Near(px.At(206, 1200), kPlum)) << "and the left edge";
    EXPECT_FALSE(Near(px.At(500, 980), background, 3)) << "a shadow below the card";
    EXPECT_TRUE(Near(px.At(500, 500), kCoral)) << "a hollow frame leaves what is under it";
    EXPECT_TRUE(Near(px.At(500, 406), kSky)) << "and draws its outline";
    const int cream = px.CountNear(striped_r, kCream, 6);
    EXPECT_GT(cream, 0);
    EXPECT_LT(cream, static_cast<int>(striped_r.width * striped_r.height / 4) * 8 / 10) << "stripes darken part of it";
}
