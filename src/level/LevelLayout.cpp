/*
 * Reads the level's UI layout from JSON and returns it whole or not at all, with the shipped file
 * going through a cache.
 */
#include "level/LevelLayout.h"

#include "platform/services/JsonRecord.h"
#include "platform/services/Paths.h"
#include "platform/services/StampedCache.h"

namespace sprout {

std::optional<LevelLayout> LevelLayout::Load(const std::string& path, std::string* error) {
    std::vector<JsonProblem> problems;
    std::optional<LevelLayout> layout = LoadRecordFile<LevelLayout>(path, problems);
    // The card lays out every answer count it is given.
    if (layout) {
        // The number of rects per list is checked here, after the fields are read: three rects
        // under "four" add a problem that names the key and both counts.
        const QuestionPanel& q = layout->question_panel;
        for (auto [key, list, count] : {std::tuple{"four", &q.four, 4}, std::tuple{"three", &q.three, 3},
                                        std::tuple{"two", &q.two, 2}, std::tuple{"side", &q.side, 2}})
            if (list->size() != static_cast<size_t>(count))
                problems.push_back(
                    {path, std::string("question_panel.") + key,
                     "must hold " + std::to_string(count) + " rects, holds " + std::to_string(list->size())});
    }
    // A single problem rejects the layout.
    if (problems.empty()) return layout;
    if (error) *error = JoinProblems(problems);
    return std::nullopt;
}

std::optional<LevelLayout> LevelLayout::LoadShipped(std::string* error) {
    // Static, so it is shared by later calls; `error` is written only when Load actually runs.
    static StampedCache<LevelLayout> read;
    const std::string path = Paths::ContentDir() + "/" + kContentFile;
    return read.Get(path, [&] { return Load(path, error); });
}

}  // namespace sprout
