// JavaScript the libraries call from their own inline JavaScript, which the
// linker cannot see: SDL2 resumes its audio context on the first tap or key
// through autoResumeAudioContext (browsers start audio only after one), and
// calls back into the program through dynCall. Emscripten's own ports would
// pull these in; the libraries here are built from Debian's sources instead.
mergeInto(LibraryManager.library, {
  townguard_library_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  townguard_library_deps: function () {},
});
