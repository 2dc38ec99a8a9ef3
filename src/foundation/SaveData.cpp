// The save record: its fields listed once (ForEachField) for writing and reading its JSON, and
// the record's own changes (coins, purchases, gifts). SaveDataManager moves it to and from disk.
#include "foundation/SaveData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "platform/compat/CharConv.h"
#include "platform/engine/Log.h"
#include "platform/services/JsonRecord.h"

namespace sprout {

// ---- callbacks -------------------------------------------------------------------------

SimpleCallbackList::Id SimpleCallbackList::Add(SimpleCallback callback) {
    // An id is not handed out twice by one list, even after Clear, so a stale id cannot remove a
    // later subscriber.
    const Id id = next_id_++;
    entries_.push_back({id, std::move(callback)});
    return id;
}

bool SimpleCallbackList::Remove(Id id) {
    // Erasing from the vector keeps the others in order, which Invoke relies on to call them in
    // the order they subscribed.
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->id == id) {
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

void SimpleCallbackList::Invoke() const {
    // A snapshot, so a subscriber that (un)subscribes while being called cannot upset the loop.
    const auto snapshot = entries_;
    // Because the loop runs over the copy, a subscriber removed during the round is still called
    // in it, and one added waits for the next Invoke.
    for (const auto& e : snapshot)
        if (e.callback) e.callback();
}

// ---- lookups and changes ----------------------------------------------------------------

int SaveData::GetIndexForCategory(PlaceableObjectCategory type) const {
    // The first match wins, so if a loaded file lists a category twice, the second entry is not
    // reached through this lookup.
    for (size_t i = 0; i < placeables_save_data.size(); ++i)
        if (placeables_save_data[i].category == type) return static_cast<int>(i);
    return -1;
}

int SaveData::GetIndexForItem(int category_index, PlaceableObjectID id) const {
    // Takes the -1 of GetIndexForCategory as it comes, so the two lookups can be chained without a
    // check between them.
    if (category_index < 0 || category_index >= static_cast<int>(placeables_save_data.size())) return -1;
    const auto& list = placeables_save_data[static_cast<size_t>(category_index)].itemStateDataList;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id) return static_cast<int>(i);
    return -1;
}

ItemStateData* SaveData::GetActivePlaceable(PlaceableObjectCategory category) {
    return GetActivePlaceable(GetIndexForCategory(category));
}

ItemStateData* SaveData::GetActivePlaceable(int category_index) {
    if (category_index < 0 || category_index >= static_cast<int>(placeables_save_data.size())) return nullptr;
    // The pointer leads into the record itself, so a write through it is saved. The active item is
    // stored apart from the entry in itemStateDataList, and changing one leaves the other as it
    // was.
    auto& active = placeables_save_data[static_cast<size_t>(category_index)].active_item;
    return active ? &*active : nullptr;
}

ItemStateData& SaveData::GetPlaceableSaveState(PlaceableObjectCategory cat, PlaceableObjectID id) {
    return GetPlaceableSaveState(GetIndexForCategory(cat), id);
}

ItemStateData& SaveData::GetPlaceableSaveState(int category_index, PlaceableObjectID id) {
    // Set before the lookup, so the scratch state takes the new id even when the item is found. A
    // reference to it kept from an earlier call sees its id change.
    BLANK_ITEM_STATE_DATA.id = id;
    if (category_index < 0 || category_index >= static_cast<int>(placeables_save_data.size()))
        return BLANK_ITEM_STATE_DATA;
    // Keeps the position found by the last lookup, or -1. A category index out of range returns
    // earlier and leaves the previous value here.
    temp_state_index = GetIndexForItem(category_index, id);
    if (temp_state_index == -1) return BLANK_ITEM_STATE_DATA;
    return placeables_save_data[static_cast<size_t>(category_index)]
        .itemStateDataList[static_cast<size_t>(temp_state_index)];
}

void SaveData::PurchasePlaceable(PlaceableObjectCategory type, PlaceableObjectID id, bool set_active) {
    const int category_index = GetIndexForCategory(type);
    // Gives -1 both for an unknown category and for an unknown item in a known one, so the branch
    // below tests category_index again to tell them apart.
    const int item_index = GetIndexForItem(category_index, id);
    if (item_index == -1) {
        if (category_index == -1) {
            // The new list has no active item yet. It stays that way when set_active is false, and
            // is then written as a blank one.
            placeables_save_data.emplace_back(type, std::deque<ItemStateData>{ItemStateData(id, true, false)});
        } else {
            placeables_save_data[static_cast<size_t>(category_index)].itemStateDataList.emplace_back(id, true, false);
        }
    } else {
        auto& state = placeables_save_data[static_cast<size_t>(category_index)]
                          .itemStateDataList[static_cast<size_t>(item_index)];
        // Buying an item already stored only sets its flags, so repeated purchases do not add a
        // second entry.
        state.purchased = true;
        state.hidden = false;
    }
    Log::Infof("SaveData: PurchasePlaceable : {} - {}", ToString(type), ToString(id));
    // The category exists by now, so this call takes the activating branch and the two methods do
    // not keep calling each other.
    if (set_active) SetActivePlaceable(type, id);
}

void SaveData::SetActivePlaceable(PlaceableObjectCategory category, PlaceableObjectID id) {
    const int category_index = GetIndexForCategory(category);
    if (category_index == -1) {
        // Stores the category with the item owned, then comes back here to activate it.
        PurchasePlaceable(category, id, true);
    } else {
        placeables_save_data[static_cast<size_t>(category_index)].active_item = ItemStateData(id, true, false);
        // The character's look follows the active item in these two categories; for the others
        // only the list entry changes.
        if (category == PlaceableObjectCategory::CLOTHING) current_character.outfit = id;
        if (category == PlaceableObjectCategory::HAT) current_character.hat = id;
    }
    Log::Infof("SaveData: SetActivePlaceable : {} - {}", ToString(category), ToString(id));
}

void SaveData::UnlockGift(GiftID gift) {
    // Keeps each gift at most once, in the order of unlocking.
    for (GiftID g : unlocked_gifts)
        if (g == gift) return;
    unlocked_gifts.push_back(gift);
}

void SaveData::SetCoinCount(int count) {
    // Stored before the callbacks run, so a subscriber that asks for the count gets the new one.
    // They run even when the value has not changed.
    coin_count = count;
    COIN_COUNT_CHANGED.Invoke();
}

void SaveData::IncrementCoinCount(int amount) {
    // Wrap-free: a sum beyond 32 bits stops at the bound rather than turning negative.
    const int64_t sum = static_cast<int64_t>(coin_count) + amount;
    // 2147483000 plus 1000 is 2147484000 in 64 bits and is stored as 2147483647.
    coin_count = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    COIN_COUNT_CHANGED.Invoke();
}

// ---- JSON --------------------------------------------------------------------------------
//
// The writers and the reader below know kinds of value, not records: each record is walked
// through its ForEachField list.

namespace {

// A type counts as a record when its ForEachField accepts a visitor taking a key and a member
// pointer.
template <typename T>
concept StoredRecord = requires {
    T::ForEachField([](const char*, auto) {});
};

using json_record::IsOptional;

// Only vector and deque count as lists. Another container needs its own specialisation here, or
// the writers and the reader stop at their static_assert.
template <typename T>
struct IsList : std::false_type {};
template <typename T>
struct IsList<std::vector<T>> : std::true_type {};
template <typename T>
struct IsList<std::deque<T>> : std::true_type {};

// Calls `visit(key, value)` for each stored field of `record`, in file order.
template <StoredRecord R, typename Visit>
void EachStored(R& record, Visit&& visit) {
    // A const record yields const fields and a mutable one yields writable fields, so the same
    // walk serves the writers and the reader.
    std::remove_const_t<R>::ForEachField([&](const char* key, auto member) { visit(key, record.*member); });
}

// A float written with its shortest decimal form (33.3, not 33.29999923706055).
Json FloatJson(float value) {
    char buf[32];
    auto res = FloatToChars(buf, buf + sizeof buf, value);
    *res.ptr = '\0';
    return Json(std::strtod(buf, nullptr));
}

template <typename T>
Json ValueJson(const T& value) {
    if constexpr (StoredRecord<T>) {
        Json j = Json::object();
        EachStored(value, [&](const char* key, const auto& v) { j[key] = ValueJson(v); });
        return j;
    } else if constexpr (IsOptional<T>::value) {
        // An absent optional is written as a default record and therefore reads back as present
        // with default values, not as absent.
        return ValueJson(value.value_or(typename T::value_type()));
    } else if constexpr (IsList<T>::value) {
        Json a = Json::array();
        for (const auto& v : value) a.push_back(ValueJson(v));
        return a;
    } else if constexpr (GameEnum<T>) {
        return Json(ToNumber(value));
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatJson(value);
    } else {
        static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, std::string>);
        return Json(value);
    }
}

// The save text is written straight to a string rather than through a JSON tree: the tree
// costs ten times the cipher and the digest together. It gives exactly ToJson().dump(4).
class TextWriter {
  public:
    explicit TextWriter(std::string& out) : out_(out) {}

