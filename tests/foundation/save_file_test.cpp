/*
 * Checks how a player's record turns into an encrypted save file and back, and what happens when
 * reading or writing goes wrong. The fixture gives a test its own data directory and copies the
 * configured key and IV, so its helpers can craft save files and decrypt written ones without the
 * manager's help. The tests then drive SaveDataManager and compare three things: the live record,
 * the bytes on disk and the log lines. Settings, the data directory, the log and the failure
 * handler are process-wide state, so setup and teardown must bring back the settings and clear the
 * handler. A last test calls the cipher wrapper directly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ScratchDataDir.h"
#include "foundation/Rijndael.h"
#include "foundation/SaveDataManager.h"
#include "foundation/Settings.h"
#include "platform/engine/Log.h"
#include "platform/services/Crypto.h"
#include "platform/services/FileIO.h"
#include "platform/services/Paths.h"
#include "platform/services/WriteBehind.h"

namespace sprout {
namespace {

namespace fs = std::filesystem;
using Cat = PlaceableObjectCategory;
using Id = PlaceableObjectID;

// A fresh data directory and the repository's development settings for each test.
class SaveFileTest : public ::testing::Test {
  protected:
    // The key and IV are copied here, after the settings load. A test that later installs broken
    // settings can still decrypt the existing file, because the helpers use these copies and not
    // the current settings.
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        ASSERT_TRUE(Settings::LoadFrom(Settings::DefaultPath()));
        key_ = Settings::Current().save_key;
        iv_ = Settings::Current().save_iv;
    }
    // The failure handler is static and the tests' handlers capture a local counter by reference,
    // so it must be cleared before another test can trigger a write failure.
    void TearDown() override {
        SaveDataManager::SetWriteFailureHandler({});
        Settings::LoadFrom(Settings::DefaultPath());  // some tests install broken settings
    }

    // Built from the scratch directory and not from Paths, so it keeps naming the first save file
    // even while a test points the data directory somewhere else.
    std::string SavePath() const { return (dir_ / "game_data.dat").string(); }
    // The ASSERT ends this helper only; the calling test carries on after a failed write, with the
    // failure recorded.
    void WriteSave(std::string_view bytes) const { ASSERT_TRUE(WriteWholeFile(SavePath(), bytes)); }
    // Goes straight to the crypto service, which takes an empty text; the Rijndael wrapper refuses
    // one, so the "empty text" case below could not be made with it.
    std::string Encrypt(std::string_view text) const { return *crypto::Aes256CbcEncrypt(text, key_, iv_); }
    // Both results are dereferenced unchecked, so the file must exist and decrypt with the
    // fixture's key before this is called.
    std::string DecryptFile() const { return *crypto::Aes256CbcDecrypt(*ReadWholeFile(SavePath()), key_, iv_); }
    // Directory iteration has no fixed order, so the names are sorted to let tests compare the
    // whole list. Only file names are returned; callers join them with dir_ again.
    std::vector<fs::path> FilesHere() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }

    // A record that uses every stored field.
    static void Fill(SaveData& d) {
        d.privacy_policy_accepted = true;
        d.background_music = false;
        // 33.3 has no exact binary form, so it shows whether a float survives being written as
        // text and read back to the same bits.
        d.current_character.brain_health = 33.3f;
        d.current_character.heart_health = 0.0f;
        d.current_character.moral_health = 100.0f;
        d.current_character.hair = Hair::bad;
        d.current_room.wallpaper_type = WallPaper::cats;
        d.gifts_to_grant = {{GiftID::DINO_stegosaurus, GiftID::DINO_stegosaurus_SPECIAL},
                            {GiftID::VEHICLE_bike, GiftID::VEHICLE_bike_SPECIAL}};
        d.gifts_to_indicate = {GiftID::FISH_shark};
        // The last argument decides whether the bought item also becomes active. The crib is
        // bought second with false, so the red car bed must still be the active bed after a
        // reload.
        d.PurchasePlaceable(Cat::BED, Id::BED_CAR_RED, true);
        d.PurchasePlaceable(Cat::BED, Id::BED_CRIB, false);
        d.SetActivePlaceable(Cat::HAT, Id::HAT_FEZ);
        // Lists are kept in the order they were first used: beds at 0, hats at 1 and shoes at 2,
        // which the round-trip test checks after loading.
        d.PurchasePlaceable(Cat::SHOES, Id::NONE, true);
        d.UnlockGift(GiftID::TOY_piggy_bank);
        d.coin_count = 1234;
        d.current_level_index = 7;
        d.haptics_enabled = true;
        d._MAX_ANALYTICS_CONSENT = false;
        d.ftue_flow_handled = true;
        d.rate_us_yes = true;
    }

    // The stored fields that must survive a round trip (not save_id and hash_of_contents).
    static Json Stored(const SaveData& d) {
        // Saving gives the record a new save_id, and the digest is set in the live record but left
        // empty in the file. Both would make equal records compare as different, so they are
        // dropped.
        Json j = d.ToJson();
        j.erase("save_id");
        j.erase("hash_of_contents");
        return j;
    }

    // Must stay above dir_, which is a reference into this object: members are initialised in
    // declaration order, and the directory has to exist before the reference is bound.
    ScratchDataDir scratch_{"sprout_save_"};
    const fs::path& dir_ = scratch_.path();
    std::string key_, iv_;
};

TEST_F(SaveFileTest, JsonKeysAreInDeclarationOrder) {
    SaveData d;
    d.PurchasePlaceable(Cat::CLOTHING, Id::CLOTHES_COWBOI, false);  // a list without an active item yet
    d.gifts_to_grant.emplace_back(GiftID::CONSOLE_switch, GiftID::CONSOLE_switch_SPECIAL);
    const Json j = d.ToJson();
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    // The whole list is compared, so a key that is added, dropped or moved fails here. A new
    // stored field needs its place in this list too.
    EXPECT_EQ(keys, (std::vector<std::string>{"version",
                                              "save_id",
                                              "hash_of_contents",
                                              "privacy_policy_accepted",
                                              "background_music",
                                              "all_music",
                                              "current_character",
                                              "current_room",
                                              "saved_characters",
                                              "saved_rooms",
                                              "gifts_to_grant",
                                              "gifts_to_indicate",
                                              "placeables_save_data",
                                              "unlocked_gifts",
                                              "coin_count",
                                              "current_level_index",
                                              "haptics_enabled",
                                              "_MAX_ADVERTISING_CONSENT",
                                              "_MAX_ANALYTICS_CONSENT",
                                              "ftue_flow_handled",
                                              "rate_us_yes"}));
    // The compact dumps pin the stored form: enumerations as numbers, and whole floats with their
    // ".0", as in 50.0.
    EXPECT_EQ(
        j["current_character"].dump(),
        R"({"id":0,"gender":0,"outfit":0,"hat":0,"hair":0,"brain_health":50.0,"heart_health":50.0,"moral_health":50.0})");
    EXPECT_EQ(j["current_room"].dump(), R"({"room_id":-1,"wallpaper_type":0,"bed_id":0,"lamp_id":0})");
    EXPECT_EQ(j["gifts_to_grant"].dump(), R"([{"normal":302,"special":303}])");
    // With no active item the key is still written, as an object with id 0, not purchased and
    // hidden. The bought outfit appears in the item list as purchased and not hidden.
    EXPECT_EQ(j["placeables_save_data"].dump(),
              R"([{"category":6,"active_item":{"id":0,"purchased":false,"hidden":true},)"
              R"("itemStateDataList":[{"id":303,"purchased":true,"hidden":false}]}])");
    const std::string text = d.ToJsonText();
    EXPECT_EQ(text, j.dump(4));  // the direct text writer and the JSON tree agree
    // Twenty characters are the brace, the line break, four spaces, nine for the quoted key, the
    // colon, a space and "1.0".
    EXPECT_EQ(text.substr(0, 20), "{\n    \"version\": 1.0");
    SaveData full;
    Fill(full);
    // The quotes need escaping and 1e-7 below needs an exponent, two places where a direct text
    // writer could easily differ from the JSON library.
    full.save_id = "0.25-\"quoted\"";
    full.current_character.moral_health = 1e-7f;
    EXPECT_EQ(full.ToJsonText(), full.ToJson().dump(4));
    EXPECT_NE(text.find("\"hash_of_contents\": \"\""), std::string::npos);
}

TEST_F(SaveFileTest, FirstStartHasNoFileAndWritesNothing) {
    SaveDataManager m;
    EXPECT_EQ(SaveDataManager::saveDataManager, &m);
    // Any value other than the default will do: it shows that loading without a file resets the
    // record to a new one instead of leaving it alone.
    m.save_data.coin_count = 5;
    m.loadGame();
    EXPECT_EQ(m.save_data.coin_count, 100);
    EXPECT_TRUE(Log::Contains("<<NO .DAT SAVE DATA>>"));
    EXPECT_TRUE(FilesHere().empty());
    std::string error;
    EXPECT_FALSE(SaveDataManager::ReadFileJson(&error));
    EXPECT_EQ(error, "there is no save file");
}

TEST_F(SaveFileTest, WrittenThenReadBack) {
    SaveDataManager m;
    Fill(m.save_data);
    ASSERT_TRUE(m.saveGame());
    EXPECT_TRUE(Log::Contains("<<SaveGame called>>"));
    const std::string bytes = *ReadWholeFile(SavePath());
    EXPECT_GT(bytes.size(), 0u);
    // CBC with PKCS#7 padding always yields whole 16-byte blocks.
    EXPECT_EQ(bytes.size() % 16, 0u);
    EXPECT_EQ(bytes.find("coin_count"), std::string::npos);  // nothing but cipher text

    // The file carries "" and the live record the digest of exactly the text written.
    const std::string text = DecryptFile();
    EXPECT_EQ(Json::parse(text)["hash_of_contents"], "");
    EXPECT_EQ(m.save_data.hash_of_contents, crypto::Sha256Hex(text));
    EXPECT_EQ(m.save_data.hash_of_contents.size(), 64u);
    EXPECT_EQ(m.save_data.hash_of_contents, SaveDataManager::generateHash(text));
    // Clearing the digest in a copy must give back the file's text exactly, which also proves that
    // the live record holds the same save_id as the file.
    SaveData as_written = m.save_data;
    as_written.hash_of_contents.clear();
    EXPECT_EQ(text, as_written.ToJsonText());
    const std::string first_id = m.save_data.save_id;
    EXPECT_NE(first_id.find('-'), std::string::npos);

    const Json written = Stored(m.save_data);
    // Emptying the record first means that the values compared below can only have come from the
    // file.
    m.save_data = SaveData();
    m.loadGame();
    EXPECT_EQ(Stored(m.save_data), written);
    // The digest is not recomputed on load; the record takes the empty string the file carries
    // until the next save sets it.
    EXPECT_EQ(m.save_data.hash_of_contents, "");
    EXPECT_EQ(m.save_data.save_id, first_id);
    EXPECT_EQ(m.save_data.current_character.brain_health, 33.3f);
    EXPECT_EQ(m.save_data.GetActivePlaceable(Cat::BED)->id, Id::BED_CAR_RED);
    // Unusual categories come back unchanged.
    EXPECT_EQ(m.save_data.GetIndexForCategory(Cat::SHOES), 2);

    ASSERT_TRUE(m.saveGame());
    EXPECT_NE(m.save_data.save_id, first_id);
    auto file_json = SaveDataManager::ReadFileJson(nullptr);
    ASSERT_TRUE(file_json);
    EXPECT_EQ((*file_json)["coin_count"], 1234);
    // Nothing but the save and no leftover temporary files.
    EXPECT_EQ(FilesHere(), std::vector<fs::path>{"game_data.dat"});
}

TEST_F(SaveFileTest, LoadingReplacesTheRecordAndDropsSubscribers) {
    SaveDataManager m;
    int calls = 0;
    m.save_data.COIN_COUNT_CHANGED.Add([&] { ++calls; });
    ASSERT_TRUE(m.saveGame());
    m.save_data.IncrementCoinCount(50);  // not written
    m.loadGame();
    EXPECT_EQ(m.save_data.coin_count, 100);
    m.save_data.IncrementCoinCount(1);
    EXPECT_EQ(calls, 1);
}

// The format is plain AES-256-CBC/PKCS#7 with the configured key and IV as bytes: the stock
// command-line tool reads our files and writes files we read.
TEST_F(SaveFileTest, StandardAesToolReadsAndWritesTheFormat) {
    if (std::system("openssl version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl command line here";
    // The tool takes the raw key and IV as hex digits. Given this way, no key is derived from a
    // password and no salt header is expected or written, so the file is cipher text from its
    // first byte.
    const std::string key_hex = crypto::ToHex(key_), iv_hex = crypto::ToHex(iv_);
    SaveDataManager m;
    m.save_data.coin_count = 4321;
    ASSERT_TRUE(m.saveGame());
    const std::string out = (dir_ / "plain.json").string();
    const std::string dec =
        "openssl enc -aes-256-cbc -d -K " + key_hex + " -iv " + iv_hex + " -in '" + SavePath() + "' -out '" + out + "'";
    ASSERT_EQ(std::system(dec.c_str()), 0);
    const std::string plain = *ReadWholeFile(out);
    EXPECT_EQ(plain, DecryptFile());
    EXPECT_EQ(Json::parse(plain)["coin_count"], 4321);

    const std::string in = (dir_ / "edited.json").string();
    // The three leading bytes are a UTF-8 byte-order mark, as some editors add. The text also
    // leaves out most keys, and loading must accept both.
    ASSERT_TRUE(WriteWholeFile(in, "\xEF\xBB\xBF{ \"coin_count\": 77, \"current_level_index\": 3 }"));
    const std::string enc =
        "openssl enc -aes-256-cbc -e -K " + key_hex + " -iv " + iv_hex + " -in '" + in + "' -out '" + SavePath() + "'";
    ASSERT_EQ(std::system(enc.c_str()), 0);
    m.loadGame();
    EXPECT_EQ(m.save_data.coin_count, 77);
    EXPECT_EQ(m.save_data.current_level_index, 3);
    EXPECT_TRUE(m.KeptAsidePath().empty());
}

TEST_F(SaveFileTest, UnreadableFilesStartFreshAndAreKeptAside) {
    // A key of valid length, so that the case fails on the decrypted content and not on the key
    // size check.
    const std::string other_key(32, 'k');
    struct Case {
        const char* name;
        std::string bytes;
        const char* log;
    };
    // The cases go deeper step by step: no bytes, a length that is no multiple of 16, a wrong key,
    // then text that decrypts but is not JSON, is JSON of the wrong kind, or is empty.
    const Case cases[] = {
        {"empty file", "", "the file does not decrypt: argument cipherText is missing or empty"},
        {"17 bytes", std::string(17, 'x'), "the file does not decrypt: cipher text of 17 bytes"},
        {"other key", *crypto::Aes256CbcEncrypt(R"({"coin_count": 5})", other_key, iv_), "does not decrypt"},
        {"not JSON", Encrypt("coin_count = 5"), "not valid JSON"},
        {"not an object", Encrypt("[1, 2, 3]"), "not an object"},
        {"empty text", Encrypt(""), "the decrypted text is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        // The previous case left its new save and its kept-aside file here; without this clearing
        // the count of two at the end would be wrong from the second case on.
        for (const auto& f : FilesHere()) fs::remove(dir_ / f);
        WriteSave(c.bytes);
        SaveDataManager m;
        m.save_data.coin_count = 1;
        m.loadGame();
        EXPECT_EQ(Stored(m.save_data), Stored(SaveData()));
        EXPECT_TRUE(Log::Contains(c.log));
        EXPECT_TRUE(Log::Contains("save data " + SavePath() + ": Error: ")) << "the reason follows \"Error: \"";
        // The damaged file is kept, byte for byte, and the next save cannot touch it.
        ASSERT_FALSE(m.KeptAsidePath().empty());
        // The damaged file is moved and not copied, so its old name is free for the next save.
        EXPECT_FALSE(fs::exists(SavePath()));
        EXPECT_EQ(*ReadWholeFile(m.KeptAsidePath()), c.bytes);
        // A search from position 0 that returns 0 is a starts-with test; the rest of the name is
        // left open.
        EXPECT_EQ(fs::path(m.KeptAsidePath()).filename().string().rfind("game_data.dat.damaged-", 0), 0u);
        ASSERT_TRUE(m.saveGame());
        EXPECT_EQ(*ReadWholeFile(m.KeptAsidePath()), c.bytes);
        // The two files are the fresh save and the one kept aside.
        EXPECT_EQ(FilesHere().size(), 2u);
    }
}

TEST_F(SaveFileTest, MissingUnknownKeysAndByteOrderMark) {
    WriteSave(
        Encrypt("\xEF\xBB\xBF{\n"
                "  \"current_level_index\": 4,\n"
                "  \"some_future_key\": {\"nested\": [1, 2]},\n"
                "  \"current_character\": {\"hat\": 202, \"extra\": true},\n"
                "  \"unlocked_gifts\": [600]\n"
                "}"));
    SaveDataManager m;
    m.loadGame();
    EXPECT_TRUE(m.KeptAsidePath().empty());
    EXPECT_EQ(m.save_data.coin_count, 100);  // missing: as a new record
    EXPECT_EQ(m.save_data.current_level_index, 4);
    // Defaults also apply inside a nested object: the hat is read as 202, while heart_health,
    // absent from the same object, stays at 50.
    EXPECT_EQ(m.save_data.current_character.hat, Id::HAT_FEZ);
    EXPECT_EQ(m.save_data.current_character.heart_health, 50.0f);
    EXPECT_EQ(m.save_data.unlocked_gifts, std::vector<GiftID>{GiftID::FISH_shark});
    EXPECT_TRUE(m.save_data._MAX_ADVERTISING_CONSENT);
    // Written back without a byte-order mark.
    ASSERT_TRUE(m.saveGame());
    EXPECT_EQ(DecryptFile().front(), '{');
}

// A value of the wrong kind keeps that one field's default; the rest of the file is kept. A
// number no enumeration member has is kept as read: a newer build may have written it.
TEST_F(SaveFileTest, WrongValuesKeepTheirDefaults) {
    // Each value tries one rule: 10000000000 is above the 32-bit range, 1e300 is above the float
    // range, 2.5 is not whole, and 1 is not a boolean. The whole number 12 is still fine for a
    // float field.
    WriteSave(Encrypt(R"({
        "coin_count": "lots",
        "current_level_index": 10000000000,
        "privacy_policy_accepted": 1,
        "haptics_enabled": true,
        "current_character": {"gender": 7, "outfit": 4294967296, "hat": 2.5, "brain_health": "x",
                              "heart_health": 1e300, "moral_health": 12, "hair": 1},
        "current_room": [],
        "gifts_to_indicate": [1, "x", 9999, 2, null],
        "gifts_to_grant": [{"normal": 100, "special": 12345}, 7],
        "placeables_save_data": [
            {"category": 7, "active_item": {"id": 0, "purchased": true, "hidden": false}, "itemStateDataList": []},
            {"category": 4, "active_item": {"id": 0, "purchased": true, "hidden": false},
             "itemStateDataList": [{"id": 0, "purchased": true, "hidden": false}, {"id": 77777}]},
            {"category": 99, "itemStateDataList": []}
        ],
        "saved_rooms": {}
    })"));
    SaveDataManager m;
    m.loadGame();
    const SaveData& d = m.save_data;
    EXPECT_TRUE(m.KeptAsidePath().empty());
    EXPECT_EQ(d.coin_count, 100);
    EXPECT_EQ(d.current_level_index, 0);
    EXPECT_FALSE(d.privacy_policy_accepted);
    EXPECT_TRUE(d.haptics_enabled);
    EXPECT_EQ(ToNumber(d.current_character.gender), 7);
    EXPECT_EQ(d.current_character.outfit, Id::NONE);
    EXPECT_EQ(d.current_character.hat, Id::NONE);
    EXPECT_EQ(d.current_character.brain_health, 50.0f);
    EXPECT_EQ(d.current_character.heart_health, 50.0f);
    EXPECT_EQ(d.current_character.moral_health, 12.0f);
    EXPECT_EQ(d.current_character.hair, Hair::bad);
    // An array where an object belongs leaves the whole room at its defaults.
    EXPECT_EQ(d.current_room, RoomSaveData());
    // Only the bad elements are dropped: "x" and null go, while 1, 9999 and 2 stay in their order.
    EXPECT_EQ(d.gifts_to_indicate, (std::vector<GiftID>{GiftID::DINO_stegosaurus, static_cast<GiftID>(9999),
                                                        GiftID::DINO_stegosaurus_SPECIAL}));
    // The second element, 7, is not an object and is left out, so one pair remains.
    ASSERT_EQ(d.gifts_to_grant.size(), 1u);
    EXPECT_EQ(d.gifts_to_grant[0], GiftGroup(GiftID::VEHICLE_red_pickup_truck, static_cast<GiftID>(12345)));
    ASSERT_EQ(d.placeables_save_data.size(), 3u);
    EXPECT_EQ(d.placeables_save_data[0].category, Cat::SHOES);
    EXPECT_EQ(d.placeables_save_data[1].category, Cat::GENERIC);
    EXPECT_EQ(d.placeables_save_data[1].itemStateDataList.size(), 2u);
    // The entry had only an id, so purchased falls back to false and hidden to true.
    EXPECT_EQ(d.placeables_save_data[1].itemStateDataList[1], ItemStateData(static_cast<Id>(77777), false, true));
    EXPECT_EQ(ToNumber(d.placeables_save_data[2].category), 99);
    EXPECT_FALSE(d.placeables_save_data[2].active_item.has_value());
    EXPECT_TRUE(Log::Contains(
        "game_data.dat: coin_count: expected a whole number, found string \"lots\"; keeping the default"));
    // The message names the element by its index, so that one bad entry in a long list can be
    // found.
    EXPECT_TRUE(Log::Contains("gifts_to_indicate[1]"));

    // SHOES and GENERIC lists save and load unchanged.
    const Json shoes = d.ToJson()["placeables_save_data"][0];
    // Taken before saving, so the comparison after the reload shows that the repaired record is
    // stable: writing and reading it changes nothing further.
    const Json everything = Stored(d);
    ASSERT_TRUE(m.saveGame());
    m.loadGame();
    EXPECT_EQ(m.save_data.ToJson()["placeables_save_data"][0], shoes);
    EXPECT_EQ(m.save_data.placeables_save_data[1].itemStateDataList.size(), 2u);
    // So do the numbers this build does not know.
    EXPECT_EQ(Stored(m.save_data), everything);
    EXPECT_EQ(Json::parse(DecryptFile())["placeables_save_data"][2]["category"], 99);
}

TEST_F(SaveFileTest, FailedWritesKeepThePreviousFileAndTellOnce) {
    SaveDataManager m;
    m.save_data.coin_count = 10;
    ASSERT_TRUE(m.saveGame());
    const std::string before = *ReadWholeFile(SavePath());
    int told = 0;
    SaveDataManager::SetWriteFailureHandler([&] { ++told; });

    // A save path that cannot be replaced (a non-empty directory stands there; permissions
    // would not stop a test run as root), in a second data directory.
    const fs::path blocked = dir_ / "blocked";
    auto block = [&] { fs::create_directories(blocked / "game_data.dat" / "inside"); };
    block();
    Paths::SetDataDir(blocked.string());
    m.save_data.coin_count = 20;
    EXPECT_FALSE(m.saveGame());
    // A second failure in a row returns false again but does not call the handler again, so the
    // count stays at 1.
    EXPECT_FALSE(m.saveGame());
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(Log::Contains("could not be written"));
    // Once the directory is gone, a save succeeds and leaves a regular file there. That success is
    // what lets the next failure be told again.
    fs::remove_all(blocked / "game_data.dat");
    EXPECT_TRUE(m.saveGame());
    // The regular file has to go first, because a directory cannot be created under a name that a
    // file holds.
    fs::remove(blocked / "game_data.dat");
    block();
    EXPECT_FALSE(m.saveGame());
    EXPECT_EQ(told, 2);  // told again after a write had succeeded in between
    EXPECT_EQ(*ReadWholeFile(SavePath()), before);

    // Encryption failure: nothing is written and the previous file stays as it was.
    Paths::SetDataDir(dir_.string());
    Settings bad = Settings::Current();
    // Five bytes instead of 32, which is the count the log message must give. The settings are
    // replaced for the whole process until teardown loads them again.
    bad.save_key = "short";
    Settings::Set(bad);
    Log::Clear();
    EXPECT_FALSE(m.saveGame());
    EXPECT_TRUE(Log::Contains("Error: Key must be 32 bytes (has 5)"));
    EXPECT_EQ(*ReadWholeFile(SavePath()), before);
}

// Written behind (the bot's runs): every save moment's bytes reach the file in turn, the last
// one is there once the manager ends, and a failed write is still told once and kept apart from
// the writes before and after it.
TEST_F(SaveFileTest, WrittenBehindTheLastSaveMomentWinsAndFailuresAreStillTold) {
    WriteBehind::SetEnabled(true);
    // Switches write-behind off however the test ends, including an early return from a failed
    // ASSERT. It is declared before the managers and so destroyed after them.
    struct Off {
        ~Off() { WriteBehind::SetEnabled(false); }
    } off;
    int told = 0;
    SaveDataManager::SetWriteFailureHandler([&] { ++told; });
    {
        // The inner scope ends the manager before the file is read; the forty saves need not all
        // be on disk until then.
        SaveDataManager m;
        for (int coins = 1; coins <= 40; ++coins) {
            m.save_data.coin_count = coins;
            EXPECT_TRUE(m.saveGame());
        }
    }
    EXPECT_EQ(Json::parse(DecryptFile())["coin_count"], 40);

    SaveDataManager m;
    m.loadGame();
    EXPECT_EQ(m.save_data.coin_count, 40);
    const std::string before = *ReadWholeFile(SavePath());
    const fs::path blocked = dir_ / "blocked";
    fs::create_directories(blocked / "game_data.dat" / "inside");
    Paths::SetDataDir(blocked.string());
    m.save_data.coin_count = 41;
    // The return values are not checked, since a write behind may fail after the call has
    // returned. The outcome is taken from LastWriteFailure and the handler's count instead.
    m.saveGame();
    m.saveGame();
    EXPECT_EQ(SaveDataManager::LastWriteFailure(), SaveFailure::Other);
    EXPECT_EQ(told, 1);
    Paths::SetDataDir(dir_.string());
    m.save_data.coin_count = 42;
    m.saveGame();
    // A successful write clears the recorded failure, so this reports the latest outcome and not
    // the worst one.
    EXPECT_EQ(SaveDataManager::LastWriteFailure(), SaveFailure::None);
    EXPECT_NE(*ReadWholeFile(SavePath()), before);
    EXPECT_EQ(Json::parse(DecryptFile())["coin_count"], 42);
}

// A write that dies before its rename leaves only a temporary file beside the save; the save
// itself is whole and loads, and the next write goes through.
TEST_F(SaveFileTest, InterruptedWriteLeavesThePreviousSaveWhole) {
    SaveDataManager m;
    m.save_data.coin_count = 321;
    ASSERT_TRUE(m.saveGame());
    const std::string whole = *ReadWholeFile(SavePath());
    // What an interrupted write leaves: half of the new bytes in the temporary file.
    m.save_data.coin_count = 999;
    // Gives the encrypted bytes a save would write without touching the file, so the test can cut
    // them short itself.
    const std::string next = *m.BuildFileBytes();
    {
        // The braces close the stream, which flushes the half-written bytes to disk before the
        // load below.
        std::ofstream tmp(dir_ / ".game_data.dat.Ab12Cd", std::ios::binary);
        tmp.write(next.data(), static_cast<std::streamsize>(next.size() / 2));
    }
    EXPECT_EQ(*ReadWholeFile(SavePath()), whole);
    m.loadGame();
    // The live record held 999, so 321 proves that the value came from the whole file and not from
    // memory or the temporary one.
    EXPECT_EQ(m.save_data.coin_count, 321);
    EXPECT_TRUE(m.KeptAsidePath().empty());
    m.save_data.coin_count = 5;
    ASSERT_TRUE(m.saveGame());
    m.loadGame();
    EXPECT_EQ(m.save_data.coin_count, 5);
}

TEST_F(SaveFileTest, StartFromAGivenSaveFile) {
    SaveDataManager m;
    const std::string enc = (dir_ / "given.dat").string();
    ASSERT_TRUE(WriteWholeFile(enc, Encrypt(R"({"current_level_index": 3, "coin_count": 250})")));
    ASSERT_TRUE(m.StartFromSaveFile(enc));
    EXPECT_EQ(m.save_data.current_level_index, 3);
    // It is now the player's save: a later reload reads it again.
    m.save_data = SaveData();
    m.loadGame();
    EXPECT_EQ(m.save_data.coin_count, 250);

    // Unencrypted JSON is accepted as a start too, but it is stored encrypted: DecryptFile below
    // can read it back from the player's save.
    const std::string plain = (dir_ / "given.json").string();
    ASSERT_TRUE(WriteWholeFile(plain, R"({"current_level_index": 18})"));
    ASSERT_TRUE(m.StartFromSaveFile(plain));
    EXPECT_EQ(m.save_data.current_level_index, 18);
    EXPECT_EQ(Json::parse(DecryptFile())["current_level_index"], 18);

    const std::string junk = (dir_ / "junk.bin").string();
    // 32 bytes are exactly two cipher blocks, so the length alone gives no reason to refuse the
    // file.
    ASSERT_TRUE(WriteWholeFile(junk, std::string(32, '\x01')));
    std::string error;
    EXPECT_FALSE(m.StartFromSaveFile(junk, &error));
    EXPECT_FALSE(error.empty());
    // The error argument may be left out. Like the junk file, an absent one must leave both the
    // live record and the player's save at level index 18.
    EXPECT_FALSE(m.StartFromSaveFile((dir_ / "absent.dat").string()));
    EXPECT_EQ(m.save_data.current_level_index, 18);  // nothing changed
    EXPECT_EQ(Json::parse(DecryptFile())["current_level_index"], 18);
}

TEST(Rijndael, ArgumentErrorsNameTheArgument) {
    const std::string key(32, 'a'), iv(16, '1');
    struct Case {
        std::string_view text, key, iv, named;
    };
    // Each row leaves exactly one argument empty, and the error text must name that one.
    for (const Case& c : {Case{"", key, iv, "plainText"}, Case{"x", "", iv, "Key"}, Case{"x", key, "", "IV"}}) {
        std::string error;
        EXPECT_FALSE(Rijndael::EncryptStringToBytes(c.text, c.key, c.iv, &error));
        EXPECT_NE(error.find(std::string(c.named)), std::string::npos) << error;
    }
    // The text is a full 16-byte block, so in the rows without a key or IV its length cannot be
    // the cause of the error.
    for (const Case& c : {Case{"", key, iv, "cipherText"}, Case{"0123456789abcdef", "", iv, "Key"},
                          Case{"0123456789abcdef", key, "", "IV"}}) {
        std::string error;
        EXPECT_FALSE(Rijndael::DecryptStringFromBytes(c.text, c.key, c.iv, &error));
        EXPECT_NE(error.find(std::string(c.named)), std::string::npos) << error;
    }
    auto cipher = Rijndael::EncryptStringToBytes("hello", key, iv);
    ASSERT_TRUE(cipher);
    // "hello" is 5 bytes and padding adds 11, which makes one block of 16.
    EXPECT_EQ(cipher->size(), 16u);
    EXPECT_EQ(Rijndael::DecryptStringFromBytes(*cipher, key, iv), "hello");
}

}  // namespace
}  // namespace sprout
