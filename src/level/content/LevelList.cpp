/*
 * Adds up the question counts of a band's earlier levels to turn a number within a level into one
 * within the band. Lookups write their working values into the list's members, so concurrent
 * lookups on one LevelList need a lock.
 */
#include "level/content/LevelList.h"

#include <cstddef>

namespace sprout {

bool QuestionBandOf(int32_t level_index, int32_t& first, int32_t& last) {
    static constexpr int32_t kBands[][2] = {{0, 4}, {5, 10}, {11, 15}, {16, 18}};
    for (const auto& b : kBands) {
        if (level_index >= b[0] && level_index <= b[1]) {
            first = b[0];
            last = b[1];
            return true;
        }
    }
    return false;
}

int32_t LevelList::GetLocalisationQuestionTrailNumber(int32_t level_index, int32_t internal_question_number) {
    temp_index_offset = 0;
    temp_prev_question_count = 0;
    int32_t first = 0, last = 0;
    // On this return range_start and range_end still hold the previous lookup's band, as just the
    // two temp members were reset.
    if (!QuestionBandOf(level_index, first, last)) return internal_question_number;
    range_start = first;
    range_end = last;
    temp_index_offset = level_index - range_start;
    if (temp_index_offset == 0) return internal_question_number;
    int32_t sum = 0;
    // With counts 3 and 4 for levels 5 and 6, question 2 of level 7 becomes 9.
    for (int32_t i = range_start; i < level_index; ++i) {
        // A table shorter than the band counts the missing levels as empty rather than reading past it.
        if (i >= 0 && static_cast<size_t>(i) < levels.size()) sum += levels[static_cast<size_t>(i)].question_count;
    }
    temp_prev_question_count = sum;
    return internal_question_number + sum;
}

int32_t LevelList::QuestionCount(int32_t level_index) const {
    if (level_index < 0 || static_cast<size_t>(level_index) >= levels.size()) return -1;
    return levels[static_cast<size_t>(level_index)].question_count;
}

}  // namespace sprout
