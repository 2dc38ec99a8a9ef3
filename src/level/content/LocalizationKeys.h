#pragma once
#include <cstdint>
#include <string>

namespace sprout {

class LevelList;

// Keys of the question and answer texts in the localisation table.
class LocalizationKeys {
  public:
    // "04", "510", "1115", "1618" for the four question bands; empty outside 0 to 18.
    static std::string GetRangeID(int32_t level);
    // "Q_A" + band + "_" + the question's number within its band, e.g. Q_A04_1.
    static std::string GetLocalisationID(LevelList& level_list, int32_t level, int32_t question_number);
    // "A".."D" by answer index + "_A" + band + "_" + number, e.g. C_A04_1. An index outside
    // 0 to 3 gives an empty key (there are only four answer buttons).
    static std::string GetLocalisedOptionID(LevelList& level_list, int32_t option_index, int32_t level,
                                            int32_t question_number);
};

}  // namespace sprout
