#pragma once
// Shared set-up of the fuzz targets: a quiet log that does not grow, the repository's settings,
// and a private scratch folder for the loaders that read from disk.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "foundation/Settings.h"
#include "platform/engine/Log.h"
#include "platform/services/FileIO.h"
#include "platform/services/Paths.h"

namespace sprout::fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Once per process: settings loaded, log echo off, scratch data folder.
inline const std::string& Scratch() {
    static const std::string dir = [] {
        Log::SetEcho(false);
        if (!Settings::LoadFrom(Settings::DefaultPath())) std::abort();
        // Memory-backed where there is one: the disk-reading targets write every input.
        std::error_code ec;
        const auto base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                        : std::filesystem::temp_directory_path();
        auto d = base / ("sprout-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        Paths::SetDataDir(d.string());
        return d.string();
    }();
    return dir;
}

// The log keeps its lines for the driver; drop them so a long run does not grow.
inline void EndInput() { Log::Clear(); }

// Puts an input where a loader reads it; without the game's syncing write, which would
// make the run crawl.
inline void WriteScratchFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
}

// A real content file's text, for targets that fuzz one file among real ones.
inline std::string ContentText(const std::string& rel) {
    auto text = ReadWholeFile(std::string(SPROUT_SOURCE_DIR) + "/content/" + rel);
    if (!text) std::abort();
    return *text;
}

}  // namespace sprout::fuzz
