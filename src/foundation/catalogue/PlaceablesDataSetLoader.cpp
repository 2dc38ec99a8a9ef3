/*
 * Turns a catalogue's JSON into a PlaceablesDataSet, or into nothing and one error text. The two
 * cached loaders go through LoadFile and FromText to ReadSet, which reads shelf by shelf and item
 * by item. One Reader goes through the whole descent and remembers that a problem was reported, so
 * the loops stop at the first one; one Seen goes along with it, so duplicates are found across
 * shelves. A catalogue with one wrong item is refused whole.
 */
#include "foundation/catalogue/PlaceablesDataSetLoader.h"

#include <fmt/format.h>

#include <set>

#include "foundation/JsonEnum.h"
#include "platform/engine/Log.h"
#include "platform/services/FileIO.h"
#include "platform/services/Paths.h"
#include "platform/services/StampedCache.h"

namespace sprout {
namespace {

// The catalogue's reader: the first problem is the one worth fixing first, and rejects the file.
class Reader : public JsonReader {
  public:
    // Problems after the first leave `error` alone, so the text kept is the first one's. The
    // callback holds `this`, so a Reader must stay where it was built; the functions here pass it
    // by reference.
    Reader(std::string_view source, std::string* error)
        : JsonReader(std::string(source), JsonFailure::Reject, [this, error](JsonProblem problem) {
              if (error && ErrorCount() == 1) *error = problem.ToString();
          }) {}

