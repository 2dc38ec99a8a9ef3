#pragma once
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/services/FileIO.h"

namespace sprout {

// What was read from one file, kept while the file stays as it was on disk (the same device,
// inode, size and modification time): a scene build reads the same shipped files for every
// level and every visit home, and parsing them again costs more than building what they
// describe. An edited file is read again at the next build; a file that failed to load is not
// kept, so its problems are reported every time.
template <typename T>
class StampedCache {
  public:
    // The kept value when `path` is unchanged since it was read, else `load()` (giving
    // std::optional<T>), kept when it gives a value.
    template <typename Load>
    std::optional<T> Get(const std::string& path, Load&& load) {
        const FileStamp now = StampOf(path);
        {
            std::lock_guard lock(mutex_);
            if (value_ && now.exists && path == path_ && now == stamp_) return value_;
        }
        std::optional<T> loaded = std::forward<Load>(load)();
        std::lock_guard lock(mutex_);
        if (loaded && now.exists) {
            value_ = loaded;
            path_ = path;
            stamp_ = now;
        } else {
            value_.reset();
        }
        return loaded;
    }

  private:
    std::mutex mutex_;
    std::optional<T> value_;
    std::string path_;
    FileStamp stamp_;
};

}  // namespace sprout
