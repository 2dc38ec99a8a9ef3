/*
 * Checks how a level's question number becomes a trail number that counts on through its band of
 * levels, and how band code and trail number form the keys of question and answer texts.
 */
#include <gtest/gtest.h>

#include "level/content/LevelList.h"
#include "level/content/LocalizationKeys.h"

namespace sprout {
namespace {

// Levels 0 to 18 with 4 questions each, except 5 and 6, whose counts the caller picks so that a
// sum over the band 5 to 10 shows what went into it.
LevelList TableWith(int level5, int level6) {
    LevelList list;
    for (int i = 0; i < 19; ++i) list.levels.push_back({i, 4});
    list.levels[5].question_count = level5;
    list.levels[6].question_count = level6;
    return list;
}

TEST(ContentLevelList, TrailNumbersRunOnThroughABand) {
    LevelList list = TableWith(10, 12);
    struct Case {
        int level, question, trail;
    } cases[] = {{7, 3, 25}, {5, 3, 3}, {11, 3, 3}, {0, 1, 1}, {2, 2, 10}, {19, 3, 3}, {-1, 3, 3}, {18, 1, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(list.GetLocalisationQuestionTrailNumber(c.level, c.question), c.trail) << "level " << c.level;
    // Called again because the loop left another level's steps in these fields. Level 7 is at
    // offset 2 in the band 5 to 10, so levels 5 and 6 come first: 10 + 12 = 22, and question 3
    // gets 25.
    list.GetLocalisationQuestionTrailNumber(7, 3);
    EXPECT_EQ(list.range_start, 5);
    EXPECT_EQ(list.range_end, 10);
    EXPECT_EQ(list.temp_index_offset, 2);
    EXPECT_EQ(list.temp_prev_question_count, 22);
}

TEST(ContentLevelList, KeysUseBandCodeAndTrailNumber) {
    LevelList list = TableWith(10, 12);
    EXPECT_EQ(LocalizationKeys::GetLocalisationID(list, 0, 1), "Q_A04_1");
    EXPECT_EQ(LocalizationKeys::GetLocalisedOptionID(list, 2, 0, 1), "C_A04_1");
    EXPECT_EQ(LocalizationKeys::GetLocalisationID(list, 7, 3), "Q_A510_25");
    EXPECT_EQ(LocalizationKeys::GetLocalisedOptionID(list, 0, 7, 3), "A_A510_25");
    EXPECT_EQ(LocalizationKeys::GetLocalisedOptionID(list, 3, 7, 3), "D_A510_25");
    EXPECT_EQ(LocalizationKeys::GetLocalisationID(list, 13, 2), "Q_A1115_10");
    EXPECT_EQ(LocalizationKeys::GetLocalisationID(list, 16, 1), "Q_A1618_1");
    // Outside levels 0 to 18 the band code is empty but a key is still built, while an answer
    // index past D gives no key at all.
    EXPECT_EQ(LocalizationKeys::GetLocalisationID(list, 19, 1), "Q_A_1");
    EXPECT_EQ(LocalizationKeys::GetLocalisedOptionID(list, 4, 0, 1), "");
    const char* bands[] = {"04", "04", "510", "510", "1115", "1115", "1618", "1618", "", ""};
    int levels[] = {0, 4, 5, 10, 11, 15, 16, 18, 19, -1};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(LocalizationKeys::GetRangeID(levels[i]), bands[i]) << levels[i];
}

}  // namespace
}  // namespace sprout
