/*
 * Turns colour text into four floats by pairing hex digits, and writes the result only after every
 * digit has been accepted.
 */
#include "platform/services/HexColour.h"

namespace sprout {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool ParseHexColour(std::string_view text, glm::vec4& out) {
    if (text.empty() || text[0] != '#') return false;
    const std::string_view hex = text.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    float ch[4] = {1.f, 1.f, 1.f, 1.f};
    for (size_t i = 0; i < hex.size(); i += 2) {
        // High digit first: "4a" gives 4 * 16 + 10 = 74, and 74 / 255 is about 0.29.
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

}  // namespace sprout
