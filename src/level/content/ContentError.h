#pragma once
#include <string>
#include <vector>

#include "platform/services/JsonReader.h"

namespace sprout {

// One problem found in authored content: the file, where in it (a line "line 12" or a key
// path "sections[2].question.answers[1]"), and what is wrong; reported as every JSON reader
// reports ("file: where: message").
using ContentError = JsonProblem;

using ContentErrors = std::vector<ContentError>;

// All errors one per line, for the start-up failure message and the log.
std::string FormatContentErrors(const ContentErrors& errors);

}  // namespace sprout
