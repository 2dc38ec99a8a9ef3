#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace sprout {

// Every read stops at this many bytes: no file the game reads (save, settings, content,
// remote variables, analytics state) comes near it, and a device, a pipe or a runaway file
// cannot exhaust the memory.
inline constexpr size_t kMaxReadBytes = 16u << 20;  // 16 MiB

// Whole-file reads and writes. A missing file is a plain nullopt; other failures (it cannot be
// opened or read, or it holds more than `max_bytes`) also log why and, given `error`, say it
// there ("missing" for a missing file).
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error = nullptr,
                                         size_t max_bytes = kMaxReadBytes);

// Writes to a temporary file beside `path`, syncs it and renames it over `path`, so a crash
// leaves either the old file or the new one, never half of one. New files are private to the
// user (mode 0600).
// On failure `error_number`, when given, receives the errno of the step that failed.
bool WriteWholeFile(const std::string& path, std::string_view bytes, int* error_number = nullptr);

// Appends `bytes` to `path`, creating it private to the user (mode 0600). False (logged by
// the caller) when it cannot be opened or written.
bool AppendToFile(const std::string& path, std::string_view bytes);

// Removes the temporaries that WriteWholeFile leaves beside `path` when the process is killed
// mid-write (".<name>.XXXXXX"), once they are older than `min_age_seconds` so a write in
// progress elsewhere is not disturbed. Gives how many were removed.
int RemoveStaleTemporaries(const std::string& path, int min_age_seconds = 60);

// True for an existing regular file (or a link to one).
bool FileExists(const std::string& path);

// Renames the file at `path` aside as "<path>.damaged-<UTC time>" ("-2", "-3", ... when that
// name is taken), so that nothing written later can destroy it. Gives the new path, or nullopt
// with the reason in `error`.
std::optional<std::string> RenameAside(const std::string& path, std::string* error = nullptr);

// True when the file is gone afterwards (removed now, or not there to begin with).
bool RemoveFile(const std::string& path);

}  // namespace sprout
