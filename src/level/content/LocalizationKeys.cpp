/*
 * Joins a letter prefix, the band's tag and the band-wide question number from LevelList into a
 * text key.
 */
#include "level/content/LocalizationKeys.h"

#include "level/content/LevelList.h"

namespace sprout {

// These ranges must match the bands in QuestionBandOf, or tag and number would come from different
// bands.
std::string LocalizationKeys::GetRangeID(int32_t level) {
    if (level >= 0 && level <= 4) return "04";
    if (level >= 5 && level <= 10) return "510";
    if (level >= 11 && level <= 15) return "1115";
    if (level >= 16 && level <= 18) return "1618";
    return "";
}

std::string LocalizationKeys::GetLocalisationID(LevelList& level_list, int32_t level, int32_t question_number) {
    int32_t n = level_list.GetLocalisationQuestionTrailNumber(level, question_number);
    // Level 7 with band-wide number 9 gives Q_A510_9; outside the bands the tag is empty.
    return "Q_A" + GetRangeID(level) + "_" + std::to_string(n);
}

std::string LocalizationKeys::GetLocalisedOptionID(LevelList& level_list, int32_t option_index, int32_t level,
                                                   int32_t question_number) {
    if (option_index < 0 || option_index > 3) return "";
    int32_t n = level_list.GetLocalisationQuestionTrailNumber(level, question_number);
    // Index 2 gives the letter C, as in C_A510_9.
    return std::string(1, static_cast<char>('A' + option_index)) + "_A" + GetRangeID(level) + "_" + std::to_string(n);
}

}  // namespace sprout
