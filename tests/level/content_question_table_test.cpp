/*
 * Pins down how a tab-separated question row is turned into answers and how a whole table of such
 * rows is checked. ExtractQuestionData is lenient: it fills a QuestionData from whatever cells
 * there are and lets the column count decide the number of answers. QuestionTable::Parse is the
 * strict side, reporting each bad row by line and keeping the text of good rows, which
 * ExtractQuestionData can read later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/content/QuestionTable.h"

namespace sprout {
namespace {

// A row of `columns` tab-separated cells: UID, note, question, note, then answers.
std::string Row(size_t columns) {
    std::vector<std::string> cells = {"UID_1", "x", "Question?", "y"};
    for (int k = 0; cells.size() < columns; ++k) {
        cells.push_back("answer " + std::to_string(k));
        cells.push_back(std::to_string(k + 1));         // brain
        cells.push_back(std::to_string(-(k + 1)));      // moral
        cells.push_back(std::to_string(10 * (k + 1)));  // heart
    }
    // The loop adds four cells at a time, so a width of 13 grows to 16 cells and is cut back here.
    cells.resize(columns);
    std::string s;
    for (size_t i = 0; i < cells.size(); ++i) s += (i ? "\t" : "") + cells[i];
    return s;
}

TEST(ContentQuestionTable, AnswerCountFollowsColumnCount) {
    // Exactly 12 columns give two answers and 16 or more give three; the other widths here give
    // one, even 15, where most of a third answer is filled in.
    struct Case {
        size_t columns;
        size_t answers;
    } cases[] = {{8, 1}, {9, 1}, {11, 1}, {12, 2}, {13, 1}, {14, 1}, {15, 1}, {16, 3}, {17, 3}, {20, 3}};
    for (const auto& c : cases) {
        QuestionData q;
        ExtractQuestionData(q, Row(c.columns));
        EXPECT_EQ(q.data.size(), c.answers) << c.columns << " columns";
        EXPECT_EQ(q.UID, "UID_1");
        EXPECT_EQ(q.main_topic, "Question?");
    }
}

TEST(ContentQuestionTable, ImpactColumnsAreBrainMoralHeart) {
    QuestionData q;
    ExtractQuestionData(q, Row(16));
    ASSERT_EQ(q.data.size(), 3u);
    EXPECT_EQ(q.data[1].choice_text, "answer 1");
    EXPECT_FLOAT_EQ(q.data[1].brain_impact, 2);
    EXPECT_FLOAT_EQ(q.data[1].moral_impact, -2);
    EXPECT_FLOAT_EQ(q.data[1].heart_impact, 20);
}

TEST(ContentQuestionTable, ExistingAnswersKeepTheirOtherFieldsAndSurplusIsDropped) {
    QuestionData q;
    // Three answers wait and the row brings two. Text is overwritten in place, type and reaction
    // have no column and must survive, and the third answer goes.
    q.data.resize(3);
    q.data[0].choice_type = ChoiceDataType::rewarded_video;
    q.data[0].mothers_reaction = MothersReaction::dance;
    q.data[0].choice_text = "old";
    ExtractQuestionData(q, Row(12));
    ASSERT_EQ(q.data.size(), 2u);
    EXPECT_EQ(q.data[0].choice_type, ChoiceDataType::rewarded_video);
    EXPECT_EQ(q.data[0].mothers_reaction, MothersReaction::dance);
    EXPECT_EQ(q.data[0].choice_text, "answer 0");

    QuestionData grown;
    ExtractQuestionData(grown, Row(16));
    EXPECT_EQ(grown.data[2].choice_type, ChoiceDataType::normal);
    EXPECT_TRUE(grown.data[2].invoke_mothers_reaction);
}

// Apart from spaces around it, the whole text must be a finite number: "5x" gives 0, not 5.
TEST(ContentQuestionTable, GetFloatGivesZeroForWhatDoesNotParse) {
    struct Case {
        const char* text;
        float value;
    } cases[] = {{"5", 5},   {"-10", -10}, {"+7", 7},  {" 2.5 ", 2.5f}, {"1e1", 10}, {"", 0},
                 {"abc", 0}, {"5x", 0},    {"nan", 0}, {"inf", 0},      {"1,5", 0},  {"-", 0}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(GetFloat(c.text), c.value) << '"' << c.text << '"';
}

TEST(ContentQuestionTable, ShortRowDoesNotReadPastItsEnd) {
    QuestionData q;
    // Three cells end before the first answer's text, yet one answer with empty text still comes
    // out.
    ExtractQuestionData(q, "ONLY\tx\tText");
    EXPECT_EQ(q.UID, "ONLY");
    ASSERT_EQ(q.data.size(), 1u);
    EXPECT_EQ(q.data[0].choice_text, "");
}

TEST(ContentQuestionTable, ParseReportsEveryBadRowWithItsLine) {
    std::string text = "# comment\n" + Row(12) + "\r\n\n" + Row(13) + "\n" + Row(6) + "\n" + Row(12) +
                       "\nBAD\tx\tQ\ty\tA\tlots\t0\t0\n";
    ContentErrors errors;
    auto table = QuestionTable::Parse(text, "questions.tsv", errors);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].where, "line 4");
    EXPECT_NE(errors[0].message.find("13 columns"), std::string::npos);
    EXPECT_EQ(errors[1].where, "line 5");
    EXPECT_NE(errors[1].message.find("at least 8"), std::string::npos);
    EXPECT_EQ(errors[2].where, "line 6");
    EXPECT_NE(errors[2].message.find("duplicate UID UID_1 (first on line 2)"), std::string::npos);
    EXPECT_EQ(errors[3].where, "line 7");
    EXPECT_NE(errors[3].message.find("brain impact \"lots\" is not a number"), std::string::npos);
    ASSERT_NE(table.Find("UID_1"), nullptr);
    EXPECT_EQ(table.Find("UID_1")->answer_count, 2);
    // The carriage return of a Windows line ending is not part of the last impact.
    QuestionData q;
    ExtractQuestionData(q, table.Find("UID_1")->text);
    EXPECT_FLOAT_EQ(q.data[1].heart_impact, 20);
}

}  // namespace
}  // namespace sprout