    template <GameEnum E>
    std::optional<E> Enum(const Json& obj, const char* key, const std::string& where, bool required = true) {
        // nullopt stands for a bad value and also for an absent optional key; callers tell them
        // apart with Rejected().
        E value{};
        if (!ReadEnum(*this, obj, key, where, value, required)) return std::nullopt;
        return value;
    }
};

// What a catalogue may hold once: a shelf per category, an item once over all its shelves.
struct Seen {
    std::set<PlaceableObjectCategory> categories;
    // Shared by all shelves, because FindDefinition looks an item up by its id alone.
    std::set<PlaceableObjectID> ids;
};

// One item of a shelf; null (reported) when it is wrong.
std::shared_ptr<PlaceableDefinition> ReadItem(const Json& ji, std::string iwhere,
                                              const PlaceableDefinitionListScriptableObject& shelf, Seen& seen,
                                              Reader& r) {
    if (!r.ExpectObject(ji, iwhere)) return nullptr;
    auto def = std::make_shared<PlaceableDefinition>();
    auto id = r.Enum<PlaceableObjectID>(ji, "object_id", iwhere);
    if (!id) return nullptr;
    def->object_id = *id;
    def->object_id_string = ToString(*id);
    iwhere += " (" + def->object_id_string + ")";
    // The shop stores purchases under the shelf's category and the room shows items
    // under the item's own: the two must agree or a bought item never appears.
    auto icat = r.Enum<PlaceableObjectCategory>(ji, "object_category", iwhere, false);
    // An absent category is fine and takes the shelf's; only a wrong one ends the item here.
    if (r.Rejected()) return nullptr;
    def->object_category = icat.value_or(shelf.category);
    if (def->object_category != shelf.category) {
        r.Error(iwhere, fmt::format("\"object_category\" {} differs from the shelf's {}",
                                    ToString(def->object_category), ToString(shelf.category)));
        return nullptr;
    }
    // NONE would otherwise pass as a readable enum name, so it takes a check of its own.
    if (def->object_id == PlaceableObjectID::NONE) {
        r.Error(iwhere, "NONE is not an item");
        return nullptr;
    }
    if (!seen.ids.insert(def->object_id).second) {
        r.Error(iwhere, "this item is listed twice");
        return nullptr;
    }
    // Keys left out keep the defaults of PlaceableDefinition: no sprite, price 0, paid in coins,
    // not locked. A wrong value does not return at once; the reader notes it and the check at the
    // end catches all four.
    r.ReadString(ji, "sprite", iwhere, def->sprite, false);
    if (auto m = r.Enum<PurchaseMethod>(ji, "purchase_method", iwhere, false)) def->purchase_method = *m;
    r.ReadInt(ji, "price", iwhere, def->price, false, 0, 1000000);
    r.ReadInt(ji, "unlockable_after_level", iwhere, def->unlockable_after_level, false, 0, 18);
    return r.Rejected() ? nullptr : def;
}

// One shelf with its items and its default; nullopt (reported) when it is wrong.
std::optional<PlaceableDefinitionListScriptableObject> ReadShelf(const Json& js, std::string where, Seen& seen,
                                                                 Reader& r) {
    if (!r.ExpectObject(js, where)) return std::nullopt;
    PlaceableDefinitionListScriptableObject shelf;
    auto cat = r.Enum<PlaceableObjectCategory>(js, "category", where);
    if (!cat) return std::nullopt;
    shelf.category = *cat;
    where += " (" + ToString(shelf.category) + ")";
    if (!seen.categories.insert(shelf.category).second) {
        r.Error(where, "a second shelf of this category");
        return std::nullopt;
    }
    r.ReadColor(js, "category_color", where, shelf.category_color, false);
    r.ReadString(js, "sprite", where, shelf.sprite, false);
    auto items = js.find("placeables");
    if (items == js.end() || !items->is_array()) {
        r.Error(JsonReader::Key(where, "placeables"), "must be a list of items");
        return std::nullopt;
    }
    for (size_t i = 0; i < items->size() && !r.Rejected(); ++i) {
        auto def = ReadItem((*items)[i], fmt::format("{}.placeables[{}]", where, i), shelf, seen, r);
        if (!def) return std::nullopt;
        shelf.placeables.push_back(std::move(def));
    }
    // Also catches a bad colour or sprite above, which is reported without a return and keeps the
    // loop from running.
    if (r.Rejected()) return std::nullopt;
    // Comes after the items because the default has to be one of them; an absent or null key means
    // a shelf without one.
    auto dflt = js.find("default_placeable");
    if (dflt != js.end() && !dflt->is_null()) {
        auto id = r.Enum<PlaceableObjectID>(js, "default_placeable", where);
        if (!id) return std::nullopt;
        // The default is the very object in the list, not a copy, so run-time state set on one is
        // seen through the other. Ids are unique by now, so at most one matches.
        for (const auto& d : shelf.placeables)
            if (d->object_id == *id) shelf.default_placeable = d;
        if (!shelf.default_placeable) {
            r.Error(where, fmt::format("\"default_placeable\" {} is not one of the shelf's items", ToString(*id)));
            return std::nullopt;
        }
    }
    return shelf;
}

std::optional<PlaceablesDataSet> ReadSet(const Json& json, Reader& r) {
    if (!r.ExpectObject(json, "")) return std::nullopt;
    PlaceablesDataSet set;
    // A wrong category is only noted here; the loop below then does not run and the last check
    // refuses the set.
    if (auto c = r.Enum<PlaceablesDataSetCategory>(json, "category", "")) set.category = *c;
    auto shelves = json.find("placeables_list");
    if (shelves == json.end() || !shelves->is_array() || shelves->empty()) {
        r.Error("placeables_list", "must be a list of at least one shelf");
        return std::nullopt;
    }
    Seen seen;
    for (size_t s = 0; s < shelves->size() && !r.Rejected(); ++s) {
        auto shelf = ReadShelf((*shelves)[s], fmt::format("placeables_list[{}]", s), seen, r);
        if (!shelf) break;
        set.placeables_list.push_back(std::move(*shelf));
    }
    if (r.Rejected()) return std::nullopt;
    return set;
}

}  // namespace

std::optional<PlaceablesDataSet> PlaceablesDataSetLoader::FromJson(const Json& json, std::string_view source,
                                                                   std::string* error) {
    Reader r(source, error);
    return ReadSet(json, r);
}

std::optional<PlaceablesDataSet> PlaceablesDataSetLoader::FromText(std::string_view text, std::string_view source,
                                                                   std::string* error) {
    Reader r(source, error);
    auto json = r.ParseShared(text);  // each scene that shows a shop reads the same file
    if (!json) return std::nullopt;
    return ReadSet(*json, r);
}

std::optional<PlaceablesDataSet> PlaceablesDataSetLoader::LoadFile(const std::string& path, std::string* error) {
    std::string local;
    // Always points at a string, so the problem can be logged even when the caller passes no
    // `error`.
    std::string* err = error ? error : &local;
    std::string why;
    auto text = ReadWholeFile(path, &why);
    std::optional<PlaceablesDataSet> set;
    if (!text)
        *err = path + ": cannot read the file: " + why;
    else
        set = FromText(*text, path, err);
    if (!set) Log::Error(*err);
    return set;
}

std::optional<PlaceablesDataSet> PlaceablesDataSetLoader::LoadDecorations(std::string* error) {
    // The cache outlives the call; `error` is written only when the cache runs the reading
    // function, so a catalogue served from it leaves `error` as it was.
    static StampedCache<PlaceablesDataSet> read;
    const std::string path = Paths::ContentDir() + "/catalogues/decorations.json";
    return read.Get(path, [&] { return LoadFile(path, error); });
}

std::optional<PlaceablesDataSet> PlaceablesDataSetLoader::LoadSkins(std::string* error) {
    static StampedCache<PlaceablesDataSet> read;
    const std::string path = Paths::ContentDir() + "/catalogues/skins.json";
    return read.Get(path, [&] { return LoadFile(path, error); });
}

}  // namespace sprout
