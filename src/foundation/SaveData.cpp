#include "foundation/SaveData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/engine/Log.h"

namespace sprout {

// ---- callbacks -------------------------------------------------------------------------

SimpleCallbackList::Id SimpleCallbackList::Add(SimpleCallback callback) {
    const Id id = next_id_++;
    entries_.push_back({id, std::move(callback)});
    return id;
}

bool SimpleCallbackList::Remove(Id id) {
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
    for (const auto& e : snapshot)
        if (e.callback) e.callback();
}

// ---- lookups and changes ----------------------------------------------------------------

int SaveData::GetIndexForCategory(PlaceableObjectCategory type) const {
    for (size_t i = 0; i < placeables_save_data.size(); ++i)
        if (placeables_save_data[i].category == type) return static_cast<int>(i);
    return -1;
}

int SaveData::GetIndexForItem(int category_index, PlaceableObjectID id) const {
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
    auto& active = placeables_save_data[static_cast<size_t>(category_index)].active_item;
    return active ? &*active : nullptr;
}

ItemStateData& SaveData::GetPlaceableSaveState(PlaceableObjectCategory cat, PlaceableObjectID id) {
    return GetPlaceableSaveState(GetIndexForCategory(cat), id);
}

ItemStateData& SaveData::GetPlaceableSaveState(int category_index, PlaceableObjectID id) {
    BLANK_ITEM_STATE_DATA.id = id;
    if (category_index < 0 || category_index >= static_cast<int>(placeables_save_data.size()))
        return BLANK_ITEM_STATE_DATA;
    temp_state_index = GetIndexForItem(category_index, id);
    if (temp_state_index == -1) return BLANK_ITEM_STATE_DATA;
    return placeables_save_data[static_cast<size_t>(category_index)]
        .itemStateDataList[static_cast<size_t>(temp_state_index)];
}

void SaveData::PurchasePlaceable(PlaceableObjectCategory type, PlaceableObjectID id, bool set_active) {
    const int category_index = GetIndexForCategory(type);
    const int item_index = GetIndexForItem(category_index, id);
    if (item_index == -1) {
        if (category_index == -1) {
            placeables_save_data.emplace_back(type, std::deque<ItemStateData>{ItemStateData(id, true, false)});
        } else {
            placeables_save_data[static_cast<size_t>(category_index)].itemStateDataList.emplace_back(id, true, false);
        }
    } else {
        auto& state = placeables_save_data[static_cast<size_t>(category_index)]
                          .itemStateDataList[static_cast<size_t>(item_index)];
        state.purchased = true;
        state.hidden = false;
    }
    Log::Infof("PurchasePlaceable : {} - {}", ToString(type), ToString(id));
    if (set_active) SetActivePlaceable(type, id);
}

void SaveData::SetActivePlaceable(PlaceableObjectCategory category, PlaceableObjectID id) {
    const int category_index = GetIndexForCategory(category);
    if (category_index == -1) {
        // Stores the category with the item owned, then comes back here to activate it.
        PurchasePlaceable(category, id, true);
    } else {
        placeables_save_data[static_cast<size_t>(category_index)].active_item = ItemStateData(id, true, false);
        if (category == PlaceableObjectCategory::CLOTHING) current_character.outfit = id;
        if (category == PlaceableObjectCategory::HAT) current_character.hat = id;
    }
    Log::Infof("SetActivePlaceable : {} - {}", ToString(category), ToString(id));
}

void SaveData::UnlockGift(GiftID gift) {
    for (GiftID g : unlocked_gifts)
        if (g == gift) return;
    unlocked_gifts.push_back(gift);
}

void SaveData::SetCoinCount(int count) {
    coin_count = count;
    COIN_COUNT_CHANGED.Invoke();
}

void SaveData::IncrementCoinCount(int amount) {
    // Wrap-free: a sum beyond 32 bits stops at the bound rather than turning negative.
    const int64_t sum = static_cast<int64_t>(coin_count) + amount;
    coin_count = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    COIN_COUNT_CHANGED.Invoke();
}

// ---- JSON --------------------------------------------------------------------------------

namespace {

// A float written with its shortest decimal form (33.3, not 33.29999923706055).
Json FloatJson(float value) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    *res.ptr = '\0';
    return Json(std::strtod(buf, nullptr));
}

template <GameEnum E>
Json EnumJson(E value) {
    return Json(ToNumber(value));
}

Json ToJsonOf(const ItemStateData& s) {
    Json j = Json::object();
    j["id"] = EnumJson(s.id);
    j["purchased"] = s.purchased;
    j["hidden"] = s.hidden;
    return j;
}

Json ToJsonOf(const CharacterSaveData& c) {
    Json j = Json::object();
    j["id"] = EnumJson(c.id);
    j["gender"] = EnumJson(c.gender);
    j["outfit"] = EnumJson(c.outfit);
    j["hat"] = EnumJson(c.hat);
    j["hair"] = EnumJson(c.hair);
    j["brain_health"] = FloatJson(c.brain_health);
    j["heart_health"] = FloatJson(c.heart_health);
    j["moral_health"] = FloatJson(c.moral_health);
    return j;
}

Json ToJsonOf(const RoomSaveData& r) {
    Json j = Json::object();
    j["room_id"] = r.room_id;
    j["wallpaper_type"] = EnumJson(r.wallpaper_type);
    j["bed_id"] = EnumJson(r.bed_id);
    j["lamp_id"] = EnumJson(r.lamp_id);
    return j;
}

Json ToJsonOf(const GiftGroup& g) {
    Json j = Json::object();
    j["normal"] = EnumJson(g.normal);
    j["special"] = EnumJson(g.special);
    return j;
}

Json ToJsonOf(const ItemStateDataList& l) {
    Json j = Json::object();
    j["category"] = EnumJson(l.category);
    // Every list in the file carries an active item; one not yet activated is written blank.
    j["active_item"] = ToJsonOf(l.active_item.value_or(ItemStateData()));
    Json items = Json::array();
    for (const auto& s : l.itemStateDataList) items.push_back(ToJsonOf(s));
    j["itemStateDataList"] = std::move(items);
    return j;
}

Json ToJsonOf(GiftID g) { return EnumJson(g); }

template <typename Seq>
Json ArrayJson(const Seq& seq) {
    Json a = Json::array();
    for (const auto& v : seq) a.push_back(ToJsonOf(v));
    return a;
}

// Reads one object's keys into a record. A key of the wrong type (or out of range for its
// field) keeps the field's default and says so in the log, naming the key's path.
class Reader {
  public:
    Reader(const Json& object, std::string path) : object_(object), path_(std::move(path)) {}

