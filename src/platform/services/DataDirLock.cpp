#include "platform/services/DataDirLock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace sprout {

bool DataDirLock::Acquire(const std::string& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = fmt::format("the data folder {} cannot be made: {}", dir, ec.message());
        return false;
    }
    // The lock is on the folder itself: nothing is added to it, and a second game that is
    // refused has changed nothing there.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = fmt::format("the data folder {} cannot be opened: {}", dir, std::strerror(errno));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            error = fmt::format(
                "another Sprout game is using the data folder {}; close that game first, or give "
                "this one a folder of its own with --data-dir",
                dir);
        else
            error = fmt::format("the data folder {} cannot be locked: {}", dir, std::strerror(err));
        return false;
    }
    // Held until the process ends: the descriptor is deliberately never closed.
    return true;
}

}  // namespace sprout
