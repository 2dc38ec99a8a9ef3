/*
 * Loads the gift table from JSON, checks it and looks up the gifts for an age. Loading runs from
 * file to text to JSON to a local list, with faults gathered as messages on the way; the local
 * list replaces boy_gift_lists only if the whole table passed. Ensure finds or creates the shared
 * instance on the global object, and Awake fills it from the content folder.
 */
#include "presentation/global/GiftManager.h"

#include "platform/engine/Log.h"
#include "platform/services/FileIO.h"
#include "platform/services/Paths.h"
#include "presentation/global/GlobalSystemsManager.h"

namespace sprout {
namespace {

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += (out.empty() ? "" : "\n") + l;
    return out;
}

// Reads one optional gift name. On a fault it adds a message and leaves out as it was;
// LoadFromJson ignores the result and counts messages instead.
bool ReadGift(const Json& entry, const char* key, GiftID& out, const std::string& where,
              std::vector<std::string>& problems) {
    if (!entry.contains(key)) {
        out = GiftID::NONE;  // a group may leave either gift out
        return true;
    }
    const Json& v = entry[key];
    if (!v.is_string()) {
        problems.push_back(where + ": \"" + key + "\" must be a gift name");
        return false;
    }
    auto id = TryParse<GiftID>(v.get<std::string>());
    if (!id) {
        problems.push_back(where + ": \"" + key + "\" names no gift: \"" + v.get<std::string>() + "\"");
        return false;
    }
    out = *id;
    return true;
}

}  // namespace

void GiftManager::Awake() {
    // Lists that are already filled are kept, not read again.
    if (!boy_gift_lists.empty()) return;
    std::vector<std::string> problems;
    // A failed load leaves the list empty, so GetGiftGroup then answers none for everyone.
    if (!LoadFromFile(Paths::ContentDir() + "/" + kContentFile, &problems))
        Log::Errorf("GiftManager: the gift table has problems; no birthday gifts this run:\n{}", Join(problems));
}

std::optional<GiftGroup> GiftManager::GetGiftGroup(Gender gender, int age) const {
    // The first list's length bounds the ages (see docs/level-end-and-gifts.md).
    if (boy_gift_lists.empty() || age < 0) return std::nullopt;
    if (gender != Gender::boy) {
        Log::Info("GiftManager: GetGiftGroup NULL");
        return std::nullopt;
    }
    // Only the first list is consulted. With 19 groups, ages 0 to 18 get an answer and 19 gets
    // none.
    const auto& groups = boy_gift_lists.front().giftGroups;
    if (age >= static_cast<int>(groups.size())) return std::nullopt;
    return groups[static_cast<size_t>(age)];
}

bool GiftManager::LoadFromFile(const std::string& path, std::vector<std::string>* problems) {
    std::vector<std::string> local;
    // Messages go to a throwaway list when the caller passes none, because the steps below still
    // need somewhere to write.
    std::vector<std::string>& out = problems ? *problems : local;
    std::string why;
    auto text = ReadWholeFile(path, &why);
    if (!text) {
        out.push_back(path + ": cannot be read: " + why);
        return false;
    }
    JsonSyntaxError parse_error;
    auto json = ParseJsonShared(*text, path, &parse_error);
    if (!json) {
        const std::string where = parse_error.position ? fmt::format("line {}, column {}: ", parse_error.position->line,
                                                                     parse_error.position->column)
                                                       : "";
        out.push_back(fmt::format("{}: {}not valid JSON: {}", path, where, parse_error.reason));
        return false;
    }
    return LoadFromJson(*json, path, &out);
}

bool GiftManager::LoadFromJson(const Json& json, const std::string& source, std::vector<std::string>* problems) {
    std::vector<std::string> local;
    std::vector<std::string>& out = problems ? *problems : local;
    // The caller's list may already hold messages, so success means no new ones rather than an
    // empty list.
    const size_t before = out.size();
    std::vector<GiftGroupList> lists;
    if (!json.is_object() || !json.contains("boy_gift_lists") || !json["boy_gift_lists"].is_array()) {
        out.push_back(source + ": needs an array \"boy_gift_lists\"");
        return false;
    }
    const Json& jl = json["boy_gift_lists"];
    for (size_t li = 0; li < jl.size(); ++li) {
        const std::string where_list = source + ": boy_gift_lists[" + std::to_string(li) + "]";
        const Json& l = jl[li];
        if (!l.is_object() || !l.contains("giftGroups") || !l["giftGroups"].is_array()) {
            out.push_back(where_list + ": needs an array \"giftGroups\"");
            // Carry on after a bad list so that one load reports the faults of the others too.
            continue;
        }
        GiftGroupList list;
        list.name = l.value("name", "");
        const Json& groups = l["giftGroups"];
        for (size_t gi = 0; gi < groups.size(); ++gi) {
            const std::string where = where_list + ".giftGroups[" + std::to_string(gi) + "]";
            const Json& g = groups[gi];
            if (!g.is_object()) {
                out.push_back(where + ": must be an object");
                // Skipping shifts later groups down a place, but that list is not kept: the
                // message just added makes the whole load fail.
                continue;
            }
            // Entry i is age i; an "age" written beside it must agree, so a reordering shows.
            if (g.contains("age") &&
                (!g["age"].is_number_integer() || g["age"].get<int64_t>() != static_cast<int64_t>(gi)))
                out.push_back(where + ": \"age\" must be " + std::to_string(gi) + ", its place in the list");
            GiftGroup group;
            ReadGift(g, "normal", group.normal, where, out);
            ReadGift(g, "special", group.special, where, out);
            list.giftGroups.push_back(group);
        }
        lists.push_back(std::move(list));
    }
    // The names are texts like any other: "gift_<ID>" in the localisation table, in every language.
    if (json.contains("names"))
        out.push_back(source + ": \"names\" is not read: gift names are the localisation table's \"gift_<ID>\" texts");
    // A failed reload keeps the table that was there before.
    if (out.size() != before) return false;
    boy_gift_lists = std::move(lists);
    return true;
}

GiftManager* GiftManager::Ensure() {
    GlobalSystemsManager* g = GlobalSystemsManager::globalSystemsManager.get();
    if (!g) return nullptr;
    // The wired reference comes first, then a component already on the object, and only then a new
    // one; the result is stored so later calls stop here.
    if (GiftManager* m = g->giftManager.get()) return m;
    GiftManager* m = g->gameObject()->GetComponent<GiftManager>();
    if (!m) m = g->gameObject()->AddComponent<GiftManager>();
    g->giftManager = m;
    return m;
}

std::string GiftManager::DisplayName(GiftID gift) {
    // The gift's own identifier is the fallback text.
    return GlobalSystemsManager::Translate("gift_" + ToString(gift), ToString(gift));
}

}  // namespace sprout