    template <typename T>
    void Value(const T& value) {
        if constexpr (StoredRecord<T>) {
            Open('{');
            // Keys are the record's own field names: nothing to escape.
            EachStored(value, [&](const char* key, const auto& v) {
                // Puts the comma, if one is due, and the line break with its indent before the
                // key, so no comma has to be taken back after the last field.
                Next();
                out_ += '"';
                out_ += key;
                out_ += "\": ";
                Value(v);
            });
            Close('}');
        } else if constexpr (IsOptional<T>::value) {
            Value(value.value_or(typename T::value_type()));
        } else if constexpr (IsList<T>::value) {
            Open('[');
            for (const auto& v : value) Next(), Value(v);
            Close(']');
        } else if constexpr (GameEnum<T>) {
            fmt::format_to(std::back_inserter(out_), "{}", ToNumber(value));
        } else if constexpr (std::is_same_v<T, float>) {
            // Goes through the same conversion as the tree so that the digits match; formatting
            // the float here could give another form.
            out_ += FloatJson(value).dump();
        } else if constexpr (std::is_same_v<T, bool>) {
            out_ += value ? "true" : "false";
        } else if constexpr (std::is_same_v<T, int32_t>) {
            fmt::format_to(std::back_inserter(out_), "{}", value);
        } else {
            static_assert(std::is_same_v<T, std::string>);
            // dump adds the quotes and the escapes a free text may need.
            out_ += Json(value).dump();
        }
    }

