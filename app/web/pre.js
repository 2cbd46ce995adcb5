// Runs before the program: the saves live in the browser's IndexedDB and are
// read into /data before main starts; the program asks for them to be copied
// back (townguardSave) after every frame that committed a change, and this
// file does so too when the page is hidden or closed.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('townguard-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('townguard: cannot read the saves:', err);
    removeRunDependency('townguard-saves');
  });
});

// What the page and its tests can see of the running game.
Module.townguard = { frames: 0, firstFrameAt: null, saves: 0, failed: null };

Module.townguardFrame = function () {
  var t = Module.townguard;
  if (t.frames++ === 0) {
    t.firstFrameAt = performance.now();
    if (Module.onFirstFrame) Module.onFirstFrame();
  }
};

Module.townguardFailed = function (why) {
  Module.townguard.failed = why;
  if (Module.onFailure) Module.onFailure(why);
};

Module.townguardSave = function () {
  FS.syncfs(false, function (err) {
    if (err) console.warn('townguard: cannot write the saves:', err);
    Module.townguard.saves++;
    Module._TownguardSaveDone(err ? 1 : 0);
  });
};

// A query of the running game (see TownguardQuery in WebMain.cpp).
Module.townguardQuery = function (request) {
  return Module.ccall('TownguardQuery', 'string', ['string'], [request]);
};

(function () {
  function hidden() {
    if (runtimeInitialized && Module._TownguardPageHidden) Module._TownguardPageHidden();
  }
  window.addEventListener('pagehide', hidden);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') hidden();
  });
})();
