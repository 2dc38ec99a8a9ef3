#pragma once
// Floating-point <charconv> under one name for both toolchains. Natively these are std::from_chars
// and std::to_chars themselves. The libc++ 14 of the WebAssembly build has only the integer
// overloads, so there the same contract is kept with the C library (whose locale is always "C"
// in the browser): the whole of the text or nothing, no leading space, sign or hex form; the
// shortest decimal text that reads back as the same float.
// The C library's versions are compiled natively too, where a test holds them to the standard's.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace sprout {
namespace charconv_c {

inline std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    std::string text(first, last);
    const size_t sign = text[0] == '-' ? 1 : 0;
    // strtof would also take a leading space or plus sign, std::from_chars does not; of a hex
    // form ("0x10") std::from_chars reads only the 0.
    if (text.empty() || std::strchr(" \t\n\v\f\r+", text[sign]) != nullptr) return {first, std::errc::invalid_argument};
    if (text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X')) text.resize(sign + 1);
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    value = v;
    return {ptr, std::errc()};
}

// The fewest significant digits that read back as `value`: the correctly rounded text with that
// many digits is then the one std::to_chars gives, up to its choice of fixed or exponent form.
inline std::to_chars_result FloatToChars(char* first, char* last, float value) {
    char buf[48];
    int n = 0;
    for (int digits = 1; digits <= 9; ++digits) {
        n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, std::errc()};
}

}  // namespace charconv_c

#if defined(__cpp_lib_to_chars)
inline std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
inline std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
#else
using charconv_c::FloatFromChars;
using charconv_c::FloatToChars;
#endif

}  // namespace sprout
