#pragma once
// Where the player's files live in memory first (the browser, whose lasting storage is written
// from a copy), each change is passed on to lasting storage soon after it is made. Natively
// files are written straight to disk and this does nothing.

namespace sprout {

// Called after a file in the data directory was written, appended to, renamed or removed.
void FilesChanged();

}  // namespace sprout
