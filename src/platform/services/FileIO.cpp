#include "platform/services/FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/UtcClock.h"
#include "platform/services/FileSync.h"

namespace sprout {
namespace {

std::string ErrnoText(int err) { return std::strerror(err); }

// "a/b.json" gives "a", "b.json" gives "." and "/b.json" gives "/".
std::string DirOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// One write may take fewer bytes than asked or be interrupted by a signal, so it goes on until
// nothing is left. On false, errno still holds the cause, and part of the bytes may already be
// written.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string KindOf(unsigned mode) {
    if (S_ISREG(mode)) return "a regular file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a file";
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error, size_t max_bytes) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        Log::Errorf("FileIO: cannot read {}: {}", path, why);
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Opened without blocking, so a FIFO or a device given as a file cannot hang the game; only
    // a regular file is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            if (error) *error = "missing";
            return std::nullopt;
        }
        return fail(ErrnoText(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string kind = KindOf(st.st_mode);
        ::close(fd);
        return fail("it is " + kind + ", not a regular file");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return fail(ErrnoText(err));
        }
        if (n == 0) break;
        if (out.size() + static_cast<size_t>(n) > max_bytes) {
            ::close(fd);
            return fail(fmt::format("it is larger than {} bytes", max_bytes));
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

namespace {

// The size of the file up to and including its last '\n' (0 when it has none).
off_t EndOfLastWholeLine(int fd, off_t size) {
    char buf[4096];
    for (off_t end = size; end > 0;) {
        const off_t start = end > static_cast<off_t>(sizeof buf) ? end - static_cast<off_t>(sizeof buf) : 0;
        const ssize_t n = ::pread(fd, buf, static_cast<size_t>(end - start), start);
        if (n <= 0) return 0;
        for (ssize_t i = n; i-- > 0;)
            if (buf[i] == '\n') return start + i + 1;
        end = start;
    }
    return 0;
}

}  // namespace

namespace {

bool AppendWholeLines(const std::string& path, std::string_view lines, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // Never through a link: the file is the game's own, inside its folder.
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return fail(errno == ELOOP ? "it is a symbolic link" : ErrnoText(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string kind = KindOf(st.st_mode);
        ::close(fd);
        return fail("it is " + kind + ", not a regular file");
    }
    // A file made by an older build may be readable by others; it holds the player's id.
    if ((st.st_mode & 077) != 0) ::fchmod(fd, st.st_mode & 0700);
    // A line torn by an earlier run (killed, or the disk full) would swallow the next one.
    off_t whole = st.st_size;
    if (whole > 0) {
        char last = 0;
        if (::pread(fd, &last, 1, whole - 1) == 1 && last != '\n') {
            whole = EndOfLastWholeLine(fd, st.st_size);
            if (::ftruncate(fd, whole) == 0)
                Log::Errorf("FileIO: {}: a torn last line of {} bytes was cut off", path, st.st_size - whole);
        }
    }
    const char* p = lines.data();
    size_t left = lines.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : ENOSPC;
            // Cut back to the last whole line written: the lines that fitted stay, no half one.
            const off_t keep = EndOfLastWholeLine(fd, whole + static_cast<off_t>(p - lines.data()));
            std::string why = ErrnoText(err);
            if (::ftruncate(fd, keep) != 0) why += "; and a half line could not be cut off: " + ErrnoText(errno);
            ::close(fd);
            return fail(why);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::close(fd) != 0) return fail(ErrnoText(errno));
    return true;
}

}  // namespace

bool AppendLines(const std::string& path, std::string_view lines, std::string* error) {
    const bool ok = AppendWholeLines(path, lines, error);
    FilesChanged();  // a failed append may have cut the file back
    return ok;
}

int RemoveStaleTemporaries(const std::string& path, int min_age_seconds) {
    const std::string dir = DirOf(path);
    const auto slash = path.rfind('/');
    const std::string prefix = "." + (slash == std::string::npos ? path : path.substr(slash + 1)) + ".";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    const time_t now = ::time(nullptr);
    int removed = 0;
    while (dirent* e = ::readdir(d)) {
        const std::string_view name(e->d_name);
        // mkostemp's six characters after the prefix, nothing else
        if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) continue;
        const std::string full = dir + "/" + std::string(name);
        struct stat st {};
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (now - st.st_mtime < min_age_seconds) continue;
        if (::unlink(full.c_str()) == 0) ++removed;
    }
    ::closedir(d);
    if (removed > 0) {
        Log::Infof("FileIO: removed {} unfinished temporary file(s) beside {}", removed, path);
        FilesChanged();
    }
    return removed;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, int* error_number) {
    if (path.empty() || path.back() == '/') {
        Log::Errorf("FileIO: cannot write \"{}\": not a file path", path);
        if (error_number) *error_number = EISDIR;
        return false;
    }
    const std::string dir = DirOf(path);
    const auto slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string tmpl = dir + "/." + base + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error_number) *error_number = errno;
        Log::Errorf("FileIO: cannot write {}: {}", path, ErrnoText(errno));
        return false;
    }
    const std::string tmp(name.data());
    bool ok = WriteAll(fd, bytes);
    int err = errno;
    if (ok && ::fsync(fd) != 0) ok = false, err = errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        ::unlink(tmp.c_str());
        if (error_number) *error_number = err;
        Log::Errorf("FileIO: cannot write {}: {}", path, ErrnoText(err));
        return false;
    }
    // Make the rename itself durable; a failure here does not undo the write.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    FilesChanged();
    return true;
}

FileStamp StampOf(const std::string& path) {
    struct stat st {};
    FileStamp stamp;
    if (::stat(path.c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.regular = S_ISREG(st.st_mode);
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return stamp;
}

bool WriteRegularFile(const std::string& path, std::string_view bytes, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = path + " is " + KindOf(st.st_mode) + ", not a regular file";
        return false;
    }
    int err = 0;
    if (WriteWholeFile(path, bytes, &err)) return true;
    const std::string dir = DirOf(path);
    switch (err) {
        case ENOSPC:
        case EDQUOT:
            error = "the device is full (" + ErrnoText(err) + ")";
            break;
        case ENOENT:
        case ENOTDIR:
            error = "the folder " + dir + " does not exist";
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            error = "the folder " + dir + " is not writable (" + ErrnoText(err) + ")";
            break;
        case EFBIG:
            error = "the file would pass the limit on file size (" + ErrnoText(err) + ")";
            break;
        default:
            error = ErrnoText(err);
    }
    return false;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    // stat follows links, so a dangling link counts as missing; a directory gives false too.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> RenameAside(const std::string& path, std::string* error, std::string_view kind) {
    const std::time_t t = std::chrono::system_clock::to_time_t(UtcClock::Now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    const std::string base = path + "." + std::string(kind) + "-" + stamp;
    std::string target = base;
    for (int n = 1; std::filesystem::exists(target); ++n) target = base + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
        if (error) *error = ec.message();
        return std::nullopt;
    }
    return target;
}

bool RemoveFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0) {
        FilesChanged();
        return true;
    }
    if (errno == ENOENT) return true;
    Log::Errorf("FileIO: cannot remove {}: {}", path, ErrnoText(errno));
    return false;
}

}  // namespace sprout
