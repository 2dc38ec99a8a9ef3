#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace sprout {

// The save file's cipher: AES-256 in CBC mode with PKCS#7 padding. The key is the 32 bytes of
// the configured key text, the IV the 16 bytes of the configured digit text, both taken as
// ASCII with no derivation, so any standard AES tool given the same two values can read a
// save. Stateless; every call builds a fresh cipher.
class Rijndael {
  public:
    // Cipher text of `original` under `key` and the configured IV; logs "Error: {0}" and gives
    // nullopt on failure.
    static std::optional<std::string> Encrypt(std::string_view original, std::string_view key);
    // Plain text of `soup`; logs "Error: {0}" and gives "" on failure.
    static std::string Decrypt(std::string_view soup, std::string_view key);

    // The cipher proper. On failure gives nullopt and puts the reason in `error`: an argument
    // error naming "plainText"/"cipherText", "Key" or "IV" when that one is empty, otherwise
    // what went wrong.
    static std::optional<std::string> EncryptStringToBytes(std::string_view plainText, std::string_view Key,
                                                           std::string_view IV, std::string* error = nullptr);
    // True when `key` and `IV` can be used at all (the sizes above); the reason otherwise.
    static bool UsableKeyAndIv(std::string_view Key, std::string_view IV, std::string* error = nullptr);
    static std::optional<std::string> DecryptStringFromBytes(std::string_view cipherText, std::string_view Key,
                                                             std::string_view IV, std::string* error = nullptr);
};

}  // namespace sprout
