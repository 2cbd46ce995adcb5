// Runs before the program (storage.js, after it, reads the saves back).

// What the page and its tests can see of the running game.
// busy: milliseconds spent in the program's frames, all told.
Module.townguard = { frames: 0, firstFrameAt: null, saves: 0, failed: null, busy: 0 };

Module.townguardFrame = function (busy) {
  var t = Module.townguard;
  t.busy += busy;
  if (t.frames++ === 0) {
    t.firstFrameAt = performance.now();
    if (Module.onFirstFrame) Module.onFirstFrame();
  }
};

Module.townguardFailed = function (why) {
  Module.townguard.failed = why;
  if (Module.onFailure) Module.onFailure(why);
};

// A query of the running game (see TownguardQuery in WebMain.cpp).
Module.townguardQuery = function (request) {
  return Module.ccall('TownguardQuery', 'string', ['string'], [request]);
};
