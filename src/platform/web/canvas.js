// The page's canvas keeps its drawing from one frame to the next (linked with emcc --pre-js).
// The game paints only the places that changed since the frame before, and at a question most
// frames change a few small ones; a canvas the browser cleared after each frame would need every
// frame painted whole.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  if (typeof EGL !== "undefined") EGL.contextAttributes.preserveDrawingBuffer = true;
});