  private:
    void Open(char c) {
        out_ += c;
        // One entry for each open bracket, true until its first element is written.
        first_.push_back(true);
    }
    void Close(char c) {
        const bool empty = first_.back();
        // Removed before the line break so that the closing bracket is indented like the line that
        // opened it. An empty list or record gets no break and stays as [] or {}.
        first_.pop_back();
        if (!empty) Newline();
        out_ += c;
    }
    void Next() {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
        Newline();
    }
    void Newline() {
        out_ += '\n';
        // The number of open brackets is the depth: inside a list that is a field of the root
        // record two are open, which gives 8 spaces.
        out_.append(first_.size() * 4, ' ');
    }

    std::string& out_;
    std::vector<bool> first_;
};

std::string Child(const std::string& path, const char* key) {
    // At the root this gives "current_room", one level down "current_room.bed_id".
    return path.empty() ? std::string(key) : path + "." + key;
}

// What a value of kind T must look like, for the report.
template <typename T>
std::string Expected() {
    if constexpr (StoredRecord<T> || IsOptional<T>::value)
        return "an object";
    else if constexpr (IsList<T>::value)
        return "a list";
    else if constexpr (GameEnum<T>)
        return fmt::format("a {} number", TypeName<T>());
    else if constexpr (std::is_same_v<T, float>)
        return "a number";
    else if constexpr (std::is_same_v<T, bool>)
        return "true or false";
    else if constexpr (std::is_same_v<T, int32_t>)
        return "a whole number";
    else
        return "a text";
}

// Reads `v` (found at `path`) into `out`, which starts as in a new record. A value not of T's
// kind is reported through `r` with `if_wrong` as its consequence, and false is returned: a
// record's field keeps its default, a list's element is left out. An enumeration takes any
// 32-bit number, known to this build or not.
template <typename T>
bool Read(JsonReader& r, const Json& v, const std::string& path, T& out, std::string_view if_wrong) {
    // Speaks only of the kind of `v` itself. A record with a bad field still counts as read, since
    // the nested call has already reported that field.
    bool ok = true;
    if constexpr (StoredRecord<T>) {
        ok = v.is_object();
        if (ok)
            EachStored(out, [&](const char* key, auto& field) {
                auto it = v.find(key);
                if (it == v.end()) return;
                // Reading into a fresh value leaves the field untouched if the read fails.
                std::remove_reference_t<decltype(field)> value{};
                if (Read(r, *it, Child(path, key), value, "keeping the default")) field = std::move(value);
            });
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type value{};
        ok = Read(r, v, path, value, if_wrong);
        if (ok) out = std::move(value);
        // Returns here because the nested Read has already reported a failure; going on would
        // report it twice.
        return ok;
    } else if constexpr (IsList<T>::value) {
        ok = v.is_array();
        // Elements that fail are skipped and the rest close up: [5, "x", 7] read as numbers gives
        // 5 and 7, with the report naming position 1 of the file.
        for (size_t i = 0; ok && i < v.size(); ++i) {
            typename T::value_type element{};
            if (Read(r, v[i], JsonReader::Index(path, i), element, "left out")) out.push_back(std::move(element));
        }
    } else if constexpr (GameEnum<T>) {
        auto n = JsonReader::AsInt(v);
        if ((ok = n.has_value())) out = static_cast<T>(*n);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        auto n = JsonReader::AsInt(v);
        if ((ok = n.has_value())) out = *n;
    } else if constexpr (std::is_same_v<T, float>) {
        auto f = JsonReader::AsFloat(v);
        if ((ok = f.has_value())) out = *f;
    } else if constexpr (std::is_same_v<T, bool>) {
        if ((ok = v.is_boolean())) out = v.get<bool>();
    } else {
        static_assert(std::is_same_v<T, std::string>);
        if ((ok = v.is_string())) out = v.get<std::string>();
    }
    if (!ok) r.WrongKind(path, v, Expected<T>(), if_wrong);
    return ok;
}

}  // namespace

Json SaveData::ToJson() const { return ValueJson(*this); }

std::string SaveData::ToJsonText() const {
    std::string out;
    // Only a starting capacity to save regrowth: 5 categories reserve 1024 + 160 * 5 * 4 = 4224
    // bytes, and longer text still fits by growing.
    out.reserve(1024 + 160 * placeables_save_data.size() * 4);
    TextWriter(out).Value(*this);
    return out;
}

std::optional<SaveData> SaveData::FromJson(const Json& json, std::string* error, std::string_view source) {
    // Tested before Read so that the reason reaches the caller through `error`. After it the root
    // is known to be an object, so the result of Read below needs no check.
    if (!json.is_object()) {
        if (error) *error = fmt::format("the save text is a JSON {}, not an object", json.type_name());
        return std::nullopt;
    }
    SaveData d;
    JsonReader r(std::string(source), JsonFailure::KeepDefault);
    Read(r, json, "", d, {});
    return d;
}

}  // namespace sprout
