/*
 * Wraps OpenSSL's EVP interface for AES-256-CBC and SHA-256, and converts between bytes and hex.
 * Encryption and decryption share Run, which differs by one flag, and both it and the hash take
 * their algorithms from Fetched. Keys, vectors and data are raw bytes in string views, so hex text
 * must go through FromHex first.
 */
#include "platform/services/Crypto.h"

#include <openssl/evp.h>

#include <memory>

namespace sprout::crypto {
namespace {

// Lets a unique_ptr own the context, so each early return in Run frees it.
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// The library looks an algorithm up (and, the first time, loads its configuration and default
// provider: millions of instructions) on every call that names it by its old accessor; the two
// the game uses are fetched once and kept for the run.
struct Methods {
    EVP_CIPHER* aes = nullptr;
    EVP_MD* sha256 = nullptr;
};

const Methods& Fetched() {
    // Initialised once, even with several threads calling. A fetch that fails stays null for the
    // run: ciphers then give nullopt and hashes an empty string.
    static const Methods methods{EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr),
                                 EVP_MD_fetch(nullptr, "SHA256", nullptr)};
    return methods;
}

std::optional<std::string> Run(bool encrypt, std::string_view in, std::string_view key, std::string_view iv) {
    // OpenSSL receives these as bare pointers without lengths, so a shorter key or vector would be
    // read past its end.
    if (key.size() != 32 || iv.size() != 16) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    auto k = reinterpret_cast<const unsigned char*>(key.data());
    auto v = reinterpret_cast<const unsigned char*>(iv.data());
    const EVP_CIPHER* aes = Fetched().aes;
    if (!aes || EVP_CipherInit_ex(ctx.get(), aes, nullptr, k, v, encrypt ? 1 : 0) != 1) return std::nullopt;
    // Padding adds 1 to 16 bytes: 20 bytes encrypt to 32, and 16 also to 32, as a full block is
    // added. The extra 32 bytes leave room for that in both directions.
    std::string out(in.size() + 32, '\0');
    int len1 = 0, len2 = 0;
    auto o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &len1, reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1)
        return std::nullopt;
    // Writes the last block behind what the update produced. When decrypting, this is where an
    // incomplete block or bad padding is found.
    if (EVP_CipherFinal_ex(ctx.get(), o + len1, &len2) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(len1 + len2));
    return out;
}

}  // namespace

void Prepare() { Fetched(); }

std::optional<std::string> Aes256CbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    return Run(true, plain, key, iv);
}
std::optional<std::string> Aes256CbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv) {
    return Run(false, cipher, key, iv);
}

std::string Sha256Hex(std::string_view data) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    const EVP_MD* sha256 = Fetched().sha256;
    if (!sha256 || EVP_Digest(data.data(), data.size(), md, &len, sha256, nullptr) != 1) len = 0;
    return ToHex(std::string_view(reinterpret_cast<const char*>(md), len));
}

std::string ToHex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The unsigned type matters: a negative char would shift to a negative index. The byte 0xAB
    // gives "ab".
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2) return std::nullopt;
    auto val = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = val(hex[i]), lo = val(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "4f" gives 4 * 16 + 15 = 79. Empty input skips the loop and gives an empty string, not
        // nullopt.
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return out;
}

}  // namespace sprout::crypto
