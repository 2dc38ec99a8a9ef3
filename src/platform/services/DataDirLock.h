#pragma once
#include <string>

namespace sprout {

// One game per data folder. The first game on a folder holds an advisory lock (flock on the
// folder itself, so no file is added to it) for the whole run; a second game on the same folder is refused before it
// reads or writes anything there, with the reason. The lock goes with the process, however it
// ends, so a killed game never leaves the folder locked.
class DataDirLock {
  public:
    // Locks `dir` (created when missing) for the rest of the process. False, with the reason in
    // `error`, when another game holds it or the lock cannot be taken.
    static bool Acquire(const std::string& dir, std::string& error);
};

}  // namespace sprout
