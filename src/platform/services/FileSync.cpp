#include "platform/services/FileSync.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace sprout {

#if defined(__EMSCRIPTEN__)

// The page's storage script (src/platform/web/storage.js) copies the changed files into
// IndexedDB at the end of the current task, in one transaction: all of them or none.
void FilesChanged() {
    EM_ASM({
        if (Module.sproutStorage) Module.sproutStorage.changed();
    });
}

#else

void FilesChanged() {}

#endif

}  // namespace sprout
