/*
 * Splits tab-separated question rows into answers with brain, moral and heart impacts, and checks
 * a whole table of them. Parse walks the text line by line, appends what is wrong to the error
 * list and keeps the raw text of accepted rows by UID; ExtractQuestionData splits one such row
 * again to fill a QuestionData. Both take the number of answers from AnswerCountForColumns and
 * read numbers through ParseNumber, so a cell that Parse reports as no number is one the import
 * turns into 0.
 */
#include "level/content/QuestionTable.h"

#include <charconv>
#include <cmath>

#include "platform/compat/CharConv.h"

namespace sprout {

namespace {

// Empty cells are kept, because columns are found by position: "a\t\tb" gives "a", "" and "b", and
// an empty row gives one empty cell. The cells are views into `row`, so its text must outlive
// them.
std::vector<std::string_view> SplitTabs(std::string_view row) {
    std::vector<std::string_view> cells;
    size_t start = 0;
    for (;;) {
        size_t tab = row.find('\t', start);
        if (tab == std::string_view::npos) {
            cells.push_back(row.substr(start));
            return cells;
        }
        cells.push_back(row.substr(start, tab - start));
        start = tab + 1;
    }
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// Writes `out` only on success, and the whole trimmed cell has to be the number: "5x" fails
// instead of giving 5.
bool ParseNumber(std::string_view val, float& out) {
    std::string_view s = Trim(val);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    float v = 0;
    auto [end, ec] = FloatFromChars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    // A "nan" or "inf" impact would poison the meters' clamping; treat it like any bad cell.
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

float GetFloat(std::string_view val) {
    float v = 0;
    return ParseNumber(val, v) ? v : 0.f;
}

// The in-between counts fall through to one answer: 13 columns give 1, not 2, which is why Parse
// turns such rows away.
int AnswerCountForColumns(size_t columns) {
    if (columns >= 16) return 3;
    if (columns == 12) return 2;
    return 1;
}

void ExtractQuestionData(QuestionData& question, std::string_view tab_separated_content) {
    auto cells = SplitTabs(tab_separated_content);
    size_t count = static_cast<size_t>(AnswerCountForColumns(cells.size()));
    // Rows are authored with at least 8 columns; pad a short one rather than read past it.
    if (cells.size() < 8) cells.resize(8);
    question.UID = std::string(cells[0]);
    question.main_topic = std::string(cells[2]);
    question.data.resize(count);
    for (size_t k = 0; k < count; ++k) {
        ChoiceData& c = question.data[k];
        // Answers start at cells 4, 8 and 12, and the last cell read is base + 3, so 7, 11 or 15.
        // That always lies inside the row, since two answers need 12 columns, three need 16, and
        // shorter rows were padded to 8.
        size_t base = 4 + 4 * k;
        c.choice_text = std::string(cells[base]);
        c.brain_impact = GetFloat(cells[base + 1]);
        c.moral_impact = GetFloat(cells[base + 2]);
        c.heart_impact = GetFloat(cells[base + 3]);
    }
}

// A wrong column count, a bad UID or a repeated UID keeps a row out of the table. Missing texts
// and bad impacts are reported too, but the row is still stored.
QuestionTable QuestionTable::Parse(std::string_view text, std::string source, ContentErrors& errors) {
    QuestionTable table;
    table.source = std::move(source);
    auto error = [&](int line, std::string message) {
        errors.push_back({table.source, "line " + std::to_string(line), std::move(message)});
    };
    int line_no = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Going one past the end stops the loop after the last line, while text ending in a
        // newline still yields a final empty line, which is skipped.
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (Trim(line).empty() || line.front() == '#') continue;

        auto cells = SplitTabs(line);
        size_t c = cells.size();
        if (c < 8) {
            error(line_no, "the row has " + std::to_string(c) +
                               " columns; a question row needs at least 8 (UID, -, question, -, then text, "
                               "brain, moral and heart of each answer)");
            continue;
        }
        // More than 16 columns pass here, since three answers can still be read; the surplus cells
        // are looked at further down.
        if (c != 8 && c != 12 && c < 16) {
            error(line_no, "the row has " + std::to_string(c) +
                               " columns, so only its first answer would be read; a row has 8 (one answer), "
                               "12 (two) or 16 (three) columns - look for a stray or missing tab");
            continue;
        }
        std::string uid(cells[0]);
        if (Trim(uid).empty()) {
            error(line_no, "the row has no UID in its first column");
            continue;
        }
        // Find compares UIDs exactly, so a padded UID would become a key that the plain one never
        // matches.
        if (Trim(uid) != uid) {
            error(line_no, "UID \"" + uid + "\" has spaces around it");
            continue;
        }
        if (Trim(cells[2]).empty()) error(line_no, "question " + uid + " has no question text (column 3)");
        int answers = AnswerCountForColumns(c);
        static constexpr const char* kImpactNames[] = {"brain", "moral", "heart"};
        for (int k = 0; k < answers; ++k) {
            size_t base = 4 + 4 * static_cast<size_t>(k);
            if (Trim(cells[base]).empty())
                error(line_no, "question " + uid + ": answer " + std::string(1, char('A' + k)) + " has no text");
            for (int m = 0; m < 3; ++m) {
                std::string_view cell = cells[base + 1 + static_cast<size_t>(m)];
                float v = 0;
                // An empty impact cell means no change; anything else must be a number.
                if (!Trim(cell).empty() && !ParseNumber(cell, v))
                    error(line_no, "question " + uid + ": answer " + std::string(1, char('A' + k)) + " " +
                                       kImpactNames[m] + " impact \"" + std::string(cell) +
                                       "\" is not a number (it would count as 0)");
            }
        }
        // Index 16 is column 17 to the author. One message a row is enough, so the loop stops at
        // the first filled cell.
        for (size_t extra = 16; extra < c; ++extra) {
            if (!Trim(cells[extra]).empty()) {
                error(line_no, "question " + uid + ": column " + std::to_string(extra + 1) +
                                   " is never read (a row holds at most three answers)");
                break;
            }
        }
        // The first row with a UID wins. Testing this last means a repeated row still has its own
        // cell problems reported.
        if (auto it = table.rows.find(uid); it != table.rows.end()) {
            error(line_no, "duplicate UID " + uid + " (first on line " + std::to_string(it->second.line) + ")");
            continue;
        }
        table.rows.emplace(uid, Row{std::string(line), line_no, answers});
    }
    return table;
}

const QuestionTable::Row* QuestionTable::Find(std::string_view uid) const {
    // The map's transparent comparison lets a string_view be looked up without building a string.
    auto it = rows.find(uid);
    return it == rows.end() ? nullptr : &it->second;
}

}  // namespace sprout
