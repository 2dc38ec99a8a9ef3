#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/JsonNesting.h"

namespace sprout {

// Key order is kept: records are written field by field in declaration order, and authored
// files stay diffable after a round trip.
using Json = nlohmann::ordered_json;

// 1-based line and column of byte offset `offset` (0-based) in `text`.
struct TextPosition {
    int line = 1;
    int column = 1;
};
TextPosition PositionOf(std::string_view text, size_t offset);

// Why a text is not a JSON document; `position` is unset when the parser gave none.
struct JsonSyntaxError {
    std::optional<TextPosition> position;
    std::string reason;
    // "line L, column C: <reason>", or the reason alone without a position.
    std::string ToString() const;
};

// Parses `text`; a document nested deeper than kMaxJsonDepth is invalid. On failure logs "<source>: line L, column C:
// <reason>" (or, with `error`, fills it instead of logging) and gives nullopt.
std::optional<Json> ParseJson(std::string_view text, std::string_view source, JsonSyntaxError* error = nullptr);

// The same, shared: a file read again with the same text (a rig each scene builds from, a
// catalogue) is parsed once per run. Null on failure, reported as ParseJson reports it.
std::shared_ptr<const Json> ParseJsonShared(std::string_view text, std::string_view source,
                                            JsonSyntaxError* error = nullptr);

}  // namespace sprout
