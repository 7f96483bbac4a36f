// Functions the web build's C++ calls in the page, and the page's say over the canvas's pixel
// ratio. Linked with --js-library; `Module` is the page's (web/page.js).
mergeInto(LibraryManager.library, {
  // SDL sizes the canvas at its CSS size times this. The page caps the device's ratio where
  // drawing that many pixels would cost frames (page.js, Module.pixelRatio).
  emscripten_get_device_pixel_ratio: function () {
    if (typeof Module['pixelRatio'] === 'function') return Module['pixelRatio']();
    return (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
  },

  // SDL's audio (EM_ASM code that the linker cannot see into) needs these two.
  tw_web_open_url__deps: ['$autoResumeAudioContext', '$dynCall'],
  tw_web_open_url: function (address) {
    var url = UTF8ToString(address);
    if (typeof Module['openUrl'] === 'function') {
      Module['openUrl'](url);
    } else if (typeof window !== 'undefined') {
      window.open(url, '_blank', 'noopener');
    }
  },
});
