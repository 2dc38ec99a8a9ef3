#pragma once
#include <cstddef>
#include <string_view>

namespace sprout {

// Arrays and objects nested deeper than this make a JSON document invalid: parsing, copying
// and freeing a value recurse once per level, so a deep document would exhaust the stack.
// None of our files comes anywhere near it.
inline constexpr int kMaxJsonDepth = 128;

// Byte offset of the bracket that opens nesting level kMaxJsonDepth + 1 in `text`, or npos.
// Brackets inside strings do not count; anything else malformed is left to the parser.
inline size_t JsonTooDeepAt(std::string_view text) {
    int depth = 0;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace sprout
