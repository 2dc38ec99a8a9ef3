// Testers' tool for the save file: decrypts "game_data.dat" to its JSON and encrypts edited
// JSON back, with the key and IV of the settings in use.
//
//   savetool [--settings FILE] decrypt <game_data.dat> [out.json]
//   savetool [--settings FILE] encrypt <in.json> <game_data.dat>
//   savetool password-hash [salt]      (reads the password from stdin)

#include <cstdio>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "foundation/Rijndael.h"
#include "foundation/Settings.h"
#include "platform/engine/Log.h"
#include "platform/services/FileIO.h"
#include "platform/services/Json.h"

namespace {

using namespace sprout;

// Exits with 2 where Fail gives 1, so a calling script can tell a malformed command line from a
// command that was tried and failed.
int Usage() {
    std::cerr << "usage: savetool [--settings FILE] decrypt <game_data.dat> [out.json]\n"
                 "       savetool [--settings FILE] encrypt <in.json> <game_data.dat>\n"
                 "       savetool password-hash [salt]   (password read from stdin)\n";
    return 2;
}

// The log's errors explain a failure (where a JSON text is broken, why settings were refused).
int Fail(const std::string& message) {
    // main turns the log's echo off, so the errors gathered there are printed here, ahead of the
    // summary line; lower levels are dropped.
    for (const auto& line : Log::Drain())
        if (line.level == LogLevel::Error) std::cerr << line.text << "\n";
    std::cerr << "savetool: " << message << "\n";
    return 1;
}

// Returns a view into the caller's buffer, which must outlive it. Text shorter than three bytes
// passes through unchanged.
std::string_view WithoutBom(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

int Decrypt(const std::string& in, const std::string& out) {
    auto bytes = ReadWholeFile(in);
    if (!bytes) return Fail("cannot read " + in);
    const Settings& s = Settings::Current();
    std::string error;
    auto text = Rijndael::DecryptStringFromBytes(*bytes, s.save_key, s.save_iv, &error);
    if (!text) return Fail(in + " does not decrypt with these settings: " + error);
    // An empty output name means stdout. Only there is a missing final newline added; a file gets
    // the decrypted text byte for byte.
    if (out.empty()) {
        std::cout << *text;
        if (!text->empty() && text->back() != '\n') std::cout << "\n";
        return 0;
    }
    if (!WriteWholeFile(out, *text)) return Fail("cannot write " + out);
    return 0;
}

int Encrypt(const std::string& in, const std::string& out) {
    auto bytes = ReadWholeFile(in);
    if (!bytes) return Fail("cannot read " + in);
    // The same view is parsed and then encrypted, so parsing serves only as a check: the editor's
    // spacing and key order reach the save file as typed, minus the byte order mark.
    const std::string_view text = WithoutBom(*bytes);
    auto json = ParseJson(text, in);
    if (!json) return Fail(in + " is not valid JSON");
    // An array or a bare number is valid JSON too, so it is turned away here, before the output
    // file is touched.
    if (!json->is_object()) return Fail(in + " must hold one JSON object (a save record)");
    const Settings& s = Settings::Current();
    std::string error;
    auto cipher = Rijndael::EncryptStringToBytes(text, s.save_key, s.save_iv, &error);
    if (!cipher) return Fail("cannot encrypt: " + error);
    if (!WriteWholeFile(out, *cipher)) return Fail("cannot write " + out);
    return 0;
}

int PasswordHash(std::string salt) {
    // Without a salt, 16 random hex digits are drawn, which makes 64 bits. The salt is printed
    // with the hash because the hash cannot be recomputed without it.
    if (salt.empty()) {
        std::random_device rd;
        const char* hex = "0123456789abcdef";
        for (int i = 0; i < 16; ++i) salt += hex[rd() % 16];
    }
    std::string password;
    std::getline(std::cin, password);
    if (password.empty()) return Fail("no password on stdin");
    Json j = Json::object();
    j["debug_password_salt"] = salt;
    j["debug_password_sha256"] = Settings::HashDebugPassword(salt, password);
    std::cout << j.dump(4) << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Log::SetEcho(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    // Recognised only as the first argument, and loaded before any command reads
    // Settings::Current(). Erasing the pair turns "--settings f decrypt a" into "decrypt a", so
    // the counts below hold either way.
    if (args.size() >= 2 && args[0] == "--settings") {
        if (!Settings::LoadFrom(args[1])) return Fail("cannot use the settings in " + args[1]);
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) return Usage();
    const std::string& command = args[0];
    if (command == "decrypt" && (args.size() == 2 || args.size() == 3))
        return Decrypt(args[1], args.size() == 3 ? args[2] : "");
    if (command == "encrypt" && args.size() == 3) return Encrypt(args[1], args[2]);
    if (command == "password-hash" && args.size() <= 2) return PasswordHash(args.size() == 2 ? args[1] : "");
    return Usage();
}
