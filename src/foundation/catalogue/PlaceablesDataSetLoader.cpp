#include "foundation/catalogue/PlaceablesDataSetLoader.h"

#include <fmt/format.h>

#include <set>

#include "platform/engine/Log.h"
#include "platform/services/FileIO.h"
#include "platform/services/Paths.h"

namespace sprout {
namespace {

struct Reader {
    std::string_view source;
    std::string* error;
    bool failed = false;

    void Fail(const std::string& where, const std::string& reason) {
        if (failed) return;  // the first problem is the one worth fixing first
        failed = true;
        if (error) *error = fmt::format("{}: {}: {}", source, where, reason);
    }

    // An enumeration member by name ("BED_CRIB") or by number (1).
    template <GameEnum E>
    std::optional<E> Enum(const Json& obj, const char* key, const std::string& where, bool required = true) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Fail(where, fmt::format("missing \"{}\"", key));
            return std::nullopt;
        }
        std::optional<E> v;
        if (it->is_string())
            v = TryParse<E>(it->get<std::string>());
        else if (it->is_number_integer())
            v = FromNumber<E>(it->get<int64_t>());
        if (!v) Fail(where, fmt::format("\"{}\": unknown {} value {}", key, TypeName<E>(), it->dump()));
        return v;
    }
    std::optional<int32_t> Int(const Json& obj, const char* key, const std::string& where, int32_t fallback,
                               int32_t min, int32_t max) {
        auto it = obj.find(key);
        if (it == obj.end()) return fallback;
        if (!it->is_number_integer()) {
            Fail(where, fmt::format("\"{}\" must be a whole number", key));
            return std::nullopt;
        }
        int64_t v = it->get<int64_t>();
        if (v < min || v > max) {
            Fail(where, fmt::format("\"{}\" is {}, expected {} to {}", key, v, min, max));
            return std::nullopt;
        }
        return static_cast<int32_t>(v);
    }
    std::string Text(const Json& obj, const char* key, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return {};
        if (!it->is_string()) {
            Fail(where, fmt::format("\"{}\" must be a text", key));
            return {};
        }
        return it->get<std::string>();
    }
    glm::vec4 Color(const Json& obj, const char* key, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return glm::vec4(1.f);
        if (!it->is_array() || (it->size() != 3 && it->size() != 4)) {
            Fail(where, fmt::format("\"{}\" must be [r, g, b] or [r, g, b, a] with values 0 to 1", key));
            return glm::vec4(1.f);
        }
        glm::vec4 c(1.f);
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& v = (*it)[i];
            if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > 1.0) {
                Fail(where, fmt::format("\"{}\" must be [r, g, b] or [r, g, b, a] with values 0 to 1", key));
                return glm::vec4(1.f);
            }
            c[static_cast<int>(i)] = v.get<float>();
        }
        return c;
    }
};

}  // namespace