    void Bool(const char* key, bool& out) const {
        const Json* v = Find(key);
        if (!v) return;
        if (v->is_boolean())
            out = v->get<bool>();
        else
            Complain(key, *v, "true or false");
    }

    void String(const char* key, std::string& out) const {
        const Json* v = Find(key);
        if (!v) return;
        if (v->is_string())
            out = v->get<std::string>();
        else
            Complain(key, *v, "a string");
    }

    void Int(const char* key, int32_t& out) const {
        const Json* v = Find(key);
        if (!v) return;
        if (auto n = AsInt32(*v))
            out = *n;
        else
            Complain(key, *v, "a 32-bit integer");
    }

    void Float(const char* key, float& out) const {
        const Json* v = Find(key);
        if (!v) return;
        if (auto f = AsFloat(*v))
            out = *f;
        else
            Complain(key, *v, "a number");
    }

    template <GameEnum E>
    void Enum(const char* key, E& out) const {
        const Json* v = Find(key);
        if (!v) return;
        if (auto e = AsEnum<E>(*v))
            out = *e;
        else
            Complain(key, *v, fmt::format("a {} number", TypeName<E>()));
    }

    // An object-valued key read by `read`, which gets a Reader on it.
    template <typename T, typename F>
    void Object(const char* key, T& out, F read) const {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_object()) {
            Complain(key, *v, "an object");
            return;
        }
        T value{};
        read(Reader(*v, Child(key)), value);
        out = std::move(value);
    }

