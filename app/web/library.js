// JavaScript the libraries call from their own inline JavaScript, which the
// linker cannot see: SDL2 resumes its audio context on the first tap or key
// through autoResumeAudioContext (browsers start audio only after one), and
// calls back into the program through dynCall. Emscripten's own ports would
// pull these in; the libraries here are built from Debian's sources instead.
mergeInto(LibraryManager.library, {
  townguard_library_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  townguard_library_deps: function () {},
});

// The canvas gets at most two device pixels per CSS pixel. Phones report
// three, and drawing 2.25 times the pixels buys nothing visible in this art
// while costing a phone (or a software GL) its frame rate. SDL sizes its
// canvas by this ratio.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return Math.min(ratio, 2.0);
  },
});
