#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/SaveData.h"
#include "platform/engine/Component.h"
#include "platform/services/Json.h"

namespace sprout {

// The gift groups of one kind of child: entry i is the group of age i.
struct GiftGroupList {
    std::string name;
    std::vector<GiftGroup> giftGroups;
};

// The birthday gift catalogue, by age, from content/gifts/gifts.json. One instance lives on
// the global object (GlobalSystemsManager.giftManager).
class GiftManager : public Behaviour<GiftManager> {
  public:
    static constexpr const char* kContentFile = "gifts/gifts.json";

    std::vector<GiftGroupList> boy_gift_lists;

    // The group of a child of `age`, or none. Only boys' lists are authored.
    std::optional<GiftGroup> GetGiftGroup(Gender gender, int age) const;

    // Reads the catalogue file; false with every problem (file, entry, reason) in `problems`.
    bool LoadFromFile(const std::string& path, std::vector<std::string>* problems = nullptr);
    bool LoadFromJson(const Json& json, const std::string& source, std::vector<std::string>* problems = nullptr);

    // The global manager, made on the global object (and loaded from the content folder) when
    // the boot has none yet; null without the global services.
    static GiftManager* Ensure();
    // The player-facing name of a gift.
    static std::string DisplayName(GiftID gift);

    void Awake() override;
};

}  // namespace sprout
