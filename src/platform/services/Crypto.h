#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace sprout::crypto {

// Loads the cipher library's algorithms now rather than on the first save (a window calls it
// while it opens, so the first level end does not pay for it). Calling it is optional.
void Prepare();

// AES-256-CBC with PKCS#7 padding. `key` must be 32 bytes and `iv` 16 bytes; anything else,
// or a cipher text that does not decrypt and unpad cleanly, gives nullopt.
std::optional<std::string> Aes256CbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv);
std::optional<std::string> Aes256CbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv);

// SHA-256 of `data` as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view data);

// Lower-case hex of arbitrary bytes, and back (nullopt on odd length or a non-hex digit).
std::string ToHex(std::string_view bytes);
std::optional<std::string> FromHex(std::string_view hex);

}  // namespace sprout::crypto
