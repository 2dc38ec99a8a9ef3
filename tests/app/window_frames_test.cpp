// The window paints only what changed between frames: what it shows must stay what a whole
// repaint of the same frame shows, through a level's idle motion, an answer and its reaction;
// and the pictures the reaction switches to are rasterised before the camera blends to it, as
// are those of each next section of a level and of its birthday. Opening a shop at home moves
// the room's pictures with the camera instead of drawing each again, close to what drawing
// them would show, and its icons are ready before the tap.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <vector>

#include "WindowGameHarness.h"
#include "foundation/catalogue/PlaceablesDataSet.h"
#include "platform/engine/CameraBrain.h"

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
    // Pixels of the shown frame with no pixel within one of them in a repaint of the same frame
    // from every picture anew that is close in colour (a quarter of each channel): a picture
    // missing, misplaced or scaled wrong, not the softer edges a moved backdrop's resampling gives.
    int FarFromEveryPictureDrawn() {
        const std::vector<Uint32> shown = Shown();
        const std::string path = data_dir_ + "/pictures.png";
        if (!renderer_.SavePngFromPictures(path)) return -1;
        SDL_Surface* raw = IMG_Load(path.c_str());
        SDL_Surface* drawn = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_FreeSurface(raw);
        if (!drawn || static_cast<size_t>(drawn->w) * drawn->h != shown.size()) return -1;
        const auto at = [&](int x, int y) {
            return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(drawn->pixels) + y * drawn->pitch)[x];
        };
        const auto close = [](Uint32 a, Uint32 b) {
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > 64)
                    return false;
            return true;
        };
        int far = 0;
        for (int y = 0; y < drawn->h; ++y)
            for (int x = 0; x < drawn->w; ++x) {
                const Uint32 b = shown[static_cast<size_t>(y) * drawn->w + x];
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) {
                        const int u = x + dx, v = y + dy;
                        near = u >= 0 && v >= 0 && u < drawn->w && v < drawn->h && close(at(u, v), b);
                    }
                far += near ? 0 : 1;
            }
        SDL_FreeSurface(drawn);
        return far;
    }
    // Pixels where the shown frame differs visibly from a whole repaint of the same frame (drawn
    // as the window draws it, or `from_pictures`: every picture drawn anew).
    int DiffersFromWholeRepaint(bool from_pictures = false) {
        const std::vector<Uint32> shown = Shown();
        const std::string path = data_dir_ + "/whole.png";
        if (!(from_pictures ? renderer_.SavePngFromPictures(path) : renderer_.SavePng(path))) return -1;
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

// A home at age 7 with an item in every room slot and every gift shown.
class ShopOpening : public WindowFrames {
  protected:
    void SetUp() override {
        SaveData record;
        record.privacy_policy_accepted = true;
        record.current_level_index = 7;
        using C = PlaceableObjectCategory;
        using I = PlaceableObjectID;
        for (auto [c, i] : {std::pair{C::BED, I::BED_CAR_RED},
                            {C::CARPET, I::CARPET_PUZZLE},
                            {C::WALLPAPER, I::WALLPAPER_DOGS},
                            {C::DESK, I::DESK_OLD_PC},
                            {C::CLOCK, I::CLOCK_BEAR},
                            {C::BIG_BEAR, I::BIG_BEAR_PANDA}})
            record.PurchasePlaceable(c, i, true);
        for (const auto& g : Members<GiftID>())
            if (g.value != GiftID::NONE) record.unlocked_gifts.push_back(g.value);
        Boot(record);
    }
};

TEST_F(ShopOpening, TheRoomMovesWithTheCameraAsTheShopOpensAndEndsPaintedWhole) {
    if (renderer_.BackendName() != "software") GTEST_SKIP() << "only the software renderer keeps a backdrop";
    for (int i = 0; i < 900 && engine_.ActiveSceneName() != "baby_room"; ++i) engine_.RunFrames(1);
    ASSERT_EQ(engine_.ActiveSceneName(), "baby_room");
    engine_.RunFrames(240);  // the room's pictures arrived, the gifts shown, the room at rest
    Object* room = engine_.FindObject("baby_room:HomeCanvas/HomeScreen/EditRoomButton");
    ASSERT_NE(room, nullptr);
    const uint64_t rasterised = renderer_.RasterisedInFrame();
    ASSERT_EQ(events_->TapAt(room), "");
    EXPECT_EQ(renderer_.RasterisedInFrame(), rasterised) << "the tap's frame rasterised the shop's pictures";
    const int pixels = 540 * 960;
    int blend_frames = 0;
    for (int i = 1; i <= 240 && (i == 1 || CameraBrain::Current()->IsBlending()); ++i, ++blend_frames) {
        engine_.RunFrames(1);
        ASSERT_NE(CameraBrain::Current(), nullptr);
        if (i % 10 != 0) continue;
        ASSERT_EQ(DiffersFromWholeRepaint(), 0) << "the shop opening, frame " << i;
        // Moved and scaled, the room differs from drawing each picture anew only in its edges.
        const int far = FarFromEveryPictureDrawn();
        ASSERT_GE(far, 0);
        EXPECT_LT(far, pixels / 500) << "the shop opening, frame " << i << ", against every picture drawn";
    }
    EXPECT_GT(blend_frames, 30) << "the camera did not move to the shop's slot";
    EXPECT_GT(renderer_.FramesWithWorldMoved(), static_cast<uint64_t>(blend_frames) * 9 / 10)
        << "the room was drawn from its pictures while the camera moved";
    // The camera at rest: the screen is what painting every picture gives.
    engine_.RunFrames(30);
    EXPECT_EQ(DiffersFromWholeRepaint(true), 0);
}

}  // namespace
}  // namespace sprout
