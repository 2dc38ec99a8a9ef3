// The room shop's close-ups as a player opens them: at every age, each tab's camera shows what
// hangs on the wall (the window, the pictures, the clock) whole below the top bar, or not at
// all, or cut at the edge of the top bar's solid backing; never half showing between the coins
// and the age. And the backing never covers the child.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "DriverPlay.h"
#include "home/HomeLayout.h"
#include "platform/engine/CameraBrain.h"
#include "platform/render/SdlPictures.h"
#include "presentation/characters/CharacterFraming.h"

namespace sprout {
namespace {

constexpr const char* kRoomButton = "baby_room:HomeCanvas/HomeScreen/EditRoomButton";
constexpr const char* kTabs = "baby_room:HomeCanvas/RoomShop/Window/Panel/Tabs/Tab_";
constexpr float kPerCanvas = 6.4f / 1080.f;  // world units per unit of the room picture

class RoomCloseUps : public DriverPlay {
  protected:
    RoomCloseUps() : DriverPlay("sprout_closeups_") {}

    // The lowest canvas y of the home's top bar (its pills and their captions).
    float TopBarBottom() {
        float bottom = 1920.f;
        const Json ui = Run("ui");
        for (const Json& e : ui["ui"])
            if (e.value("path", "").find("HomeScreen/TopBar/") != std::string::npos)
                bottom = std::min(bottom, e["rect"][1].get<float>());
        return bottom;
    }
    // The top bar's solid backing as shown: its lowest canvas y when it spans the canvas's
    // width up to the top, or nothing.
    std::optional<float> BackingBottom() {
        auto e = Element("HomeScreen/TopBarBacking");
        if (!e) return std::nullopt;
        const Json& r = (*e)["rect"];
        const float x = r[0].get<float>(), y = r[1].get<float>(), w = r[2].get<float>(), h = r[3].get<float>();
        if (x > 0.5f || x + w < 1079.5f || y + h < 1919.5f) return std::nullopt;
        return y;
    }
    // A box of the room picture (top-left origin) as the live camera shows it.
    static Rect Shown(glm::vec2 top_left, glm::vec2 size, glm::vec2 room_origin) {
        WorldBox box;
        box.min =
            room_origin + glm::vec2{(top_left.x - 540.f) * kPerCanvas, (960.f - top_left.y - size.y) * kPerCanvas};
        box.max = box.min + size * kPerCanvas;
        return OnCanvas(box, CameraView::Current());
    }
};

TEST_F(RoomCloseUps, WhatHangsOnTheWallIsWholeBelowTheTopBarOutOfViewOrCutByItsBackingInEveryTab) {
    std::string error;
    const auto layout = HomeLayout::LoadShipped(&error);
    ASSERT_TRUE(layout) << error;
    std::vector<std::pair<std::string, std::pair<glm::vec2, glm::vec2>>> hung;
    for (size_t i = 0; i < layout->wall_hangings.size(); ++i)
        hung.push_back(
            {"hanging " + std::to_string(i), {layout->wall_hangings[i].top_left, layout->wall_hangings[i].size}});
    for (const HomeLayout::Slot& s : layout->slots)
        if (s.on_wall) {
            const float side = s.size / kPerCanvas;
            hung.push_back({ToString(s.category), {s.floor_point - glm::vec2(side * 0.5f, side), glm::vec2(side)}});
        }
    ASSERT_GE(hung.size(), 4u);
    std::ostringstream faults;
    int framed = 0;
    for (int age = 0; age <= 18; ++age) {
        SaveData record = Record(age, 5000);
        record.ftue_flow_handled = true;
        ASSERT_NO_FATAL_FAILURE(StartFrom(record));
        if (age > 0) Restart();
        if (!Wait(std::string("tappable ") + kRoomButton, 60)) {
            // A new life starts in its first level; the room comes after it.
            ASSERT_EQ(age, 0) << Scene();
            continue;
        }
        const float bar = TopBarBottom();
        ASSERT_LT(bar, 1900.f);
        ASSERT_TRUE(TapWhenReady(kRoomButton));
        for (int tab : {1, 2, 3, 4, 5, 6, 0}) {
            const std::string path = kTabs + std::to_string(tab);
            ASSERT_TRUE(TapWhenReady(path)) << "age " << age << " tab " << tab;
            Run("game_time 1.5");
            ASSERT_FALSE(CameraBrain::Current() && CameraBrain::Current()->IsBlending());
            Object* view = engine_.FindObject("baby_room:Room/View");
            ASSERT_NE(view, nullptr);
            const glm::vec2 origin{view->WorldPosition().x, view->WorldPosition().y};
            const std::optional<float> backing = BackingBottom();
            for (const auto& [name, box] : hung) {
                const Rect r = Shown(box.first, box.second, origin);
                const bool beside = r.x + r.width <= 0.f || r.x >= 1080.f;
                const bool whole_below = r.y + r.height <= bar + 0.5f, above = r.y >= 1920.f - 0.5f;
                const bool cut_by_backing = backing && *backing <= bar;
                if (!beside && !whole_below && !above && !cut_by_backing)
                    faults << "age " << age << " tab " << tab << ": " << name << " spans canvas y " << r.y << " to "
                           << r.y + r.height << " under the top bar from " << bar << "\n";
            }
            const Json check = Run("layout_check");
            for (const Json& p : check["problems"])
                if (p["kind"] == "covers_character")
                    faults << "age " << age << " tab " << tab << ": " << p.dump() << "\n";
            ++framed;
        }
    }
    EXPECT_GE(framed, 18 * 7);
    EXPECT_EQ(faults.str(), "");
}

// The hangings the close-ups keep whole are the ones drawn: every drawn pixel of the wall's
// picture lies in one of the layout's boxes.
TEST(RoomWallHangings, TheLayoutsBoxesHoldEveryPixelOfTheWallPicture) {
    std::string error;
    const auto layout = HomeLayout::LoadShipped(&error);
    ASSERT_TRUE(layout) << error;
    const std::string file = Paths::ContentDir() + "/art/backgrounds/baby_room_wall.svg";
    SDL_Surface* raw = IMG_Load(file.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    const float scale = 1080.f / static_cast<float>(s->w);
    int outside = 0, drawn = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
            if ((p >> 24) < 16) continue;
            ++drawn;
            const glm::vec2 at{(static_cast<float>(x) + 0.5f) * scale, (static_cast<float>(y) + 0.5f) * scale};
            const bool held =
                std::any_of(layout->wall_hangings.begin(), layout->wall_hangings.end(), [&](const auto& h) {
                    return at.x >= h.top_left.x && at.y >= h.top_left.y && at.x <= h.top_left.x + h.size.x &&
                           at.y <= h.top_left.y + h.size.y;
                });
            outside += !held;
        }
    SDL_FreeSurface(s);
    EXPECT_GT(drawn, 1000);
    EXPECT_EQ(outside, 0) << "pixels of the wall's picture outside every wall_hangings box";
}

}  // namespace
}  // namespace sprout
