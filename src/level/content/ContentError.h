#pragma once
#include <string>
#include <vector>

namespace sprout {

// One problem found in authored content: the file, where in it (a line "line 12" or a key
// path "sections[2].question.answers[1]"), and what is wrong.
struct ContentError {
    std::string file;
    std::string where;
    std::string message;

    // "file: where: message" (the part that is empty is left out).
    std::string ToString() const;
};

using ContentErrors = std::vector<ContentError>;

// All errors one per line, for the start-up failure message and the log.
std::string FormatContentErrors(const ContentErrors& errors);

}  // namespace sprout
