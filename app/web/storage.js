// The saves in the browser, and which tab may write them.
//
// Records: one IndexedDB record per preference key ({t: type, v: value}) in
// the database "townguard". They are read before main starts; the program
// then hands over the keys each frame changed (begin, put..., end), and they
// are written in one transaction issued before the frame returns, so a tab
// closed right after a change has already handed it to the browser.
//
// Faults: IndexedDB may be missing, refuse to open, be cleared under the game
// or fail a transaction. None of it stops the game: the player is told once,
// in the page, that progress is not being saved; this file reconnects on a
// timer (never from inside a failing write), and the program then writes
// every key afresh. A storage that could not be read at start is written
// again only if it turns out empty, so a save the page never read is not
// overwritten by a fresh board.
//
// One tab: the tab that holds the Web Lock "townguard-store" owns the store.
// Another tab does not start the game; it says so and offers to take over.
// Asked, the owner writes its last changes, waits for them to land, stops,
// and only then lets go of the lock; the new owner reads the records after.
//
// Earlier builds kept a copy of the whole data folder (the SQLite file and
// its log) in IDBFS's database "/data": read once into the store's folder
// when there are no records yet, written out as records, then deleted.
(function () {
  var DB_NAME = 'townguard';
  var RECORDS = 'prefs';
  var OLD_DB = '/data';
  var OLD_FILES = ['/data/prefs.sqlite3', '/data/prefs.sqlite3-wal'];
  var LOCK = 'townguard-store';
  var RETRY_MS = 3000;
  // An open that neither succeeds nor fails (seen in private windows) must
  // not hold the first frame back.
  var OPEN_TIMEOUT_MS = 5000;
  var HANDOVER_TIMEOUT_MS = 6000;

  // Marks a text for the page's language and makes it known to it now: a
  // second tab shows its texts before the game runs there, so they must be
  // among those the last visit kept in its language (po/extract knows N).
  var N = typeof townguardPage !== 'undefined' && townguardPage.trNoop ? townguardPage.trNoop
    : function (korean) { return korean; };
  // Two lines: one sentence each.
  var TEXT_NOT_SAVED = [N('저장할 수 없습니다.'), N('진행 상황이 저장되지 않습니다.')];
  var TEXT_OTHER_TAB = N('다른 탭에서 게임이 열려 있습니다.');
  var TEXT_OTHER_TAB_MORE = N('여기서 하면 다른 탭은 멈춥니다.');
  var TEXT_TAKE_OVER = N('여기서 하기');
  var TEXT_TAKING = N('다른 탭의 진행 상황을 넘겨받는 중…');
  var TEXT_TAKEN = N('다른 탭에서 게임을 이어서 합니다. 이 탭은 멈췄습니다.');

  // In the player's language when the page has its translator (shell.html);
  // the Korean is the message id.
  function tr(korean) {
    return typeof townguardPage !== 'undefined' && townguardPage.tr ? townguardPage.tr(korean) : korean;
  }

  var s = {
    db: null,
    opening: false,
    retryAt: 0,
    // The records could not be read at start; see above.
    unread: false,
    // Storage held a save this page never read: it is left alone.
    leftAlone: false,
    records: [],
    migrating: false,
    inFlight: 0,
    stopped: false,
    failing: false,
    // What the tests and the console can see.
    warnings: 0,
    commits: 0,
    bytes: 0,
    fullWrites: 0,
    // The largest commit after the start, full rewrites aside.
    largest: 0,
    owner: false,
    refused: 0,
  };
  Module.townguardStorage = s;

  function warnLog() {
    var args = ['townguard:'].concat(Array.prototype.slice.call(arguments));
    console.warn.apply(console, args);
  }

  // --- the page's messages, in the game's colours ---------------------------

  var style = null;
  function addStyle() {
    if (style) return;
    style = document.createElement('style');
    style.textContent =
      '.tgs-banner{position:fixed;left:50%;top:max(12px,env(safe-area-inset-top));transform:translateX(-50%);' +
      'z-index:20;width:max-content;max-width:min(92vw,420px);box-sizing:border-box;word-break:keep-all;padding:10px 16px;border-radius:18px;' +
      'background:rgba(20,15,26,.86);color:#fff2b0;font:bold 15px/1.35 "NanumGothic","Nanum Gothic",sans-serif;' +
      'text-align:center;pointer-events:none;transition:opacity .6s;box-shadow:0 2px 8px rgba(0,0,0,.35)}' +
      '.tgs-cover{position:fixed;inset:0;z-index:30;display:flex;align-items:center;justify-content:center;' +
      'background:rgba(0,0,0,.62);touch-action:none}' +
      '.tgs-panel{width:min(84vw,360px);box-sizing:border-box;padding:26px 20px 22px;border-radius:20px;' +
      'background:#fffdf6;border:3px solid #d9b98a;color:#4a2c12;text-align:center;' +
      'font:bold 18px/1.45 "NanumGothic","Nanum Gothic",sans-serif;word-break:keep-all;box-shadow:0 4px 16px rgba(0,0,0,.4)}' +
      '.tgs-panel .tgs-small{margin-top:8px;font-size:15px;color:#7a5634}' +
      '.tgs-panel button{margin-top:18px;min-width:60%;padding:12px 18px;border:0;border-radius:16px;' +
      'background:#e07a1a;color:#fff;font:inherit;font-size:19px;box-shadow:0 3px 0 #8a3a08}' +
      '.tgs-panel button:active{transform:translateY(2px);box-shadow:0 1px 0 #8a3a08}';
    document.head.appendChild(style);
  }

  var banner = null;
  var bannerTimer = 0;
  // Once per stretch of failures, however many retries it takes.
  function notSaved() {
    if (s.failing) return;
    s.failing = true;
    s.warnings++;
    addStyle();
    if (!banner) {
      banner = document.createElement('div');
      banner.className = 'tgs-banner';
      banner.id = 'townguard-storage-banner';
      banner.setAttribute('role', 'status');
      banner.append(tr(TEXT_NOT_SAVED[0]), document.createElement('br'), tr(TEXT_NOT_SAVED[1]));
      document.body.appendChild(banner);
    }
    banner.style.display = '';
    banner.style.opacity = '1';
    // It says it once and then leaves the top labels to the game.
    clearTimeout(bannerTimer);
    bannerTimer = setTimeout(function () { banner.style.opacity = '0'; }, 8000);
  }

  function savingAgain() {
    if (!s.failing) return;
    s.failing = false;
    console.info('townguard: the saves reach the browser\'s storage again');
    if (banner) banner.style.display = 'none';
  }

  var cover = null;
  function showCover(text, more, button, onPress) {
    addStyle();
    if (!cover) {
      cover = document.createElement('div');
      cover.className = 'tgs-cover';
      cover.id = 'townguard-tab-cover';
      document.body.appendChild(cover);
    }
    cover.innerHTML = '';
    var panel = document.createElement('div');
    panel.className = 'tgs-panel';
    var line = document.createElement('div');
    line.textContent = tr(text);
    panel.appendChild(line);
    if (more) {
      var small = document.createElement('div');
      small.className = 'tgs-small';
      small.textContent = tr(more);
      panel.appendChild(small);
    }
    if (button) {
      var b = document.createElement('button');
      b.type = 'button';
      b.id = 'townguard-take-over';
      b.textContent = tr(button);
      b.addEventListener('click', onPress, { once: true });
      panel.appendChild(b);
    }
    cover.appendChild(panel);
    cover.style.display = '';
    // The page's loading screen waits beneath until this tab may start.
    var loading = document.getElementById('loading');
    if (loading) loading.style.visibility = 'hidden';
  }

  function hideCover() {
    if (cover) cover.style.display = 'none';
    var loading = document.getElementById('loading');
    if (loading) loading.style.visibility = '';
  }

  // --- IndexedDB -------------------------------------------------------------

  function openDb(done) {
    var finished = false;
    function finish(err, db) {
      if (finished) {
        if (db) db.close();
        return;
      }
      finished = true;
      clearTimeout(timer);
      done(err, db);
    }
    var timer = setTimeout(function () { finish(new Error('IndexedDB did not answer')); }, OPEN_TIMEOUT_MS);
    var request;
    try {
      if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('this browser has no IndexedDB');
      request = indexedDB.open(DB_NAME, 1);
    } catch (e) {
      return finish(e);
    }
    request.onupgradeneeded = function () {
      if (!request.result.objectStoreNames.contains(RECORDS)) request.result.createObjectStore(RECORDS);
    };
    request.onsuccess = function () {
      var db = request.result;
      // Storage cleared or the database deleted under us: the connection is
      // gone, and the next write reconnects.
      db.onclose = function () { lose(db, 'the storage closed the connection'); };
      db.onversionchange = function () { db.close(); lose(db, 'the database is being replaced'); };
      finish(null, db);
    };
    request.onerror = function (e) {
      if (e && e.preventDefault) e.preventDefault();
      finish(request.error || new Error('cannot open IndexedDB'));
    };
  }

  function readRecords(db, done) {
    try {
      var store = db.transaction([RECORDS], 'readonly').objectStore(RECORDS);
      var keys = store.getAllKeys();
      var values = store.getAll();
      values.onsuccess = function () {
        var out = [];
        for (var i = 0; i < keys.result.length; i++) out.push([keys.result[i], values.result[i]]);
        done(null, out);
      };
      values.onerror = function () { done(values.error); };
    } catch (e) {
      done(e);
    }
  }

  // The files an earlier build kept, or null when there is no such database.
  // Opened without a version, so a database that is not there is never made.
  function readOldFiles(done) {
    var request;
    try {
      request = indexedDB.open(OLD_DB);
    } catch (e) {
      return done(null);
    }
    request.onupgradeneeded = function (e) {
      if (e.oldVersion === 0) request.transaction.abort();
    };
    request.onerror = function (e) {
      if (e && e.preventDefault) e.preventDefault();
      done(null);
    };
    request.onsuccess = function () {
      var db = request.result;
      var files = {};
      try {
        if (!db.objectStoreNames.contains('FILE_DATA')) {
          db.close();
          return done(null);
        }
        var store = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA');
        var pending = OLD_FILES.length;
        OLD_FILES.forEach(function (path) {
          var get = store.get(path);
          get.onsuccess = function () {
            if (get.result && get.result.contents) files[path] = new Uint8Array(get.result.contents);
            if (--pending === 0) {
              db.close();
              done(files[OLD_FILES[0]] ? files : null);
            }
          };
          get.onerror = function () {
            if (--pending === 0) {
              db.close();
              done(null);
            }
          };
        });
      } catch (e) {
        db.close();
        done(null);
      }
    };
  }

  function deleteOld() {
    try {
      indexedDB.deleteDatabase(OLD_DB);
    } catch (e) {
      warnLog('cannot delete the saves of the earlier build:', e);
    }
  }

  // Before main: the records into s.records, or an earlier build's files
  // into the store's folder.
  function load(done) {
    openDb(function (err, db) {
      if (err) {
        warnLog('cannot read the saves:', err && err.message ? err.message : err);
        s.unread = true;
        s.retryAt = performance.now() + RETRY_MS;
        notSaved();
        return done();
      }
      s.db = db;
      readRecords(db, function (err, records) {
        if (err) {
          warnLog('cannot read the saves:', err && err.message ? err.message : err);
          s.unread = true;
          drop(db);
          s.retryAt = performance.now() + RETRY_MS;
          notSaved();
          return done();
        }
        s.records = records;
        if (records.length > 0) {
          // A move already made; whatever is left of the old copy is stale.
          deleteOld();
          return done();
        }
        readOldFiles(function (files) {
          if (files) {
            try {
              FS.mkdir('/data');
            } catch (e) {}
            for (var path in files) FS.writeFile(path, files[path]);
            s.migrating = true;
            console.info('townguard: moving the saves of the earlier build to one record per key');
          }
          done();
        });
      });
    });
  }

  function drop(db) {
    if (s.db === db) s.db = null;
    try {
      if (db) db.close();
    } catch (e) {}
  }

  function lose(db, why) {
    if (s.db !== db) return;
    warnLog(why);
    drop(db);
    s.retryAt = performance.now() + RETRY_MS;
    notSaved();
  }

  function reconnect() {
    s.opening = true;
    openDb(function (err, db) {
      s.opening = false;
      if (err) {
        s.retryAt = performance.now() + RETRY_MS;
        return;
      }
      if (!s.unread) {
        s.db = db;
        if (Module._TownguardStorageBack) Module._TownguardStorageBack();
        return;
      }
      readRecords(db, function (err, records) {
        if (err) {
          drop(db);
          s.retryAt = performance.now() + RETRY_MS;
          return;
        }
        if (records.length > 0) {
          // A save this page never read: writing the board in play over it
          // would lose it. It stays for the next start.
          warnLog('the storage came back holding a save this page did not read; leaving it for the next start');
          s.leftAlone = true;
          db.close();
          return;
        }
        s.unread = false;
        s.db = db;
        if (Module._TownguardStorageBack) Module._TownguardStorageBack();
      });
    });
  }

  // The program's side (see WebMain.cpp).

  // Called by main before the scene: puts the records into the store.
  // Returns 1 when the store holds an earlier build's save instead.
  s.restore = function () {
    var records = s.records;
    s.records = [];
    for (var i = 0; i < records.length; i++) {
      var key = records[i][0];
      var value = records[i][1];
      var ok = typeof key === 'string' && value && typeof value.t === 'number' &&
        (value.t === 3 ? typeof value.v === 'string' : typeof value.v === 'number');
      if (ok) {
        ok = Module.ccall('TownguardRestore', 'number', ['string', 'number', 'number', 'string'],
          [key, value.t, value.t === 3 ? 0 : value.v, value.t === 3 ? value.v : '']) === 1;
      }
      if (!ok) s.refused++;
    }
    if (s.refused) warnLog('left out', s.refused, 'saved records no build of the game writes');
    return s.migrating ? 1 : 0;
  };

  // Whether a batch can be written now; starts a reconnection when it is time.
  s.ready = function () {
    if (s.stopped || s.leftAlone) return false;
    if (s.db) return true;
    if (!s.opening && performance.now() >= s.retryAt) reconnect();
    return false;
  };

  var batch = null;
  s.begin = function (sequence, replaceAll) {
    batch = { sequence: sequence, replaceAll: !!replaceAll, bytes: 0, tx: null, store: null, failed: null };
    try {
      batch.tx = s.db.transaction([RECORDS], 'readwrite');
      batch.store = batch.tx.objectStore(RECORDS);
      if (replaceAll) batch.store.clear();
    } catch (e) {
      batch.failed = e;
    }
  };

  var encoder = typeof TextEncoder !== 'undefined' ? new TextEncoder() : null;
  function size(text) { return encoder ? encoder.encode(text).length : text.length; }

  s.put = function (key, deleted, type, number, text) {
    if (!batch || batch.failed) return;
    batch.bytes += size(key);
    try {
      if (deleted) {
        batch.store.delete(key);
      } else {
        batch.store.put({ t: type, v: type === 3 ? text : number }, key);
        batch.bytes += 1 + (type === 3 ? size(text) : 8);
      }
    } catch (e) {
      batch.failed = e;
    }
  };

  // The transaction is issued now; its end is reported to the program later,
  // from the browser's own event, never from inside this call.
  s.end = function () {
    var b = batch;
    batch = null;
    if (!b) return;
    var db = s.db;
    function finished(err) {
      s.inFlight--;
      if (err) {
        warnLog('cannot write the saves:', err && err.message ? err.message : err);
        if (s.db === db) {
          drop(db);
          s.retryAt = performance.now() + RETRY_MS;
        }
        notSaved();
      } else {
        s.commits++;
        s.bytes += b.bytes;
        if (!b.replaceAll) s.largest = Math.max(s.largest, b.bytes);
        if (b.replaceAll) {
          s.fullWrites++;
          if (s.migrating) {
            s.migrating = false;
            deleteOld();
          }
        }
        savingAgain();
      }
      if (Module._TownguardSaveDone) Module._TownguardSaveDone(b.sequence, err ? 1 : 0);
      if (s.inFlight === 0) {
        var waiting = idle;
        idle = [];
        waiting.forEach(function (f) { f(); });
      }
    }
    s.inFlight++;
    if (b.failed) {
      var failure = b.failed;
      try {
        if (b.tx) b.tx.abort();
      } catch (e) {}
      // The connection is no good; the next frames wait for a new one
      // rather than fail on this one again.
      if (s.db === db) {
        drop(db);
        s.retryAt = performance.now() + RETRY_MS;
      }
      notSaved();
      setTimeout(function () { finished(failure); }, 0);
      return;
    }
    b.tx.oncomplete = function () { finished(null); };
    b.tx.onabort = function () { finished(b.tx.error || new Error('the write was aborted')); };
    try {
      if (b.tx.commit) b.tx.commit();
    } catch (e) {}
  };

  var idle = [];
  function afterWrites(then) {
    if (s.inFlight === 0) return then();
    idle.push(then);
  }

  // What the old copy of the whole folder would have written: the store's
  // files as they are now.
  s.storeFileBytes = function () {
    var total = 0;
    FS.readdir('/data').forEach(function (name) {
      if (name === '.' || name === '..') return;
      var stat = FS.stat('/data/' + name);
      if (FS.isFile(stat.mode)) total += stat.size;
    });
    return total;
  };

  // The store's file and log as an earlier build kept them.
  s.storeFiles = function () {
    var files = {};
    OLD_FILES.forEach(function (path) {
      try {
        files[path] = Array.from(FS.readFile(path));
      } catch (e) {}
    });
    return files;
  };

  // --- one tab ---------------------------------------------------------------

  var letGo = null;
  var channel = typeof BroadcastChannel !== 'undefined' ? new BroadcastChannel(LOCK) : null;

  function own(granted) {
    s.owner = true;
    granted();
    return new Promise(function (resolve) { letGo = resolve; });
  }

  // Another tab wants the store: the last changes go out and land, this tab
  // stops, and the lock goes last.
  function handOver(why) {
    if (s.stopped) return;
    if (Module._TownguardHandOver) Module._TownguardHandOver();
    s.stopped = true;
    try {
      // Closed, not suspended: this tab never plays again, and a tap on its
      // message must not bring the music back.
      if (Module.SDL2 && Module.SDL2.audioContext) Module.SDL2.audioContext.close();
    } catch (e) {}
    var released = false;
    function release() {
      if (released) return;
      released = true;
      s.owner = false;
      if (s.db) drop(s.db);
      if (letGo) letGo();
      showCover(TEXT_TAKEN, null, TEXT_TAKE_OVER, takeBackHere);
    }
    console.info('townguard: ' + why);
    afterWrites(release);
    setTimeout(release, HANDOVER_TIMEOUT_MS);
  }

  function takeBackHere() {
    try {
      sessionStorage.setItem('townguard-take-over', '1');
    } catch (e) {}
    location.reload();
  }

  if (channel) {
    channel.onmessage = function (e) {
      if (e.data === 'take-over' && s.owner) handOver('another tab took the game over');
    };
  }

  function takeOver(granted) {
    showCover(TEXT_TAKING, null);
    var waiting = new AbortController();
    var done = false;
    function got() {
      done = true;
      hideCover();
      return own(granted);
    }
    function lost(e) {
      if (done && s.owner && e && e.name === 'AbortError') handOver('another tab took the store');
      else if (!done && e && e.name !== 'AbortError') warnLog('cannot take the store over:', e);
    }
    navigator.locks.request(LOCK, { signal: waiting.signal }, got).catch(lost);
    if (channel) channel.postMessage('take-over');
    // An owner that does not answer (frozen in the background) has written
    // every accepted change already; its lock is taken from it.
    setTimeout(function () {
      if (done) return;
      waiting.abort();
      navigator.locks.request(LOCK, { steal: true }, got).catch(lost);
    }, channel ? HANDOVER_TIMEOUT_MS : 0);
  }

  // Calls granted once this tab owns the store.
  function takeStore(granted) {
    if (!navigator.locks || !navigator.locks.request) {
      // Outside a secure context (a phone on the local network over http)
      // there are no Web Locks; the game plays as before.
      warnLog('no Web Locks here: another tab of the game could overwrite these saves');
      s.owner = true;
      return granted();
    }
    navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
      if (!lock) {
        var asked = false;
        try {
          asked = sessionStorage.getItem('townguard-take-over') === '1';
          sessionStorage.removeItem('townguard-take-over');
        } catch (e) {}
        if (asked) takeOver(granted);
        else showCover(TEXT_OTHER_TAB, TEXT_OTHER_TAB_MORE, TEXT_TAKE_OVER, function () { takeOver(granted); });
        return;
      }
      return own(granted);
    }).catch(function (e) {
      // Stolen: the tab that took it has the saves now.
      if (s.owner && e && e.name === 'AbortError') handOver('another tab took the store');
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency('townguard-saves');
    takeStore(function () {
      load(function () {
        // Handed over while loading: this tab never starts.
        if (!s.stopped) removeRunDependency('townguard-saves');
      });
    });
  });

  function hidden() {
    if (runtimeInitialized && Module._TownguardPageHidden && !s.stopped) Module._TownguardPageHidden();
  }
  window.addEventListener('pagehide', hidden);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') hidden();
  });
})();
