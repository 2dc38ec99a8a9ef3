/*
 * Encrypts and decrypts text with AES-256 in CBC mode. The two lower functions check their
 * arguments, call the cipher and report failure through an optional error text; Encrypt and
 * Decrypt wrap them, taking the IV from the settings and logging that error. Text comes back
 * intact only under the key and IV it was written with, so save_iv has to be the same for both
 * calls.
 */
#include "foundation/Rijndael.h"

#include "foundation/Settings.h"
#include "platform/engine/Log.h"
#include "platform/services/Crypto.h"

namespace sprout {
namespace {

// Returns false so that a check can report and fail in one statement; a null error drops the text.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Sizes count bytes, not characters, so a key with non-ASCII letters in UTF-8 reaches 32 sooner.
bool CheckKeyAndIv(std::string_view key, std::string_view iv, std::string* error) {
    if (key.empty()) return Fail(error, "argument Key is missing or empty");
    if (iv.empty()) return Fail(error, "argument IV is missing or empty");
    if (key.size() != 32) return Fail(error, fmt::format("Key must be 32 bytes (has {})", key.size()));
    if (iv.size() != 16) return Fail(error, fmt::format("IV must be 16 bytes (has {})", iv.size()));
    return true;
}

}  // namespace

bool Rijndael::UsableKeyAndIv(std::string_view Key, std::string_view IV, std::string* error) {
    return CheckKeyAndIv(Key, IV, error);
}

std::optional<std::string> Rijndael::EncryptStringToBytes(std::string_view plainText, std::string_view Key,
                                                          std::string_view IV, std::string* error) {
    // The comma discards Fail's false and leaves nullopt as the result.
    if (plainText.empty()) return Fail(error, "argument plainText is missing or empty"), std::nullopt;
    if (!CheckKeyAndIv(Key, IV, error)) return std::nullopt;
    auto out = crypto::Aes256CbcEncrypt(plainText, Key, IV);
    if (!out) Fail(error, "the cipher could not encrypt the text");
    return out;
}

std::optional<std::string> Rijndael::DecryptStringFromBytes(std::string_view cipherText, std::string_view Key,
                                                            std::string_view IV, std::string* error) {
    if (cipherText.empty()) return Fail(error, "argument cipherText is missing or empty"), std::nullopt;
    if (!CheckKeyAndIv(Key, IV, error)) return std::nullopt;
    // CBC works on whole blocks: 48 bytes pass, while 40 leave a remainder of 8 and are refused
    // before the cipher runs.
    if (cipherText.size() % 16 != 0)
        return Fail(error,
                    fmt::format("cipher text of {} bytes is not a whole number of 16-byte blocks", cipherText.size())),
               std::nullopt;
    auto out = crypto::Aes256CbcDecrypt(cipherText, Key, IV);
    if (!out) Fail(error, "the cipher text does not decrypt under this key and IV (bad padding)");
    return out;
}

std::optional<std::string> Rijndael::Encrypt(std::string_view original, std::string_view key) {
    std::string error;
    auto out = EncryptStringToBytes(original, key, Settings::Current().save_iv, &error);
    if (!out) Log::Errorf("Rijndael: Error: {}", error);
    return out;
}

// Failure comes back as an empty string. Encrypt refuses empty text, so for anything it produced
// an empty result means failure.
std::string Rijndael::Decrypt(std::string_view soup, std::string_view key) {
    std::string error;
    auto out = DecryptStringFromBytes(soup, key, Settings::Current().save_iv, &error);
    if (!out) {
        Log::Errorf("Rijndael: Error: {}", error);
        return {};
    }
    return std::move(*out);
}

}  // namespace sprout
