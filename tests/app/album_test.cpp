// The album of a life, as a player reaches it through the headless driver: a whole life ends on
// its album, which survives a restart and opens again from home; each birthday's page keeps the
// year as it ended; a damaged album file is kept aside without touching the save. The ending a
// life finds is checked on a table of life shapes against the shipped endings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DriverPlay.h"
#include "foundation/LifeAlbum.h"
#include "level/AssetsManager.h"
#include "level/ChoicesData.h"
#include "level/ChoicesWidget.h"
#include "platform/services/Paths.h"
#include "presentation/global/GlobalSystemsManager.h"

namespace sprout {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAlbum = "album:Canvas/";

class AlbumByDriver : public DriverPlay {
  protected:
    AlbumByDriver() : DriverPlay("sprout_album_") {}

    std::string Text(const std::string& path) {
        auto e = Element(path);
        return e ? e->value("text", "") : "<no " + path + ">";
    }
    std::string AlbumPath() const { return data_dir_ + "/" + LifeAlbum::kFileName; }
    AlbumBook AlbumFile() {
        std::ifstream in(AlbumPath());
        std::stringstream text;
        text << in.rdbuf();
        std::string why;
        auto book = AlbumBook::FromJsonText(text.str(), &why);
        EXPECT_TRUE(book) << why;
        return book.value_or(AlbumBook{});
    }
    static std::string Tr(const std::string& key, const std::string& text) {
        return GlobalSystemsManager::Translate(key, text);
    }
    // The fresh record of a new life, as the start over has always saved it.
    static Json FreshLife() {
        Json expected = SaveData().ToJson();
        expected["privacy_policy_accepted"] = true;
        return expected;
    }
    static Json WithoutVolatile(Json j) {
        for (const char* key : {"save_id", "hash_of_contents"}) j.erase(key);
        return j;
    }
};

TEST_F(AlbumByDriver, AWholeLifeEndsOnItsAlbumWhichSurvivesARestartAndOpensFromHome) {
    Run("ad_fill interstitial 0");
    ASSERT_NO_FATAL_FAILURE(StartFrom(Record(0, 100)));
    for (int age = 0; age < 18; ++age) {
        SCOPED_TRACE("age " + std::to_string(age));
        ASSERT_NO_FATAL_FAILURE(PlayLevel(age));
        ASSERT_TRUE(TapWhenReady(kPlay));
    }
    ASSERT_TRUE(Wait("scene level_18"));
    ASSERT_NO_FATAL_FAILURE(AnswerEveryQuestion(18));
    ASSERT_TRUE(TapWhenReady(Next(18)));
    ASSERT_TRUE(Wait("scene album")) << Scene();

    // The start over happened before the album, exactly as it always has.
    const Json saved = Run("save_file")["record"];
    EXPECT_EQ(WithoutVolatile(saved), WithoutVolatile(FreshLife()));

    const AlbumBook book = AlbumFile();
    ASSERT_EQ(book.lives.size(), 1u);
    EXPECT_TRUE(book.current.pages.empty()) << "the new life has no birthday yet";
    const AlbumLife& life = book.lives[0];
    ASSERT_EQ(life.pages.size(), 19u);
    for (int age = 0; age <= 18; ++age) EXPECT_EQ(life.pages[age].age, age);
    const AlbumEnding* ending = AlbumEndings::Shipped().Choose(life);
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(life.ending, ending->id);
    EXPECT_EQ(book.endings_found, std::vector<std::string>{ending->id});

    // The first page: the first year as it ended, with the gift taken at its birthday.
    const AlbumPage& first = life.pages[0];
    ASSERT_TRUE(Wait(std::string("tappable ") + kAlbum + "NextButton"));
    EXPECT_EQ(Text(std::string(kAlbum) + "Title"), Tr("album_age_0", "The first year"));
    EXPECT_EQ(Text(std::string(kAlbum) + "PageNumber"), "1 / 20");
    EXPECT_FALSE(Element(std::string(kAlbum) + "PreviousButton")) << "nothing before the first page";
    EXPECT_EQ(Text(std::string(kAlbum) + "Card/Page/Meters/Brain/Value"),
              std::to_string(static_cast<int>(first.brain + 0.5f)));
    EXPECT_FALSE(first.answer_key.empty());
    EXPECT_EQ(Text(std::string(kAlbum) + "Card/Page/AnswerCard/Answer"), Tr(first.answer_key, first.answer_text));
    EXPECT_EQ(first.gift, first.gift_offer.normal) << "the free gift was taken";
    EXPECT_EQ(Text(std::string(kAlbum) + "Card/Page/GiftName"),
              Tr("gift_" + ToString(first.gift), ToString(first.gift)));
    // The room of the first year: it ended before the room was first visited, which furnishes
    // it with the defaults; the picture shows them.
    EXPECT_TRUE(Element(std::string(kAlbum) + "Card/Page/RoomFrame/Room/Item_BED_CRIB"));
    EXPECT_TRUE(Element(std::string(kAlbum) + "Card/Page/RoomFrame/Room/Child"));

    // Through every birthday to the closing page.
    for (int page = 1; page < 20; ++page) {
        ASSERT_TRUE(TapWhenReady(std::string(kAlbum) + "NextButton"));
        const Json problems = Run("layout_check")["problems"];
        EXPECT_TRUE(problems.empty()) << "page " << page + 1 << ": " << problems.dump();
    }
    EXPECT_EQ(Text(std::string(kAlbum) + "PageNumber"), "20 / 20");
    EXPECT_FALSE(Element(std::string(kAlbum) + "NextButton")) << "nothing after the closing page";
    EXPECT_EQ(Text(std::string(kAlbum) + "Card/Ending/EndingTitle"), Tr(ending->title_key, ending->title));
    EXPECT_NE(Text(std::string(kAlbum) + "Card/Ending/Found")
                  .find("1 of " + std::to_string(AlbumEndings::Shipped().endings.size())),
              std::string::npos)
        << Text(std::string(kAlbum) + "Card/Ending/Found");
    EXPECT_EQ(Text(std::string(kAlbum) + "CloseButton/Holder/Text"), Tr("album_new_life", "Start a new life"));
    ASSERT_TRUE(TapWhenReady(std::string(kAlbum) + "CloseButton"));
    ASSERT_TRUE(Wait("scene level_0")) << Scene();
    EXPECT_EQ(WithoutVolatile(Run("save_file")["record"]), WithoutVolatile(saved)) << "the album wrote no save";

    // A new run: the album is still there, behind the home screen's album button.
    Restart();
    ASSERT_TRUE(Wait("scene level_0")) << Scene();
    ASSERT_TRUE(TapWhenReady("level_0:Canvas/HomeButton"));
    ASSERT_TRUE(TapWhenReady("baby_room:HomeCanvas/HomeScreen/AlbumButton", 60));
    ASSERT_TRUE(Wait("scene album")) << Scene();
    EXPECT_EQ(Text(std::string(kAlbum) + "Title"), Tr("album_shelf_title", "Albums"));
    const std::string shelf_row = std::string(kAlbum) + "Card/Shelf/Life0";
    EXPECT_NE(Text(shelf_row + "/Holder/Text").find(Tr(ending->title_key, ending->title)), std::string::npos);
    EXPECT_FALSE(Element(std::string(kAlbum) + "Card/Shelf/Life1")) << "one life, one row";
    ASSERT_TRUE(TapWhenReady(shelf_row));
    EXPECT_EQ(Text(std::string(kAlbum) + "Card/Page/AnswerCard/Answer"), Tr(first.answer_key, first.answer_text));
    EXPECT_EQ(Text(std::string(kAlbum) + "CloseButton/Holder/Text"), Tr("album_close", "Close"));
    ASSERT_TRUE(TapWhenReady(std::string(kAlbum) + "CloseButton"));  // back to the shelf
    ASSERT_TRUE(TapWhenReady(std::string(kAlbum) + "CloseButton"));  // and home
    ASSERT_TRUE(Wait("scene baby_room")) << Scene();

    // The new life goes on as before: its first birthday starts its own album pages.
    ASSERT_TRUE(TapWhenReady(kPlay, 60));
    ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
    EXPECT_EQ(Save().current_level_index, 1);
    const AlbumBook after = AlbumFile();
    EXPECT_EQ(after.lives, book.lives);
    ASSERT_EQ(after.current.pages.size(), 1u);
    EXPECT_EQ(after.current.pages[0].age, 0);
}

TEST_F(AlbumByDriver, APageKeepsTheYearAsItEndedAndAHardYearItsFailure) {
    Run("ad_fill interstitial 0");
    constexpr int kAge = 6;
    ASSERT_NO_FATAL_FAILURE(StartFrom(Record(kAge, 100)));
    ASSERT_TRUE(TapWhenReady(kPlay, 60));
    ASSERT_TRUE(Wait("scene " + Level(kAge)));
    // Every answer of this try, as the meters moved for it (clamped as the game clamps them).
    struct Applied {
        std::string text;
        float moved;
        CharacterSaveData after;
    };
    std::vector<Applied> applied;
    auto answer = [&](bool careful) {
        const int i = careful ? CarefulAnswer() : CarelessAnswer();
        AssetsManager* assets = LevelAccess::Assets();
        const ChoiceData& choice = assets->choices_widget->current_choice_data->data[i];
        const CharacterSaveData before = assets->game_manager->active_character_save_data;
        CharacterSaveData after = before;
        GameManager::ApplyImpacts(after, choice);
        const float moved = std::abs(after.brain_health - before.brain_health) +
                            std::abs(after.heart_health - before.heart_health) +
                            std::abs(after.moral_health - before.moral_health);
        applied.push_back({Text(Answer(kAge, i) + "/Holder/Text"), moved, after});
        return TapWhenReady(Answer(kAge, i));
    };
    // A careless start empties a meter; a video continues at the failed question.
    const std::string offer = Level(kAge) + kContinueWindow + "VideoButton";
    while (!Wait("tappable " + offer, 0)) {
        ASSERT_TRUE(Wait("tappable " + Answer(kAge, 0), 20)) << "no continue offer";
        ASSERT_TRUE(answer(false));
        Wait("tappable " + offer, 8);
    }
    Run("ad_next grant");
    ASSERT_TRUE(TapWhenReady(offer));
    applied.pop_back();  // the failed answer is taken back by the continue
    while (Wait("tappable " + Answer(kAge, 0), 20)) ASSERT_TRUE(answer(true));
    ASSERT_TRUE(Wait("tappable " + Next(kAge), 10));
    ASSERT_FALSE(applied.empty());

    const AlbumBook book = AlbumFile();
    ASSERT_EQ(book.current.pages.size(), 1u);
    const AlbumPage& page = book.current.pages[0];
    EXPECT_EQ(page.age, kAge);
    const CharacterSaveData& end = applied.back().after;
    EXPECT_FLOAT_EQ(page.brain, end.brain_health);
    EXPECT_FLOAT_EQ(page.heart, end.heart_health);
    EXPECT_FLOAT_EQ(page.moral, end.moral_health);
    // The first of the answers that moved the meters furthest.
    const Applied* most = &applied[0];
    for (const Applied& a : applied)
        if (a.moved > most->moved) most = &a;
    EXPECT_EQ(page.answer_text, most->text);
    EXPECT_FLOAT_EQ(page.answer_moved, most->moved);
    EXPECT_EQ(page.fails, 1);
    EXPECT_TRUE(LifeShape::HardYear(page));
    // The room as the year ended; the gift once it is chosen.
    std::set<PlaceableObjectID> active;
    for (const ItemStateDataList& list : Save().placeables_save_data)
        if (list.active_item) active.insert(list.active_item->id);
    EXPECT_EQ(std::set<PlaceableObjectID>(page.items.begin(), page.items.end()), active);
    EXPECT_EQ(page.gift, GiftID::NONE);
    ASSERT_NE(page.gift_offer, GiftGroup{});
    ASSERT_TRUE(TapWhenReady(Next(kAge)));
    ASSERT_TRUE(Wait("scene GiftSelection")) << Scene();
    ASSERT_TRUE(TapWhenReady("GiftSelection:Canvas/Multiple/Choice1Button"));
    ASSERT_TRUE(Wait("scene baby_room")) << Scene();
    EXPECT_EQ(AlbumFile().current.pages[0].gift, page.gift_offer.normal);
}

// A damaged album file is kept aside whole and the album starts again; the save is neither
// read differently nor written because of it.
TEST_F(AlbumByDriver, ADamagedAlbumFileIsKeptAsideAndTheSaveIsUntouched) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"not JSON", "{\"version\": 1, \"lives\": [ {\"pages\": "},
        {"not an album", "[1, 2, 3]"},
        {"a meter out of range",
         R"({"version":1,"endings_found":[],"lives":[],"current":{"finished_utc":"","ending":"","pages":[)"
         R"({"age":2,"brain":150,"heart":50,"moral":50,"fails":0,"answer_key":"","answer_text":"","answer_moved":0,)"
         R"("gift_offer":["NONE","NONE"],"gift":"NONE","items":[],"room_gifts":[],"outfit":"NONE","hat":"NONE"}]}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(data_dir_)) fs::remove_all(entry.path());
        Run("ad_fill interstitial 0");
        ASSERT_NO_FATAL_FAILURE(StartFrom(Record(3, 777)));
        std::ofstream(AlbumPath(), std::ios::binary) << c.bytes;
        Restart();
        ASSERT_TRUE(Wait("scene baby_room")) << Scene();
        const Json saved = Run("save_file")["record"];
        EXPECT_EQ(saved["current_level_index"], 3);
        EXPECT_EQ(saved["coin_count"], 777);
        // Kept aside whole, under a name of its own.
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(data_dir_))
            if (entry.path().filename().string().rfind(std::string(LifeAlbum::kFileName) + ".damaged-", 0) == 0)
                aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u);
        std::ifstream in(aside[0], std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes);
        EXPECT_FALSE(fs::exists(AlbumPath()));
        EXPECT_FALSE(Element("baby_room:HomeCanvas/HomeScreen/AlbumButton")) << "no finished life to show";
        // The next birthday writes a new album beside the save.
        ASSERT_TRUE(TapWhenReady(kPlay, 60));
        ASSERT_TRUE(Wait("scene " + Level(3)));
        ASSERT_NO_FATAL_FAILURE(AnswerEveryQuestion(3));
        const AlbumBook book = AlbumFile();
        ASSERT_EQ(book.current.pages.size(), 1u);
        EXPECT_EQ(book.current.pages[0].age, 3);
        EXPECT_EQ(Run("save_file")["record"]["current_level_index"], 4);
    }
}

