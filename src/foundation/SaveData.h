#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Identifiers.h"
#include "platform/services/Json.h"

namespace sprout {

// A callback with no argument (coin count changed).
using SimpleCallback = std::function<void()>;

// Subscribers of one notification, called in the order they subscribed. Subscribing gives an
// id to unsubscribe with; a subscriber may unsubscribe itself (or others) while being called.
class SimpleCallbackList {
  public:
    using Id = uint64_t;
    Id Add(SimpleCallback callback);
    bool Remove(Id id);
    void Invoke() const;
    size_t Count() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

  private:
    struct Entry {
        Id id;
        SimpleCallback callback;
    };
    std::vector<Entry> entries_;
    Id next_id_ = 1;
};

// Every stored record names its stored fields once, in file order, in ForEachField: each
// `field(key, &Record::member)` gives the key in the save file and the member it is written
// from and read into. The kind of value follows from the member's type (bool, 32-bit integer,
// number, string, enumeration number, nested record, optional record, list), so the writers
// and the reader in SaveData.cpp cannot disagree with the list. A member left out of the list
// is not stored.

// The stored state of one placeable item.
struct ItemStateData {
    PlaceableObjectID id = PlaceableObjectID::NONE;
    bool purchased = false;
    bool hidden = true;

    ItemStateData() = default;
    ItemStateData(PlaceableObjectID id, bool purchased, bool hidden) : id(id), purchased(purchased), hidden(hidden) {}
    bool operator==(const ItemStateData&) const = default;

    template <typename Field>
    static void ForEachField(Field&& field) {
        field("id", &ItemStateData::id);
        field("purchased", &ItemStateData::purchased);
        field("hidden", &ItemStateData::hidden);
    }
};

// The stored states of one category. Item states live in a deque so that a reference handed
// out by a lookup stays valid when later purchases append to the list.
struct ItemStateDataList {
    PlaceableObjectCategory category = PlaceableObjectCategory::NONE;
    // Absent only between creating a list without activation and the activation that follows.
    std::optional<ItemStateData> active_item;
    std::deque<ItemStateData> itemStateDataList;

    ItemStateDataList() = default;
    ItemStateDataList(PlaceableObjectCategory category, std::deque<ItemStateData> list)
        : category(category), itemStateDataList(std::move(list)) {}
    bool operator==(const ItemStateDataList&) const = default;

    // Every list in the file carries an active item; one not yet activated is written blank.
    template <typename Field>
    static void ForEachField(Field&& field) {
        field("category", &ItemStateDataList::category);
        field("active_item", &ItemStateDataList::active_item);
        field("itemStateDataList", &ItemStateDataList::itemStateDataList);
    }
};

struct GiftGroup {
    GiftID normal = GiftID::NONE;
    GiftID special = GiftID::NONE;

    GiftGroup() = default;
    GiftGroup(GiftID normal, GiftID special) : normal(normal), special(special) {}
    bool operator==(const GiftGroup&) const = default;

    template <typename Field>
    static void ForEachField(Field&& field) {
        field("normal", &GiftGroup::normal);
        field("special", &GiftGroup::special);
    }
};

// The child: look and the three meter values.
struct CharacterSaveData {
    Character id = Character::orange_boy;
    Gender gender = Gender::boy;
    PlaceableObjectID outfit = PlaceableObjectID::NONE;
    PlaceableObjectID hat = PlaceableObjectID::NONE;
    Hair hair = Hair::default_hair;
    float brain_health = 50.0f;
    float heart_health = 50.0f;
    float moral_health = 50.0f;

    CharacterSaveData GetCopy() const { return *this; }
    bool operator==(const CharacterSaveData&) const = default;

    template <typename Field>
    static void ForEachField(Field&& field) {
        field("id", &CharacterSaveData::id);
        field("gender", &CharacterSaveData::gender);
        field("outfit", &CharacterSaveData::outfit);
        field("hat", &CharacterSaveData::hat);
        field("hair", &CharacterSaveData::hair);
        field("brain_health", &CharacterSaveData::brain_health);
        field("heart_health", &CharacterSaveData::heart_health);
        field("moral_health", &CharacterSaveData::moral_health);
    }
};

struct RoomSaveData {
    int32_t room_id = -1;
    WallPaper wallpaper_type = WallPaper::normal;
    PlaceableObjectID bed_id = PlaceableObjectID::NONE;
    PlaceableObjectID lamp_id = PlaceableObjectID::NONE;

    bool operator==(const RoomSaveData&) const = default;

