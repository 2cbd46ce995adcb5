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
    if (err) {
      console.warn('townguard: cannot read the saves:', err);
    } else {
      // Read back whole: IndexedDB now holds what /data holds.
      IDBFS.getLocalSet({ mountpoint: '/data' }, function (e, local) {
        if (!e) townguardStored = Object.fromEntries(Object.keys(local.entries).map(function (p) { return [p, true]; }));
      });
    }
    removeRunDependency('townguard-saves');
  });
});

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

// Writes every file of /data to IndexedDB (in IDBFS's own format, so the next
// start reads them back) in one transaction that is issued before this
// returns: a tab closed right after a commit has already handed its save to
// the browser. FS.syncfs would first read the stored set back, and a closed
// tab ends it before it writes anything.
var townguardStored = null;  // the paths IndexedDB holds, once known

Module.townguardSave = function () {
  function done(err) {
    if (err) console.warn('townguard: cannot write the saves:', err);
    Module.townguard.saves++;
    Module._TownguardSaveDone(err ? 1 : 0);
  }
  var db = IDBFS.dbs['/data'];
  if (!db || !townguardStored) {
    FS.syncfs(false, done);
    return;
  }
  try {
    var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    var present = {};
    IDBFS.getLocalSet({ mountpoint: '/data' }, function (err, local) {
      if (err) throw err;
      Object.keys(local.entries).sort().forEach(function (path) {
        IDBFS.loadLocalEntry(path, function (err, entry) {
          if (err) throw err;
          store.put(entry, path);
          present[path] = true;
        });
      });
    });
    Object.keys(townguardStored).forEach(function (path) {
      if (!present[path]) store.delete(path);
    });
    townguardStored = present;
    transaction.oncomplete = function () { done(null); };
    transaction.onabort = function () { done(transaction.error || 'aborted'); };
    if (transaction.commit) transaction.commit();
  } catch (e) {
    done(e);
  }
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
