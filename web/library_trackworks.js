// Functions the web build's C++ calls in the page, and the page's say over the canvas's pixel
// ratio. Linked with --js-library; `Module` is the page's (web/page.js).
mergeInto(LibraryManager.library, {
  // SDL sizes the canvas at its CSS size times this. The page caps the device's ratio where
  // drawing that many pixels would cost frames (page.js, Module.pixelRatio).
  emscripten_get_device_pixel_ratio: function () {
    if (typeof Module['pixelRatio'] === 'function') return Module['pixelRatio']();
    return (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
  },

  // What draws underneath the WebGL context: GL_RENDERER says only "WebKit WebGL", the
  // WEBGL_debug_renderer_info extension (where the browser offers it) names the real renderer
  // (which 0) or vendor (which 1), e.g. SwiftShader in a headless browser. Writes it to `out`
  // (at most `size` bytes with the end mark) and returns 1; 0 where there is none to read.
  tw_web_gl_unmasked: function (which, out, size) {
    var ctx = typeof GLctx !== 'undefined' ? GLctx : null;
    if (!ctx || typeof ctx.getExtension !== 'function') return 0;
    var info = null;
    try {
      info = ctx.getExtension('WEBGL_debug_renderer_info');
    } catch (e) {
      return 0;
    }
    if (!info) return 0;
    var text = ctx.getParameter(which === 1 ? info.UNMASKED_VENDOR_WEBGL : info.UNMASKED_RENDERER_WEBGL);
    if (typeof text !== 'string' || text.length === 0) return 0;
    stringToUTF8(text, out, size);
    return 1;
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
