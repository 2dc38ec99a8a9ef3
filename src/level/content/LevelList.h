#pragma once
#include <cstdint>
#include <vector>

namespace sprout {

struct LevelMetaData {
    int32_t level_index = -1;
    int32_t question_count = 0;  // how many question numbers the level uses
};

// The level table: entry n describes level n. It turns a question's number within its level
// into its number within its question band, which the text keys are built from.
class LevelList {
  public:
    std::vector<LevelMetaData> levels;

    // Scratch of the last lookup, kept for inspection.
    int32_t temp_index_offset = 0;
    int32_t range_start = 0;
    int32_t range_end = 0;
    int32_t temp_prev_question_count = 0;

    // Question numbers run on through a band (levels 0-4, 5-10, 11-15, 16-18) and restart at
    // each band's first level; outside 0 to 18 the number is returned unchanged.
    int32_t GetLocalisationQuestionTrailNumber(int32_t level_index, int32_t internal_question_number);

    // The question count of `level_index`, or -1 when the table has no entry for it.
    int32_t QuestionCount(int32_t level_index) const;
};

// First and last level of the band holding `level_index`; false outside 0 to 18.
bool QuestionBandOf(int32_t level_index, int32_t& first, int32_t& last);

}  // namespace sprout
