#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "level/content/ContentError.h"
#include "level/content/QuestionData.h"

namespace sprout {

// The number in `val`, or 0 when it does not parse.
float GetFloat(std::string_view val);

// Imports one tab-separated question row into `question`. Columns: 0 UID, 1 ignored, 2 question
// text, 3 ignored, then per answer k (0..2) columns 4+4k..7+4k: text, brain, moral, heart (that
// order). 16 or more columns give three answers, exactly 12 give two, anything else one.
// Existing answers keep their other fields; missing ones are added blank, surplus ones dropped.
void ExtractQuestionData(QuestionData& question, std::string_view tab_separated_content);

// Number of answers a row of `columns` columns gives.
int AnswerCountForColumns(size_t columns);

// The question table file: one question per line. Blank lines and lines starting with '#'
// are skipped; a trailing carriage return is dropped.
class QuestionTable {
  public:
    struct Row {
        std::string text;  // the row as the importer reads it
        int line = 0;      // 1-based line in the file
        int answer_count = 0;
    };

    std::string source;                            // file name for messages
    std::map<std::string, Row, std::less<>> rows;  // by UID

    // Reads the table; problems are appended to `errors` (every one found, not only the first).
    static QuestionTable Parse(std::string_view text, std::string source, ContentErrors& errors);

    const Row* Find(std::string_view uid) const;
};

}  // namespace sprout
