/*
 * Parses JSON text without letting parse exceptions out: a failure becomes a reason, with a line
 * and column where one is known, and goes to the caller's error object or to the log.
 * ParseJsonShared puts a cache keyed by source name in front of ParseJson.
 */
#include "platform/services/Json.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Log.h"

namespace sprout {

TextPosition PositionOf(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    TextPosition p;
    size_t line_start = 0;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            line_start = i + 1;
        }
    }
    p.column = static_cast<int>(offset - line_start) + 1;
    return p;
}

namespace {

// nlohmann's message reads "[json.exception.parse_error.101] parse error at line 1, column 5:
// syntax error ..."; keep only the part after the position, we report our own.
std::string ReasonOf(const std::string& what) {
    std::string_view s(what);
    // The bracketed tag is cut only when the text starts with it, so a "] " inside some other
    // message is left alone.
    if (auto b = s.find("] "); s.rfind("[json.exception.", 0) == 0 && b != std::string_view::npos)
        s.remove_prefix(b + 2);
    if (s.rfind("parse error", 0) == 0) {
        if (auto c = s.find(": "); c != std::string_view::npos) s.remove_prefix(c + 2);
    }
    return std::string(s);
}

}  // namespace

std::string JsonSyntaxError::ToString() const {
    return position ? fmt::format("line {}, column {}: {}", position->line, position->column, reason) : reason;
}

std::optional<Json> ParseJson(std::string_view text, std::string_view source, JsonSyntaxError* error) {
    JsonSyntaxError local;
    JsonSyntaxError& e = error ? *error : local;
    if (size_t at = JsonTooDeepAt(text); at != std::string_view::npos) {
        // Refused before the parser recurses into it: a deep document would overflow the stack.
        e.position = PositionOf(text, at);
        e.reason = fmt::format("nested more than {} levels deep", kMaxJsonDepth);
    } else {
        try {
            return Json::parse(text.begin(), text.end());
        } catch (const Json::parse_error& x) {
            // `byte` counts the characters read, so the offending one is at byte - 1.
            e.position = PositionOf(text, x.byte > 0 ? x.byte - 1 : 0);
            e.reason = ReasonOf(x.what());
        } catch (const Json::exception& x) {
            e.reason = ReasonOf(x.what());
        }
    }
    if (!error) {
        Log::Errorf("{}: {}", source, e.ToString());
    }
    return std::nullopt;
}

// Keeps one entry per source, holding the full text for comparison. A changed text is parsed again
// and replaces the entry, while callers that hold the earlier document keep it alive through their
// own pointer.
std::shared_ptr<const Json> ParseJsonShared(std::string_view text, std::string_view source, JsonSyntaxError* error) {
    struct Entry {
        std::string text;
        std::shared_ptr<const Json> json;
    };
    static std::map<std::string, Entry, std::less<>> cache;
    auto it = cache.find(source);
    if (it != cache.end() && it->second.text == text) return it->second.json;
    auto parsed = ParseJson(text, source, error);
    if (!parsed) {
        // Drops the document of the earlier text, so going back to that text parses it again.
        if (it != cache.end()) cache.erase(it);
        return nullptr;
    }
    auto json = std::make_shared<const Json>(std::move(*parsed));
    cache.insert_or_assign(std::string(source), Entry{std::string(text), json});
    return json;
}

}  // namespace sprout
