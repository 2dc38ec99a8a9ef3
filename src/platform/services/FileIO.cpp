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

std::string DirOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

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

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error, size_t max_bytes) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        Log::Errorf("FileIO: cannot read {}: {}", path, why);
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            if (error) *error = "missing";
            return std::nullopt;
        }
        return fail(ErrnoText(errno));
    }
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

bool AppendToFile(const std::string& path, std::string_view bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // A file made by an older build may be readable by others; it holds the player's id.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) ::fchmod(fd, st.st_mode & 0700);
    bool ok = WriteAll(fd, bytes);
    if (::close(fd) != 0) ok = false;
    FilesChanged();  // even a failed append may have written part of a line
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

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> RenameAside(const std::string& path, std::string* error) {
    const std::time_t t = std::chrono::system_clock::to_time_t(UtcClock::Now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    const std::string base = path + ".damaged-" + stamp;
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
