#pragma once
#include <string>
#include <string_view>

#include "foundation/JsonEnum.h"
#include "level/content/ContentError.h"
#include "platform/services/JsonReader.h"

namespace sprout {

// The JSON reader for authored level content: every problem is recorded in `errors` with the
// file's name and the key path, reading goes on so a loader can report them all, and content
// with any problem is rejected. Adds the content's own art path rule.
class ContentReader : public JsonReader {
  public:
    ContentReader(std::string file, ContentErrors& errors, std::string art_dir = {})
        : JsonReader(std::move(file), JsonFailure::Reject,
                     [&errors](JsonProblem problem) { errors.push_back(std::move(problem)); }),
          art_dir_(std::move(art_dir)) {}

    // A relative path under content/art: no "..", no leading "/" or "\".
    bool ReadArtPath(const Json& obj, std::string_view key, const std::string& where, std::string& out);

    // An enumeration member by its exact name (or by its number).
    template <GameEnum E>
    bool ReadEnum(const Json& obj, std::string_view key, const std::string& where, E& out, bool required) {
        return sprout::ReadEnum(*this, obj, key, where, out, required);
    }

  private:
    std::string art_dir_;  // checked for the files art paths name; empty: not checked
};

}  // namespace sprout