    // An array-valued key; `read(element, element_path)` gives nullopt for an element it cannot
    // use, which is left out with a log line while the rest of the list is kept.
    template <typename Seq, typename F>
    void Array(const char* key, Seq& out, F read) const {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_array()) {
            Complain(key, *v, "an array");
            return;
        }
        Seq values;
        for (size_t i = 0; i < v->size(); ++i) {
            const std::string where = fmt::format("{}[{}]", Child(key), i);
            if (auto e = read((*v)[i], where))
                values.push_back(std::move(*e));
            else
                Log::Errorf("save data: {} is {}; left out", where, Describe((*v)[i]));
        }
        out = std::move(values);
    }

    std::string Child(const char* key) const { return path_.empty() ? std::string(key) : path_ + "." + key; }

    static std::optional<int32_t> AsInt32(const Json& v) {
        if (v.is_number_integer() || v.is_number_unsigned()) {
            if (v.is_number_unsigned()) {
                auto u = v.get<uint64_t>();
                if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
                return static_cast<int32_t>(u);
            }
            auto i = v.get<int64_t>();
            if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return std::nullopt;
            return static_cast<int32_t>(i);
        }
        if (v.is_number_float()) {
            // 3.0 is still three; 2.5 or 1e20 is not an int32.
            double d = v.get<double>();
            if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int32_t>::min() &&
                d <= std::numeric_limits<int32_t>::max())
                return static_cast<int32_t>(d);
        }
        return std::nullopt;
    }

    static std::optional<float> AsFloat(const Json& v) {
        if (!v.is_number()) return std::nullopt;
        double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
        return static_cast<float>(d);
    }

    template <GameEnum E>
    static std::optional<E> AsEnum(const Json& v) {
        auto n = AsInt32(v);
        if (!n) return std::nullopt;
        return FromNumber<E>(*n);
    }

    static std::string Describe(const Json& v) {
        std::string text = v.dump();
        if (text.size() > 40) text = text.substr(0, 37) + "...";
        return fmt::format("{} {}", v.type_name(), text);
    }

  private:
    const Json* Find(const char* key) const {
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    void Complain(const char* key, const Json& v, std::string_view expected) const {
        Log::Errorf("save data: {} is {}, expected {}; keeping the default", Child(key), Describe(v), expected);
    }

    const Json& object_;
    std::string path_;
};

void ReadItemState(const Reader& r, ItemStateData& s) {
    r.Enum("id", s.id);
    r.Bool("purchased", s.purchased);
    r.Bool("hidden", s.hidden);
}

void ReadCharacter(const Reader& r, CharacterSaveData& c) {
    r.Enum("id", c.id);
    r.Enum("gender", c.gender);
    r.Enum("outfit", c.outfit);
    r.Enum("hat", c.hat);
    r.Enum("hair", c.hair);
    r.Float("brain_health", c.brain_health);
    r.Float("heart_health", c.heart_health);
    r.Float("moral_health", c.moral_health);
}

void ReadRoom(const Reader& r, RoomSaveData& room) {
    r.Int("room_id", room.room_id);
    r.Enum("wallpaper_type", room.wallpaper_type);
    r.Enum("bed_id", room.bed_id);
    r.Enum("lamp_id", room.lamp_id);
}

void ReadGiftGroup(const Reader& r, GiftGroup& g) {
    r.Enum("normal", g.normal);
    r.Enum("special", g.special);
}

// Array elements that are objects: read with `read`; anything else is left out.
template <typename T, typename F>
auto ObjectElement(F read) {
    return [read](const Json& e, const std::string& where) -> std::optional<T> {
        if (!e.is_object()) return std::nullopt;
        T value{};
        read(Reader(e, where), value);
        return value;
    };
}

void ReadItemList(const Reader& r, ItemStateDataList& l) {
    r.Enum("category", l.category);
    r.Object("active_item", l.active_item, [](const Reader& ar, std::optional<ItemStateData>& out) {
        ItemStateData s;
        ReadItemState(ar, s);
        out = s;
    });
    r.Array("itemStateDataList", l.itemStateDataList, ObjectElement<ItemStateData>(ReadItemState));
}

std::optional<GiftID> GiftElement(const Json& e, const std::string&) { return Reader::AsEnum<GiftID>(e); }

}  // namespace

