// The window paints only what changed between frames: what it shows must stay what a whole
// repaint of the same frame shows, through a level's idle motion, an answer and its reaction;
// and the pictures the reaction switches to are rasterised before the camera blends to it, as
// are those of each next section of a level and of its birthday.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <vector>

#include "WindowGameHarness.h"

namespace sprout {
namespace {

class WindowFrames : public WindowGameHarness {
  protected:
    WindowFrames() : WindowGameHarness("sprout_frames_") {}
    void SetUp() override {
        SaveData record;  // a new parent past the privacy prompt
        record.privacy_policy_accepted = true;
        Boot(record);
    }

    // The window's pixels as shown, ARGB.
    std::vector<Uint32> Shown() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_.sdl_renderer(), &w, &h);
        std::vector<Uint32> px(static_cast<size_t>(w) * h);
        SDL_RenderReadPixels(renderer_.sdl_renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
        return px;
    }
    // Pixels where the shown frame differs visibly from a whole repaint of the same frame.
    int DiffersFromWholeRepaint() {
        const std::vector<Uint32> shown = Shown();
        const std::string path = data_dir_ + "/whole.png";
        if (!renderer_.SavePng(path)) return -1;
        SDL_Surface* raw = IMG_Load(path.c_str());
        SDL_Surface* whole = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_FreeSurface(raw);
        if (!whole || static_cast<size_t>(whole->w) * whole->h != shown.size()) return -1;
        int differ = 0, x0 = whole->w, y0 = whole->h, x1 = -1, y1 = -1;
        for (int y = 0; y < whole->h; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(whole->pixels) + y * whole->pitch);
            for (int x = 0; x < whole->w; ++x) {
                const Uint32 a = row[x], b = shown[static_cast<size_t>(y) * whole->w + x];
                for (int shift = 0; shift < 24; shift += 8)
                    if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > 8) {
                        ++differ;
                        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                        break;
                    }
            }
        }
        if (differ > 0) {
            // Both frames for a look: the whole repaint and what was shown.
            std::filesystem::copy_file(path, ::testing::TempDir() + "window_frames_whole.png",
                                       std::filesystem::copy_options::overwrite_existing);
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Uint32*>(shown.data()), whole->w, whole->h,
                                                                32, whole->w * 4, SDL_PIXELFORMAT_ARGB8888);
            IMG_SavePNG(s, (::testing::TempDir() + "window_frames_shown.png").c_str());
            SDL_FreeSurface(s);
            std::cerr << "differs in " << x0 << "," << y0 << " .. " << x1 << "," << y1 << "\n";
        }
        SDL_FreeSurface(whole);
        return differ;
    }
    // Runs `frames` frames, comparing the window with a whole repaint every `every` frames.
    void RunComparing(int frames, int every, const char* what) {
        for (int i = 1; i <= frames; ++i) {
            engine_.RunFrames(1);
            if (i % every == 0) {
                ASSERT_EQ(DiffersFromWholeRepaint(), 0) << what << ", frame " << i;
            }
        }
    }
};

TEST_F(WindowFrames, WhatIsShownInPlacesMatchesAWholeRepaint) {
    if (renderer_.BackendName() != "software") GTEST_SKIP() << "only the software renderer paints in places";
    for (int i = 0; i < 900 && engine_.ActiveSceneName() != "level_0"; ++i) engine_.RunFrames(1);
    ASSERT_EQ(engine_.ActiveSceneName(), "level_0");
    RunComparing(300, 15, "the level opening and the child's idle motion");
    const uint64_t in_places = renderer_.FramesShownInPlaces();
    EXPECT_GT(in_places, 100u) << "the idle child is painted where it moves";

    Object* answer = engine_.FindObject("level_0:Canvas/QuestionPanel/Panel/Answers/Answer0");
    ASSERT_NE(answer, nullptr);
    ASSERT_EQ(events_->TapAt(answer), "");
    RunComparing(360, 9, "an answer, its reaction and the next question");
    EXPECT_GT(renderer_.FramesShownInPlaces(), in_places);
    // The reaction's faces and poses were ready before the camera moved to show them.
    EXPECT_EQ(renderer_.RasterisedWhileBlending(), 0u);
}

TEST_F(WindowFrames, EachNextSectionIsReadiedBeforeTheCameraMovesToIt) {
    for (int i = 0; i < 900 && engine_.ActiveSceneName() != "level_0"; ++i) engine_.RunFrames(1);
    ASSERT_EQ(engine_.ActiveSceneName(), "level_0");
    engine_.RunFrames(60);  // the first section on screen, its own pictures arrived
    const uint64_t in_frame = renderer_.RasterisedInFrame();
    const uint64_t ahead = renderer_.ReadiedAhead();
    EXPECT_GT(ahead, 0u) << "the second section was not readied while the first played";
    // Every question answered with its first answer until the birthday shows.
    int answered = 0;
    Object* birthday = engine_.FindObject("level_0:Canvas/LevelComplete");
    ASSERT_NE(birthday, nullptr);
    for (int i = 0; i < 60 * 180 && !birthday->activeInHierarchy(); ++i) {
        engine_.RunFrames(1);
        if (i % 20 == 0)
            if (Object* answer = engine_.FindObject("level_0:Canvas/QuestionPanel/Panel/Answers/Answer0");
                answer && answer->activeInHierarchy() && events_->TapAt(answer).empty())
                ++answered;
    }
    EXPECT_TRUE(birthday->activeInHierarchy()) << "the level did not reach its birthday";
    EXPECT_GT(answered, 2);
    EXPECT_GT(renderer_.ReadiedAhead(), ahead) << "the later sections and the birthday were readied too";
    EXPECT_EQ(renderer_.RasterisedWhileBlending(), 0u) << "a section's picture was seen first while the camera moved";
    EXPECT_EQ(renderer_.RasterisedInFrame(), in_frame) << "a frame rasterised a picture the level showed later";
}

}  // namespace
}  // namespace sprout
