// Sizes on the sets and in the room against the child's at its age: a crib fits a newborn, a
// bottle stays smaller than a head, a bed is a bed next to a teenager. Every picture is
// measured as it is drawn (its opaque part), every level section and every room slot.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "foundation/catalogue/PlaceablesDataSet.h"
#include "foundation/catalogue/PlaceablesDataSetLoader.h"
#include "home/HomeLayout.h"
#include "level/LevelScene.h"
#include "level/content/ContentLoader.h"
#include "platform/render/SdlPictures.h"
#include "platform/services/Paths.h"
#include "presentation/characters/BodySizes.h"
#include "presentation/characters/CharacterRigBuilder.h"

namespace sprout::testing {
namespace {

// The part of a picture's height that is drawn (not transparent margin), 0 when it cannot be read.
float DrawnShare(const std::string& art) {
    static std::map<std::string, float> known;
    if (auto it = known.find(art); it != known.end()) return it->second;
    float share = 0.f;
    const std::string path = Paths::ContentDir() + "/art/" + art;
    if (SDL_Surface* raw = IMG_Load(path.c_str())) {
        if (SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0)) {
            share = static_cast<float>(sdl::OpaquePart(s).h) / static_cast<float>(s->h);
            SDL_FreeSurface(s);
        }
        SDL_FreeSurface(raw);
    }
    return known[art] = share;
}

class StagingScale : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        auto loaded = BodySizes::LoadShipped(&error);
        ASSERT_TRUE(loaded) << error;
        sizes = *loaded;
    }
    bool NotMeasured(const std::string& art) const {
        const auto& list = sizes.staging.not_measured;
        return std::find(list.begin(), list.end(), art) != list.end();
    }
    // Adds a line to `faults` when `art` drawn `drawn` units tall beside a child drawn `child`
    // units tall at `age` strays from the real sizes further than the staging rule allows.
    void Check(const std::string& where, const std::string& art, float drawn, float child, int age) {
        if (NotMeasured(art)) return;
        auto real = sizes.real_height.find(art);
        if (real == sizes.real_height.end()) {
            faults << where << ": " << art << " has no real height\n";
            return;
        }
        const float share = DrawnShare(art);
        if (share <= 0.f) {
            faults << where << ": " << art << " cannot be read\n";
            return;
        }
        const float ratio = (drawn * share / child) / (real->second / sizes.HeightAt(age));
        const float max = real->second < sizes.staging.held_below_metres ? sizes.staging.held_max : sizes.staging.max;
        if (ratio < sizes.staging.min || ratio > max)
            faults << where << ": " << art << " is drawn " << ratio << " times its size beside the child (allowed "
                   << sizes.staging.min << " to " << max << ")\n";
    }
    BodySizes sizes;
    std::ostringstream faults;
};

TEST_F(StagingScale, EveryPropOfEveryLevelSectionIsSizedForTheChildOfThatAge) {
    const LevelContent content = ContentLoader::LoadFromDirectory(Paths::ContentDir());
    ASSERT_TRUE(content.ok());
    int measured = 0;
    for (const auto& [age, level] : content.levels) {
        const float child = sizes.band_height.at(CharacterRigBuilder::BandOf(age));
        for (size_t s = 0; s < level.sections.size(); ++s)
            for (const StagedObject& o : level.sections[s].objects) {
                if (o.art.empty()) continue;
                Check("level_" + std::to_string(age) + " section " + std::to_string(s) + " " + o.name, o.art,
                      LevelScene::kPropSize * o.scale, child, age);
                ++measured;
            }
    }
    EXPECT_GT(measured, 100);
    EXPECT_EQ(faults.str(), "");
}

TEST_F(StagingScale, EveryRoomItemIsSizedForTheChildAtItsHeight) {
    std::string error;
    auto home = HomeLayout::LoadShipped(&error);
    auto decorations = PlaceablesDataSetLoader::LoadDecorations(&error);
    ASSERT_TRUE(home && decorations) << error;
    for (const HomeLayout::Slot& slot : home->slots) {
        const auto* shelf = decorations->FindShelf(slot.category);
        ASSERT_NE(shelf, nullptr) << ToString(slot.category);
        // The room sizes the child by its height at every age (one metre is the same number of
        // world units at each), so an item that fits one age fits them all: the youngest stands for all.
        for (const auto& item : shelf->placeables)
            Check("room", item->sprite, slot.size, sizes.HeightAt(0) * sizes.room_units_per_metre, 0);
    }
    // And the furniture that is always there, in the room and its wings.
    for (const HomeLayout::Scenery& piece : home->scenery)
        Check("room scenery", piece.art, piece.size, sizes.HeightAt(0) * sizes.room_units_per_metre, 0);
    EXPECT_FALSE(home->scenery.empty());
    EXPECT_EQ(faults.str(), "");
}

// A planted fault: a crib drawn at a quarter of its size beside a newborn is reported.
TEST_F(StagingScale, ACribShrunkBesideANewbornIsReported) {
    Check("planted", "items/BED_CRIB.svg", LevelScene::kPropSize * 0.3f, sizes.band_height.at("baby"), 0);
    EXPECT_NE(faults.str().find("items/BED_CRIB.svg is drawn"), std::string::npos) << faults.str();
}

}  // namespace
}  // namespace sprout::testing