Json SaveData::ToJson() const {
    Json j = Json::object();
    j["version"] = FloatJson(version);
    j["save_id"] = save_id;
    j["hash_of_contents"] = hash_of_contents;
    j["privacy_policy_accepted"] = privacy_policy_accepted;
    j["background_music"] = background_music;
    j["all_music"] = all_music;
    j["current_character"] = ToJsonOf(current_character);
    j["current_room"] = ToJsonOf(current_room);
    j["saved_characters"] = ArrayJson(saved_characters);
    j["saved_rooms"] = ArrayJson(saved_rooms);
    j["gifts_to_grant"] = ArrayJson(gifts_to_grant);
    j["gifts_to_indicate"] = ArrayJson(gifts_to_indicate);
    j["placeables_save_data"] = ArrayJson(placeables_save_data);
    j["unlocked_gifts"] = ArrayJson(unlocked_gifts);
    j["coin_count"] = coin_count;
    j["current_level_index"] = current_level_index;
    j["haptics_enabled"] = haptics_enabled;
    j["_MAX_ADVERTISING_CONSENT"] = _MAX_ADVERTISING_CONSENT;
    j["_MAX_ANALYTICS_CONSENT"] = _MAX_ANALYTICS_CONSENT;
    j["ftue_flow_handled"] = ftue_flow_handled;
    j["rate_us_yes"] = rate_us_yes;
    return j;
}

// The save text is written straight to a string rather than through a JSON tree: the tree
// costs ten times the cipher and the digest together. It gives exactly ToJson().dump(4).
namespace {

class TextWriter {
  public:
    explicit TextWriter(std::string& out) : out_(out) {}

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // Keys are the record's own field names: nothing to escape.
    void Key(std::string_view key) {
        Next();
        out_ += '"';
        out_ += key;
        out_ += "\": ";
    }
    void Element() { Next(); }

    void Bool(bool v) { out_ += v ? "true" : "false"; }
    void Int(int64_t v) { fmt::format_to(std::back_inserter(out_), "{}", v); }
    template <GameEnum E>
    void Enum(E v) {
        Int(ToNumber(v));
    }
    void Float(float v) { out_ += FloatJson(v).dump(); }
    void String(const std::string& v) { out_ += Json(v).dump(); }

  private:
    void Open(char c) {
        out_ += c;
        first_.push_back(true);
    }
    void Close(char c) {
        const bool empty = first_.back();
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
        out_.append(first_.size() * 4, ' ');
    }

    std::string& out_;
    std::vector<bool> first_;
};

void Write(TextWriter& w, const ItemStateData& s) {
    w.BeginObject();
    w.Key("id"), w.Enum(s.id);
    w.Key("purchased"), w.Bool(s.purchased);
    w.Key("hidden"), w.Bool(s.hidden);
    w.EndObject();
}

void Write(TextWriter& w, const CharacterSaveData& c) {
    w.BeginObject();
    w.Key("id"), w.Enum(c.id);
    w.Key("gender"), w.Enum(c.gender);
    w.Key("outfit"), w.Enum(c.outfit);
    w.Key("hat"), w.Enum(c.hat);
    w.Key("hair"), w.Enum(c.hair);
    w.Key("brain_health"), w.Float(c.brain_health);
    w.Key("heart_health"), w.Float(c.heart_health);
    w.Key("moral_health"), w.Float(c.moral_health);
    w.EndObject();
}

void Write(TextWriter& w, const RoomSaveData& r) {
    w.BeginObject();
    w.Key("room_id"), w.Int(r.room_id);
    w.Key("wallpaper_type"), w.Enum(r.wallpaper_type);
    w.Key("bed_id"), w.Enum(r.bed_id);
    w.Key("lamp_id"), w.Enum(r.lamp_id);
    w.EndObject();
}

void Write(TextWriter& w, const GiftGroup& g) {
    w.BeginObject();
    w.Key("normal"), w.Enum(g.normal);
    w.Key("special"), w.Enum(g.special);
    w.EndObject();
}

void Write(TextWriter& w, GiftID g) { w.Enum(g); }

template <typename Seq>
void WriteArray(TextWriter& w, const Seq& seq);

void Write(TextWriter& w, const ItemStateDataList& l) {
    w.BeginObject();
    w.Key("category"), w.Enum(l.category);
    w.Key("active_item"), Write(w, l.active_item.value_or(ItemStateData()));
    w.Key("itemStateDataList"), WriteArray(w, l.itemStateDataList);
    w.EndObject();
}

template <typename Seq>
void WriteArray(TextWriter& w, const Seq& seq) {
    w.BeginArray();
    for (const auto& v : seq) w.Element(), Write(w, v);
    w.EndArray();
}

}  // namespace