std::optional<PlaceablesDataSet> PlaceablesDataSetLoader::FromJson(const Json& json, std::string_view source,
                                                                   std::string* error) {
    Reader r{source, error};
    if (!json.is_object()) {
        r.Fail("top level", "expected an object");
        return std::nullopt;
    }
    PlaceablesDataSet set;
    if (auto c = r.Enum<PlaceablesDataSetCategory>(json, "category", "top level")) set.category = *c;
    auto shelves = json.find("placeables_list");
    if (shelves == json.end() || !shelves->is_array() || shelves->empty()) {
        r.Fail("top level", "\"placeables_list\" must be a list of at least one shelf");
        return std::nullopt;
    }
    std::set<PlaceableObjectCategory> seen_categories;
    std::set<PlaceableObjectID> seen_ids;
    for (size_t s = 0; s < shelves->size() && !r.failed; ++s) {
        const Json& js = (*shelves)[s];
        std::string where = fmt::format("placeables_list[{}]", s);
        if (!js.is_object()) {
            r.Fail(where, "expected an object");
            break;
        }
        PlaceableDefinitionListScriptableObject shelf;
        auto cat = r.Enum<PlaceableObjectCategory>(js, "category", where);
        if (!cat) break;
        shelf.category = *cat;
        where += " (" + ToString(shelf.category) + ")";
        if (!seen_categories.insert(shelf.category).second) {
            r.Fail(where, "a second shelf of this category");
            break;
        }
        shelf.category_color = r.Color(js, "category_color", where);
        shelf.sprite = r.Text(js, "sprite", where);
        auto items = js.find("placeables");
        if (items == js.end() || !items->is_array()) {
            r.Fail(where, "\"placeables\" must be a list of items");
            break;
        }
        for (size_t i = 0; i < items->size() && !r.failed; ++i) {
            const Json& ji = (*items)[i];
            std::string iwhere = fmt::format("{}.placeables[{}]", where, i);
            if (!ji.is_object()) {
                r.Fail(iwhere, "expected an object");
                break;
            }
            auto def = std::make_shared<PlaceableDefinition>();
            auto id = r.Enum<PlaceableObjectID>(ji, "object_id", iwhere);
            if (!id) break;
            def->object_id = *id;
            def->object_id_string = ToString(*id);
            iwhere += " (" + def->object_id_string + ")";
            // The shop stores purchases under the shelf's category and the room shows items
            // under the item's own: the two must agree or a bought item never appears.
            auto icat = r.Enum<PlaceableObjectCategory>(ji, "object_category", iwhere, false);
            if (r.failed) break;
            def->object_category = icat.value_or(shelf.category);
            if (def->object_category != shelf.category) {
                r.Fail(iwhere, fmt::format("\"object_category\" {} differs from the shelf's {}",
                                           ToString(def->object_category), ToString(shelf.category)));
                break;
            }
            if (def->object_id == PlaceableObjectID::NONE) {
                r.Fail(iwhere, "NONE is not an item");
                break;
            }
            if (!seen_ids.insert(def->object_id).second) {
                r.Fail(iwhere, "this item is listed twice");
                break;
            }
            def->sprite = r.Text(ji, "sprite", iwhere);
            if (auto m = r.Enum<PurchaseMethod>(ji, "purchase_method", iwhere, false)) def->purchase_method = *m;
            if (auto p = r.Int(ji, "price", iwhere, 0, 0, 1000000)) def->price = *p;
            if (auto a = r.Int(ji, "unlockable_after_level", iwhere, 0, 0, 18)) def->unlockable_after_level = *a;
            if (!r.failed) shelf.placeables.push_back(std::move(def));
        }
        if (r.failed) break;
        auto dflt = js.find("default_placeable");
        if (dflt != js.end() && !dflt->is_null()) {
            auto id = r.Enum<PlaceableObjectID>(js, "default_placeable", where);
            if (!id) break;
            for (const auto& d : shelf.placeables)
                if (d->object_id == *id) shelf.default_placeable = d;
            if (!shelf.default_placeable) {
                r.Fail(where, fmt::format("\"default_placeable\" {} is not one of the shelf's items", ToString(*id)));
                break;
            }
        }
        set.placeables_list.push_back(std::move(shelf));
    }
    if (r.failed) return std::nullopt;
    return set;
}

std::optional<PlaceablesDataSet> PlaceablesDataSetLoader::FromText(std::string_view text, std::string_view source,
                                                                   std::string* error) {
    auto json = ParseJsonShared(text, source);
    if (!json) {
        if (error) *error = fmt::format("{}: not valid JSON", source);
        return std::nullopt;
    }
    return FromJson(*json, source, error);
}

std::optional<PlaceablesDataSet> PlaceablesDataSetLoader::LoadFile(const std::string& path, std::string* error) {
    std::string local;
    std::string* err = error ? error : &local;
    auto text = ReadWholeFile(path);
    std::optional<PlaceablesDataSet> set;
    if (!text)
        *err = path + ": cannot read the file";
    else
        set = FromText(*text, path, err);
    if (!set) Log::Error(*err);
    return set;
}

std::optional<PlaceablesDataSet> PlaceablesDataSetLoader::LoadDecorations(std::string* error) {
    return LoadFile(Paths::ContentDir() + "/catalogues/decorations.json", error);
}

std::optional<PlaceablesDataSet> PlaceablesDataSetLoader::LoadSkins(std::string* error) {
    return LoadFile(Paths::ContentDir() + "/catalogues/skins.json", error);
}

}  // namespace sprout
