/*
 * Reads named button styles from one JSON file and hands them out as shared, read-only objects.
 * Load works through a process-wide cache: the first call parses the whole file, and each style
 * asked for is then copied once into its own shared object. FromJsonText parses text supplied by
 * the caller instead and does not touch that cache.
 */
#include "presentation/ui_kit/ButtonUIDefinition.h"

#include "platform/engine/Log.h"
#include "platform/services/JsonRecord.h"
#include "platform/services/Paths.h"

namespace sprout {
namespace {

struct Loaded {
    // Set before the read is tried, so a broken file is parsed and logged once rather than on each
    // Load.
    bool read = false;
    std::optional<ButtonUIDefinition::Styles> styles;
    std::map<std::string, std::shared_ptr<const ButtonUIDefinition>, std::less<>> shared;
};

Loaded& Cache() {
    static Loaded cache;
    return cache;
}

}  // namespace

std::optional<ButtonUIDefinition::Styles> ButtonUIDefinition::LoadAll(std::vector<JsonProblem>& problems) {
    return LoadRecordFile<Styles>(Paths::ContentDir() + "/" + kStylesFile, problems);
}

bool ButtonUIDefinition::FromJsonText(std::string_view text, std::string_view style_name, std::string_view source,
                                      ButtonUIDefinition& out, std::string& error) {
    std::vector<JsonProblem> problems;
    JsonReader r(std::string(source), JsonFailure::Reject, [&](JsonProblem p) { problems.push_back(std::move(p)); });
    Styles styles;
    if (auto doc = r.ParseShared(text)) json_record::ReadValue(r, *doc, "", styles, FieldRule{});
    auto it = styles.find(style_name);
    // Error has to reach the handler above: the next check then returns before `it`, which is the
    // end iterator here, is dereferenced.
    if (problems.empty() && it == styles.end()) r.Error(std::string(style_name), "no such button style");
    if (!problems.empty()) {
        error = JoinProblems(problems);
        return false;
    }
    out = it->second;
    return true;
}

std::shared_ptr<const ButtonUIDefinition> ButtonUIDefinition::Load(std::string_view style_name) {
    Loaded& cache = Cache();
    if (auto it = cache.shared.find(style_name); it != cache.shared.end()) return it->second;
    if (!cache.read) {
        cache.read = true;
        std::vector<JsonProblem> problems;
        cache.styles = LoadAll(problems);
        if (!cache.styles) Log::Errorf("{}\nthe button styles cannot be used", JoinProblems(problems));
    }
    if (!cache.styles) return nullptr;
    auto it = cache.styles->find(style_name);
    if (it == cache.styles->end()) {
        Log::Errorf("{}/{}: {}: no such button style", Paths::ContentDir(), kStylesFile, style_name);
        return nullptr;
    }
    auto shared = std::make_shared<const ButtonUIDefinition>(it->second);
    // Only styles that were found are stored, so asking again for a missing name logs again.
    cache.shared.emplace(std::string(style_name), shared);
    return shared;
}

// Styles handed out earlier stay valid, because their holders share ownership; the next Load reads
// the file again.
void ButtonUIDefinition::ClearCache() { Cache() = Loaded{}; }

}  // namespace sprout
