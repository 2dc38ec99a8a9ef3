// The page's side of the game's files and language, run before the game starts (linked with
// emcc --pre-js). The player's files live under /data (the game's data directory is
// /data/sprout), a file system kept in memory and copied to the browser's IndexedDB: read back
// before the game starts, and written after every change the game makes (FilesChanged in
// src/platform/services/FileSync.cpp). One copy is one IndexedDB transaction, so a tab closed
// in the middle of it keeps the files as the copy before it left them: the save file there is
// always one the game wrote whole (it writes a temporary file and renames it).
// Where the browser refuses IndexedDB (some private modes), the game plays on in memory and
// the page says once that nothing will be kept (Module.onStorageUnavailable).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var root = "/data";
  ENV.XDG_DATA_HOME = root;

  // The browser's languages, in the player's order, then English.
  var languages = (navigator.languages && navigator.languages.length) ? navigator.languages
                                                                      : [navigator.language || "en"];
  var codes = [];
  for (var i = 0; i < languages.length; i++) {
    var code = String(languages[i]).split("-")[0].toLowerCase();
    if (/^[a-z][a-z]$/.test(code) && codes.indexOf(code) < 0) codes.push(code);
  }
  if (codes.indexOf("en") < 0) codes.push("en");
  ENV.LANG = codes[0] + ".UTF-8";
  ENV.LANGUAGE = codes.join(":");

  var storage = Module.sproutStorage = {
    available: true,  // false once the browser refused IndexedDB
    syncing: false,   // a copy to IndexedDB is under way
    dirty: false,     // files changed since the last copy began
    copies: 0,        // copies finished
    timer: null,
  };
  FS.mkdir(root);
  FS.mount(IDBFS, {}, root);

  function copy() {
    storage.timer = null;
    if (!storage.available || storage.syncing || !storage.dirty) return;
    storage.dirty = false;
    storage.syncing = true;
    FS.syncfs(false, function (error) {
      storage.syncing = false;
      if (error) {
        // Tried again shortly; the files in memory are still whole.
        console.warn("storage: copying the game's files to IndexedDB failed: " + error);
        storage.dirty = true;
      } else {
        storage.copies++;
      }
      if (storage.dirty && !storage.timer) storage.timer = setTimeout(copy, error ? 1000 : 0);
    });
  }
  // Many changes in one frame (a save and its outbox lines) make one copy, at the end of it.
  storage.changed = function () {
    if (!storage.available) return;
    storage.dirty = true;
    if (!storage.syncing && !storage.timer) storage.timer = setTimeout(copy, 0);
  };
  storage.idle = function () {
    return !storage.available || (!storage.syncing && !storage.dirty);
  };
  // The page going away (a tab switched or closed) copies what is left at once.
  window.addEventListener("pagehide", function () { copy(); });
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") copy();
  });

  addRunDependency("sprout-storage");
  FS.syncfs(true, function (error) {
    if (error) {
      storage.available = false;
      console.warn("storage: IndexedDB is not available, nothing will be kept: " + error);
      if (Module.onStorageUnavailable) Module.onStorageUnavailable(String(error));
    }
    removeRunDependency("sprout-storage");
  });
});
