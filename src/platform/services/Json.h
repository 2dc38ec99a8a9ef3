#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/JsonNesting.h"

namespace sprout {

// Key order is kept: records are written field by field in declaration order, and authored
// files stay diffable after a round trip.
using Json = nlohmann::ordered_json;

// Where and why a text is not a JSON document.
struct JsonParseError {
    int line = 1;
    int column = 1;
    std::string reason;
};

// Parses `text`; a document nested deeper than kMaxJsonDepth is invalid. On failure gives
// nullopt and either fills `error` or, without one, logs "<source>: line L, column C: <reason>".
std::optional<Json> ParseJson(std::string_view text, std::string_view source, JsonParseError* error = nullptr);

// 1-based line and column of byte offset `offset` (0-based) in `text`.
struct TextPosition {
    int line = 1;
    int column = 1;
};
TextPosition PositionOf(std::string_view text, size_t offset);

}  // namespace sprout
