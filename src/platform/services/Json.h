#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace sprout {

// Key order is kept: records are written field by field in declaration order, and authored
// files stay diffable after a round trip.
using Json = nlohmann::ordered_json;

// Parses `text`; on failure logs "<source>: line L, column C: <reason>" and gives nullopt.
std::optional<Json> ParseJson(std::string_view text, std::string_view source);

// The same, shared: a file read again with the same text (a rig each scene builds from, a
// catalogue) is parsed once per run. Null on failure, logged as ParseJson logs it.
std::shared_ptr<const Json> ParseJsonShared(std::string_view text, std::string_view source);

// 1-based line and column of byte offset `offset` (0-based) in `text`.
struct TextPosition {
    int line = 1;
    int column = 1;
};
TextPosition PositionOf(std::string_view text, size_t offset);

}  // namespace sprout