    template <typename Field>
    static void ForEachField(Field&& field) {
        field("room_id", &RoomSaveData::room_id);
        field("wallpaper_type", &RoomSaveData::wallpaper_type);
        field("bed_id", &RoomSaveData::bed_id);
        field("lamp_id", &RoomSaveData::lamp_id);
    }
};

// All progress and settings of the player. Fields are declared in the order of the saved JSON;
// the callback list and the two scratch fields are not stored.
class SaveData {
  public:
    float version = 1.0f;
    SimpleCallbackList COIN_COUNT_CHANGED;
    std::string save_id;
    std::string hash_of_contents;
    bool privacy_policy_accepted = false;
    bool background_music = true;
    bool all_music = true;
    CharacterSaveData current_character;
    RoomSaveData current_room;
    std::vector<CharacterSaveData> saved_characters;
    std::vector<RoomSaveData> saved_rooms;
    std::vector<GiftGroup> gifts_to_grant;
    std::vector<GiftID> gifts_to_indicate;
    // A deque for the same reason as the item states: lookups hand out references.
    std::deque<ItemStateDataList> placeables_save_data;
    std::vector<GiftID> unlocked_gifts;
    int32_t coin_count = 100;
    int32_t current_level_index = 0;
    bool haptics_enabled = false;
    bool _MAX_ADVERTISING_CONSENT = true;
    bool _MAX_ANALYTICS_CONSENT = true;
    bool ftue_flow_handled = false;
    bool rate_us_yes = false;
    // Returned for every item without a stored state; its id is that of the latest lookup.
    ItemStateData BLANK_ITEM_STATE_DATA;
    int32_t temp_state_index = 0;

    int GetIndexForCategory(PlaceableObjectCategory type) const;
    int GetIndexForItem(int category_index, PlaceableObjectID id) const;

    // The category's active item, or nullptr when the category is not stored or has none yet.
    ItemStateData* GetActivePlaceable(PlaceableObjectCategory category);
    ItemStateData* GetActivePlaceable(int category_index);

    // The stored state itself, or the shared scratch state: read only `purchased` and `hidden`
    // from a result that may be the scratch state.
    ItemStateData& GetPlaceableSaveState(PlaceableObjectCategory cat, PlaceableObjectID id);
    ItemStateData& GetPlaceableSaveState(int category_index, PlaceableObjectID id);

    void SetActivePlaceable(PlaceableObjectCategory category, PlaceableObjectID id);
    void PurchasePlaceable(PlaceableObjectCategory type, PlaceableObjectID id, bool set_active);
    void UnlockGift(GiftID gift);

    int GetCoinCount() const { return coin_count; }
    void SetCoinCount(int count);
    void IncrementCoinCount(int amount);

    template <typename Field>
    static void ForEachField(Field&& field) {
        field("version", &SaveData::version);
        field("save_id", &SaveData::save_id);
        field("hash_of_contents", &SaveData::hash_of_contents);
        field("privacy_policy_accepted", &SaveData::privacy_policy_accepted);
        field("background_music", &SaveData::background_music);
        field("all_music", &SaveData::all_music);
        field("current_character", &SaveData::current_character);
        field("current_room", &SaveData::current_room);
        field("saved_characters", &SaveData::saved_characters);
        field("saved_rooms", &SaveData::saved_rooms);
        field("gifts_to_grant", &SaveData::gifts_to_grant);
        field("gifts_to_indicate", &SaveData::gifts_to_indicate);
        field("placeables_save_data", &SaveData::placeables_save_data);
        field("unlocked_gifts", &SaveData::unlocked_gifts);
        field("coin_count", &SaveData::coin_count);
        field("current_level_index", &SaveData::current_level_index);
        field("haptics_enabled", &SaveData::haptics_enabled);
        field("_MAX_ADVERTISING_CONSENT", &SaveData::_MAX_ADVERTISING_CONSENT);
        field("_MAX_ANALYTICS_CONSENT", &SaveData::_MAX_ANALYTICS_CONSENT);
        field("ftue_flow_handled", &SaveData::ftue_flow_handled);
        field("rate_us_yes", &SaveData::rate_us_yes);
    }

    // The stored fields as the JSON object of the save file, keys in declaration order.
    Json ToJson() const;
    // A record from a parsed save object. Keys missing or of the wrong type keep the values of
    // a new record (the latter with a log line); unknown keys are ignored. An enumeration number
    // this build does not know is kept as read, so it is written back unchanged; code that uses
    // the value treats it as its default. Nullopt, with the reason in `error`, only when `json`
    // is not an object at all.
    // Problems are logged as "<source>: <key path>: <reason>".
    static std::optional<SaveData> FromJson(const Json& json, std::string* error = nullptr,
                                            std::string_view source = "save data");
    // Pretty-printed UTF-8 text of ToJson().
    std::string ToJsonText() const;
};

}  // namespace sprout
