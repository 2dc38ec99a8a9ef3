#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace sprout {

// Whole-file reads and writes. A missing file is a plain nullopt; other failures also log why.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Writes to a temporary file beside `path`, syncs it and renames it over `path`, so a crash
// leaves either the old file or the new one, never half of one. New files are private to the
// user (mode 0600).
bool WriteWholeFile(const std::string& path, std::string_view bytes);

// True for an existing regular file (or a link to one).
bool FileExists(const std::string& path);

// True when the file is gone afterwards (removed now, or not there to begin with).
bool RemoveFile(const std::string& path);

}  // namespace sprout
