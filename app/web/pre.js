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
