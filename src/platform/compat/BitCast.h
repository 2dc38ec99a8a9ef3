#pragma once
// std::bit_cast under one name for both toolchains: the standard one natively, the same
// byte copy where the standard library predates it (libc++ 14 of the WebAssembly build).
#include <bit>
#include <cstring>
#include <type_traits>

namespace sprout {

template <typename To, typename From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>) To
    BitCast(const From& from)
noexcept {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#endif
}

}  // namespace sprout
