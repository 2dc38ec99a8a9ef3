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
// opened or read, it is not a regular file, or it holds more than `max_bytes`) also log why
// and, given `error`, say it there ("missing" for a missing file). A FIFO or a device is
// refused without waiting on it.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error = nullptr,
                                         size_t max_bytes = kMaxReadBytes);

// Writes to a temporary file beside `path`, syncs it and renames it over `path`, so a crash
// leaves either the old file or the new one, never half of one. New files are private to the
// user (mode 0600).
// On failure `error_number`, when given, receives the errno of the step that failed.
bool WriteWholeFile(const std::string& path, std::string_view bytes, int* error_number = nullptr);

// WriteWholeFile for a file the player names (a screenshot): refused when something other
// than a regular file is at `path` (a device, a FIFO, a folder), and the reason given as a
// player reads it ("the device is full", "the folder ... does not exist", "the folder ... is
// not writable"). Nothing is left at `path` when it fails.
bool WriteRegularFile(const std::string& path, std::string_view bytes, std::string& error);

// Appends whole lines ("...\n" each) to `path`, creating it private to the user (mode 0600).
// The file only ever holds whole lines: a torn last line left by an earlier run is cut off
// first, and an append that cannot complete (the disk full) is cut back to the last whole
// line it wrote. Links are not followed and only a regular file is written. False, with the
// reason in `error`, when not every line was written.
bool AppendLines(const std::string& path, std::string_view lines, std::string* error = nullptr);

// "a FIFO (named pipe)", "a device", ... for a stat mode, as a reason says it.
std::string KindOf(unsigned mode);

// Removes the temporaries that WriteWholeFile leaves beside `path` when the process is killed
// mid-write (".<name>.XXXXXX"), once they are older than `min_age_seconds` so a write in
// progress elsewhere is not disturbed. Gives how many were removed.
int RemoveStaleTemporaries(const std::string& path, int min_age_seconds = 60);

// What a file is on disk now, to tell whether someone else changed it: device, inode, size and
// modification time of what `path` names (through links); `exists` false when nothing is there.
struct FileStamp {
    bool exists = false;
    bool regular = false;
    unsigned long long device = 0, inode = 0;
    long long size = 0, modified_ns = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::string& path);

// True for an existing regular file (or a link to one).
bool FileExists(const std::string& path);

// Renames the file at `path` aside as "<path>.<kind>-<UTC time>" ("-2", "-3", ... when that
// name is taken), so that nothing written later can destroy it. Gives the new path, or nullopt
// with the reason in `error`.
std::optional<std::string> RenameAside(const std::string& path, std::string* error = nullptr,
                                       std::string_view kind = "damaged");

// True when the file is gone afterwards (removed now, or not there to begin with).
bool RemoveFile(const std::string& path);

}  // namespace sprout