// ---------------------------------------------------------------- who the child grew up to be

// A life of 19 years ending on (brain, heart, moral), with failures in the given years.
AlbumLife LifeOf(float brain, float heart, float moral, std::vector<int> hard_years, float low_year_meter = -1.f,
                 int low_year = -1) {
    AlbumLife life;
    for (int age = 0; age <= 18; ++age) {
        AlbumPage p;
        p.age = age;
        p.brain = brain;
        p.heart = heart;
        p.moral = moral;
        if (std::count(hard_years.begin(), hard_years.end(), age)) p.fails = 1;
        if (age == low_year) p.moral = low_year_meter;
        life.pages.push_back(p);
    }
    return life;
}

TEST(AlbumEndings, ALifeFindsTheEndingOfItsShape) {
    const AlbumEndings& endings = AlbumEndings::Shipped();
    ASSERT_EQ(endings.endings.size(), 7u);
    struct Case {
        const char* shape;
        AlbumLife life;
        const char* ending;
    };
    const std::vector<Case> cases = {
        {"calm, brain ahead", LifeOf(85, 60, 60, {}), "inventor"},
        {"calm, heart ahead", LifeOf(60, 85, 60, {}), "healer"},
        {"calm, moral ahead", LifeOf(60, 60, 85, {}), "fair_voice"},
        {"calm and even (no meter 5 ahead)", LifeOf(70, 68, 66, {}), "all_rounder"},
        {"five hard years, brain ahead", LifeOf(85, 60, 60, {2, 7, 9, 13, 17}), "steady_oak"},
        {"hard early years, calm late", LifeOf(85, 60, 60, {1, 4}), "late_bloomer"},
        {"hard early years and one late", LifeOf(85, 60, 60, {1, 4, 15}), "inventor"},
        {"hard teenage years", LifeOf(60, 60, 60, {13, 16}), "free_spirit"},
        {"a year ending below 25 is hard too", LifeOf(60, 60, 60, {14}, 20.f, 16), "free_spirit"},
        {"four hard years spread out", LifeOf(60, 85, 60, {3, 8, 10, 14}), "healer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const AlbumEnding* e = endings.Choose(c.life);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->id, c.ending);
    }
}

TEST(AlbumEndings, AnEndingsFileThatCannotGiveEveryLifeAnEndingIsRefused) {
    ScratchDataDir dir("sprout_endings_", ScratchDataDir::Use::Plain);
    const std::string open = R"({"id":"last","title_key":"k","title":"T","text_key":"k2","text":"X"})";
    struct Case {
        const char* name;
        std::string endings;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"the last has rules",
         R"([{"id":"a","title_key":"k","title":"T","text_key":"k2","text":"X",)"
         R"("when":{"lead":"brain"}}])",
         "must take every life"},
        {"an unknown rule",
         R"([{"id":"a","title_key":"k","title":"T","text_key":"k2","text":"X",)"
         R"("when":{"luck":[1,2]}},)" +
             open + "]",
         "unknown rule"},
        {"a range upside down",
         R"([{"id":"a","title_key":"k","title":"T","text_key":"k2","text":"X",)"
         R"("when":{"hard_years":[4,2]}},)" +
             open + "]",
         "not a range"},
        {"an id twice", "[" + open + "," + open + "]", "used twice"},
        {"no text", R"([{"id":"last","title_key":"k","title":"T","text_key":"k2"}])", "\"text\" is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.str() + "/endings.json";
        std::ofstream(path) << R"({"endings":)" << c.endings << "}";
        std::vector<std::string> problems;
        EXPECT_FALSE(AlbumEndings::Load(path, &problems));
        std::string all;
        for (const auto& p : problems) all += p + "\n";
        EXPECT_NE(all.find(c.reason), std::string::npos) << all;
    }
}

}  // namespace
}  // namespace sprout
