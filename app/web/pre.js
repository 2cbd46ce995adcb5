// Runs before the program (storage.js, after it, reads the saves back).

// What the page and its tests can see of the running game (the page's loader
// may have put some of it there first).
// busy: milliseconds spent in the program's frames, all told.
Module.townguard = Object.assign({ frames: 0, firstFrameAt: null, saves: 0, failed: null, busy: 0 },
                                 Module.townguard || {});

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

// Sound and the page's life. The music stops while the page is hidden (a
// phone's other app, a background tab) and comes back when it is shown.
// Browsers start sound only from a gesture, and a phone counts touchend and
// click as one, not the touchstart SDL tries once (and the page cancels for
// dragging), so every touchend, click and key asks again until it plays.
(function () {
  var wanted = true;  // the sound would be playing if the page let it
  function context() { return Module.SDL2 && Module.SDL2.audioContext; }
  function resume() {
    var ctx = context();
    if (ctx && wanted && document.visibilityState !== 'hidden' && ctx.state === 'suspended') {
      ctx.resume().catch(function () {});
    }
  }
  ['touchend', 'click', 'keydown', 'mousedown'].forEach(function (type) {
    window.addEventListener(type, resume, { capture: true, passive: true });
  });
  document.addEventListener('visibilitychange', function () {
    var ctx = context();
    if (!ctx) return;
    if (document.visibilityState === 'hidden') {
      if (ctx.state !== 'closed') ctx.suspend().catch(function () {});
    } else {
      resume();
    }
  });
  Module.townguardAudio = { resume: resume };
})();