std::string SaveData::ToJsonText() const {
    std::string out;
    out.reserve(1024 + 160 * placeables_save_data.size() * 4);
    TextWriter w(out);
    w.BeginObject();
    w.Key("version"), w.Float(version);
    w.Key("save_id"), w.String(save_id);
    w.Key("hash_of_contents"), w.String(hash_of_contents);
    w.Key("privacy_policy_accepted"), w.Bool(privacy_policy_accepted);
    w.Key("background_music"), w.Bool(background_music);
    w.Key("all_music"), w.Bool(all_music);
    w.Key("current_character"), Write(w, current_character);
    w.Key("current_room"), Write(w, current_room);
    w.Key("saved_characters"), WriteArray(w, saved_characters);
    w.Key("saved_rooms"), WriteArray(w, saved_rooms);
    w.Key("gifts_to_grant"), WriteArray(w, gifts_to_grant);
    w.Key("gifts_to_indicate"), WriteArray(w, gifts_to_indicate);
    w.Key("placeables_save_data"), WriteArray(w, placeables_save_data);
    w.Key("unlocked_gifts"), WriteArray(w, unlocked_gifts);
    w.Key("coin_count"), w.Int(coin_count);
    w.Key("current_level_index"), w.Int(current_level_index);
    w.Key("haptics_enabled"), w.Bool(haptics_enabled);
    w.Key("_MAX_ADVERTISING_CONSENT"), w.Bool(_MAX_ADVERTISING_CONSENT);
    w.Key("_MAX_ANALYTICS_CONSENT"), w.Bool(_MAX_ANALYTICS_CONSENT);
    w.Key("ftue_flow_handled"), w.Bool(ftue_flow_handled);
    w.Key("rate_us_yes"), w.Bool(rate_us_yes);
    w.EndObject();
    return out;
}

std::optional<SaveData> SaveData::FromJson(const Json& json, std::string* error) {
    if (!json.is_object()) {
        if (error) *error = fmt::format("the save text is a JSON {}, not an object", json.type_name());
        return std::nullopt;
    }
    SaveData d;
    const Reader r(json, "");
    r.Float("version", d.version);
    r.String("save_id", d.save_id);
    r.String("hash_of_contents", d.hash_of_contents);
    r.Bool("privacy_policy_accepted", d.privacy_policy_accepted);
    r.Bool("background_music", d.background_music);
    r.Bool("all_music", d.all_music);
    r.Object("current_character", d.current_character, ReadCharacter);
    r.Object("current_room", d.current_room, ReadRoom);
    r.Array("saved_characters", d.saved_characters, ObjectElement<CharacterSaveData>(ReadCharacter));
    r.Array("saved_rooms", d.saved_rooms, ObjectElement<RoomSaveData>(ReadRoom));
    r.Array("gifts_to_grant", d.gifts_to_grant, ObjectElement<GiftGroup>(ReadGiftGroup));
    r.Array("gifts_to_indicate", d.gifts_to_indicate, GiftElement);
    r.Array("placeables_save_data", d.placeables_save_data, ObjectElement<ItemStateDataList>(ReadItemList));
    r.Array("unlocked_gifts", d.unlocked_gifts, GiftElement);
    r.Int("coin_count", d.coin_count);
    r.Int("current_level_index", d.current_level_index);
    r.Bool("haptics_enabled", d.haptics_enabled);
    r.Bool("_MAX_ADVERTISING_CONSENT", d._MAX_ADVERTISING_CONSENT);
    r.Bool("_MAX_ANALYTICS_CONSENT", d._MAX_ANALYTICS_CONSENT);
    r.Bool("ftue_flow_handled", d.ftue_flow_handled);
    r.Bool("rate_us_yes", d.rate_us_yes);
    return d;
}

}  // namespace sprout
