// The question table (questions.tsv).
#include "fuzz/FuzzSupport.h"
#include "level/content/QuestionTable.h"

using namespace sprout;

// Parses the input as a question table, then checks that its rows and its lookup agree.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Scratch();
    ContentErrors errors;
    QuestionTable table = QuestionTable::Parse(fuzz::Text(data, size), "questions/questions.tsv", errors);
    // Addresses are compared, so Find must return the stored row itself.
    for (const auto& [uid, row] : table.rows)
        if (table.Find(uid) != &row) std::abort();
    (void)FormatContentErrors(errors);
    fuzz::EndInput();
    return 0;
}
