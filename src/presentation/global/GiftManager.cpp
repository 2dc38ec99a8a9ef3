/*
 * Loads the gift table from JSON and answers which gift group belongs to an age. A file is parsed,
 * read into authored records that mirror the JSON, then copied into plain lists that replace
 * boy_gift_lists only if the reader rejected nothing. Ensure finds or makes the manager on the
 * global object, and Awake does the loading.
 */
#include "presentation/global/GiftManager.h"

#include "foundation/JsonEnum.h"
#include "platform/engine/Log.h"
#include "platform/services/JsonRecord.h"
#include "platform/services/Paths.h"
#include "presentation/global/GlobalSystemsManager.h"

namespace sprout {
namespace {

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += (out.empty() ? "" : "\n") + l;
    return out;
}

// The gift table as authored. A group is the save record's gift pair (either may be left out)
// with the age it is for written beside it, which must be its place in the list, so that a
// reordering shows.
struct AuthoredGroup {
    std::optional<int32_t> age;
    GiftGroup gifts;

    template <typename Field>
    static void ForEachField(Field&& field) {
        field("age", &AuthoredGroup::age);
        // The empty name means no key of its own: the gift fields sit in the same JSON object as
        // the age.
        field("", &AuthoredGroup::gifts);
    }
};

struct AuthoredList {
    std::string name;
    std::vector<AuthoredGroup> giftGroups;

    template <typename Field>
    static void ForEachField(Field&& field) {
        field("name", &AuthoredList::name);
        field("giftGroups", &AuthoredList::giftGroups, FieldRule::Required());
    }
};

struct AuthoredTable {
    std::vector<AuthoredList> boy_gift_lists;

    template <typename Field>
    static void ForEachField(Field&& field) {
        field("boy_gift_lists", &AuthoredTable::boy_gift_lists, FieldRule::Required());
        field("names", kRetiredKey, FieldRule::Retired("gift names are the localisation table's \"gift_<ID>\" texts"));
    }
};

}  // namespace

void GiftManager::Awake() {
    // Lists that are already filled are kept, and the content file is not read over them.
    if (!boy_gift_lists.empty()) return;
    std::vector<std::string> problems;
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
    const auto& groups = boy_gift_lists.front().giftGroups;
    // The age is the index: with three groups, ages 0 to 2 get an answer and 3 gets none.
    if (age >= static_cast<int>(groups.size())) return std::nullopt;
    return groups[static_cast<size_t>(age)];
}

bool GiftManager::LoadFromFile(const std::string& path, std::vector<std::string>* problems) {
    std::vector<std::string> local;
    // The reader's callback needs a list to write to even when the caller passes none. A caller's
    // list is appended to, not cleared.
    std::vector<std::string>& out = problems ? *problems : local;
    JsonReader r(path, JsonFailure::Reject, [&out](JsonProblem p) { out.push_back(p.ToString()); });
    auto json = json_record::ParseFile(r, path);
    // A failed parse stops here. Passing the same list on gathers the problems of both stages in
    // one place.
    return json && LoadFromJson(*json, path, &out);
}

bool GiftManager::LoadFromJson(const Json& json, const std::string& source, std::vector<std::string>* problems) {
    std::vector<std::string> local;
    std::vector<std::string>& out = problems ? *problems : local;
    JsonReader r(source, JsonFailure::Reject, [&out](JsonProblem p) { out.push_back(p.ToString()); });
    AuthoredTable table;
    ReadRecord(r, json, "", table);
    std::vector<GiftGroupList> lists;
    for (size_t li = 0; li < table.boy_gift_lists.size(); ++li) {
        AuthoredList& authored = table.boy_gift_lists[li];
        GiftGroupList& list = lists.emplace_back();
        list.name = std::move(authored.name);
        for (size_t gi = 0; gi < authored.giftGroups.size(); ++gi) {
            const AuthoredGroup& group = authored.giftGroups[gi];
            // The age may be left out, but a written one must equal the index: an age of 3 at
            // index 2 is reported. The loop carries on, so one load names every misplaced age.
            if (group.age && *group.age != static_cast<int32_t>(gi))
                r.Error(fmt::format("boy_gift_lists[{}].giftGroups[{}].age", li, gi),
                        fmt::format("must be {}, its place in the list", gi));
            list.giftGroups.push_back(group.gifts);
        }
    }
    // Checked only after the loops, so that reading and ordering problems are reported together.
    // On failure boy_gift_lists keeps what it held before.
    if (r.Rejected()) return false;
    boy_gift_lists = std::move(lists);
    return true;
}

GiftManager* GiftManager::Ensure() {
    GlobalSystemsManager* g = GlobalSystemsManager::globalSystemsManager.get();
    if (!g) return nullptr;
    if (GiftManager* m = g->giftManager.get()) return m;
    // A component already on the object is adopted before a new one is added, and the reference is
    // stored so that later calls return early.
    GiftManager* m = g->gameObject()->GetComponent<GiftManager>();
    if (!m) m = g->gameObject()->AddComponent<GiftManager>();
    g->giftManager = m;
    return m;
}

std::string GiftManager::DisplayName(GiftID gift) {
    // The gift's ID text is both the tail of the key and the default text handed to Translate.
    return GlobalSystemsManager::Translate("gift_" + ToString(gift), ToString(gift));
}

}  // namespace sprout
