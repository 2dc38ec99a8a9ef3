// Helpers of emscripten's JavaScript library that SDL's own JavaScript (its audio start-up and
// callbacks) calls by name. Emscripten's own SDL build pulls them in; ours, built from Debian's
// source, asks for them here.
mergeInto(LibraryManager.library, {
  sprout_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  sprout_sdl_helpers: function () {},
});
