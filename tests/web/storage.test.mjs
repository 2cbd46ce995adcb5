// The saves in the browser when storage misbehaves, when two tabs are open,
// when an earlier build's save is there, and over a long late battle with
// reloads. Prints the bytes a commit writes to IndexedDB.
//
//   node --test tests/web/storage.test.mjs   (tests/web/run sets everything up)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  cards, drag, env, indices, lateBattle, launch, merge, newPlace, object, open, pairOf, phone, query, saved,
  shots, sleep, started, summonButton, summonTo, tap, until, useBrowser,
} from './helpers.mjs';

useBrowser();

const storage = (page) => page.evaluate(() => {
  const s = Module.townguardStorage;
  const banner = document.getElementById('townguard-storage-banner');
  return {
    warnings: s.warnings, commits: s.commits, bytes: s.bytes, fullWrites: s.fullWrites, leftAlone: s.leftAlone,
    largest: s.largest,
    banner: banner && banner.style.display !== 'none' ? banner.textContent : null,
  };
});
const frameCount = (page) => page.evaluate(() => Module.townguard.frames);
const prefs = (page) => query(page, 'prefs list');
const cover = (page) => page.evaluate(() => {
  const c = document.getElementById('townguard-tab-cover');
  return c && c.style.display !== 'none' ? c.textContent : null;
});

// The same cards at the same places.
function sameBoard(restored, board) {
  return restored.length === board.length && indices(restored).join() === indices(board).join() &&
    board.every((c) => restored.some((r) => r.index === c.index && Math.hypot(r.x - c.x, r.y - c.y) < 2));
}

async function boardComesBack(page, board, what) {
  const restored = await until(page, async () => {
    const b = await cards(page);
    return sameBoard(b, board) ? b : null;
  }, what);
  return restored;
}

// The banner's two lines.
const notSaved = '저장할 수 없습니다.진행 상황이 저장되지 않습니다.';

// Storage failing under a running game, two ways: cleared by the browser
// (the connection closes), and every write throwing at once, which once
// recursed until the stack overflowed and the picture froze.
const faults = [
  {
    name: 'storage cleared while playing',
    async start(page) {
      const cdp = await page.createCDPSession();
      await cdp.send('Storage.clearDataForOrigin', { origin: new URL(env.url).origin, storageTypes: 'indexeddb' });
    },
    async end() {},
  },
  {
    name: 'every write throwing at once',
    async start(page) {
      await page.evaluate(() => {
        window.realTransaction = IDBDatabase.prototype.transaction;
        IDBDatabase.prototype.transaction = function () { throw new DOMException('refused', 'InvalidStateError'); };
      });
    },
    async end(page) {
      await page.evaluate(() => { IDBDatabase.prototype.transaction = window.realTransaction; });
    },
  },
];

for (const fault of faults) {
  test(`${fault.name}: the game plays on, says so once, and saves everything when storage is back`, async () => {
    const context = await newPlace();
    const page = await open(context);
    await summonTo(page, 3);
    await saved(page);

    await fault.start(page);
    // Changes while storage is failing, over several retries.
    await summonTo(page, 5);
    const framesBefore = await frameCount(page);
    await sleep(7000);
    await summonTo(page, 6);
    assert.ok((await frameCount(page)) > framesBefore + 60, 'the game kept drawing');
    const during = await storage(page);
    assert.equal(during.warnings, 1, 'the player is told once');
    if (fault.name.startsWith('every')) {
      assert.equal(during.banner, notSaved, 'in the page, in Korean');
      await page.screenshot({ path: join(shots, 'phone-not-saved.png') });
    }

    await fault.end(page);
    await saved(page);
    const after = await storage(page);
    assert.equal(after.banner, null, 'the message goes when saving works again');
    assert.equal(after.warnings, 1);
    assert.ok(after.fullWrites >= 1, 'every key written afresh');
    assert.deepEqual(page.errors, [], 'no uncaught errors (no stack overflow)');

    const board = await cards(page);
    const gold = await query(page, 'prefs get Key_Gold');
    await page.reload();
    await started(page);
    await boardComesBack(page, board, 'the board made while storage was failing');
    assert.equal(await query(page, 'prefs get Key_Gold'), gold);
    await context.close();
  });
}

// Storage unusable from the start: the first frame comes, taps work, and the
// player is told once, however many times the page tries again.
const blocked = [
  {
    name: 'indexedDB.open throwing (storage blocked)',
    prepare: () => {
      IDBFactory.prototype.open = function () { throw new DOMException('The user denied permission.', 'SecurityError'); };
    },
  },
  {
    name: 'no indexedDB at all',
    prepare: () => { Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true }); },
  },
];

for (const start of blocked) {
  test(`${start.name}: the game starts and plays, and says once that nothing is saved`, async () => {
    const context = await newPlace();
    const page = await open(context, undefined, { prepare: (p) => p.evaluateOnNewDocument(start.prepare) });
    const loading = await page.evaluate(() => document.getElementById('loading')?.hidden ?? true);
    assert.equal(loading, true, 'no loading screen left over the game');
    await summonTo(page, 3);
    await sleep(7000);  // past two retries
    await summonTo(page, 4);
    const s = await storage(page);
    assert.equal(s.warnings, 1);
    assert.equal(s.banner, notSaved);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
}

test('a save the page could not read at start is not overwritten when storage comes back', async () => {
  const context = await newPlace();
  const first = await open(context);
  await summonTo(first, 3);
  await saved(first);
  const board = await cards(first);
  await first.close();

  // The first open fails; the retries succeed.
  const page = await open(context, undefined, {
    prepare: (p) => p.evaluateOnNewDocument(() => {
      const real = IDBFactory.prototype.open;
      let refused = false;
      IDBFactory.prototype.open = function (...args) {
        if (!refused && args[0] === 'townguard') {
          refused = true;
          throw new DOMException('blocked', 'SecurityError');
        }
        return real.apply(this, args);
      };
    }),
  });
  assert.equal((await cards(page)).length, 0, 'a fresh board: the save was not read');
  await summonTo(page, 1);
  await until(page, async () => (await storage(page)).leftAlone, 'the storage to come back');
  await page.close();

  const again = await open(context);
  await boardComesBack(again, board, 'the save from before');
  await context.close();
});

test('two tabs: one plays, the other offers to take over, and no accepted change is lost', async () => {
  const context = await newPlace();
  const a = await open(context);
  await summonTo(a, 3);

  const b = await open(context, phone, { start: false });
  await until(b, async () => (await cover(b)) === '다른 탭에서 게임이 열려 있습니다.여기서 하면 다른 탭은 멈춥니다.여기서 하기', 'the second tab to say so');
  await b.screenshot({ path: join(shots, 'phone-second-tab.png') });
  assert.equal(await b.evaluate(() => Module.townguard.frames), 0, 'the second tab does not play');

  // Accepted in the first tab just before the takeover, not waited for.
  await a.bringToFront();
  const merged = (await cards(a)).length;
  await tap(a, await summonButton(a));
  await until(a, async () => (await cards(a)).length === merged + 1, 'a summon in the first tab');
  const board = await cards(a);
  await b.bringToFront();
  await b.tap('#townguard-take-over');
  await started(b);
  await boardComesBack(b, board, 'the first tab\'s board in the second');

  assert.equal(await cover(a), '다른 탭에서 게임을 이어서 합니다. 이 탭은 멈췄습니다.여기서 하기');
  await a.bringToFront();
  await a.screenshot({ path: join(shots, 'phone-tab-taken.png') });
  await b.bringToFront();
  const stoppedAt = await frameCount(a);
  await sleep(500);
  assert.equal(await frameCount(a), stoppedAt, 'the first tab stopped');

  // The second tab plays on and saves; the first takes it back with a tap.
  await summonTo(b, 5);
  const later = await cards(b);
  await a.bringToFront();
  await a.tap('#townguard-take-over');
  await a.waitForNavigation();
  await started(a);
  await boardComesBack(a, later, 'the second tab\'s board back in the first');
  assert.ok(await cover(b), 'the second tab stopped in its turn');
  assert.deepEqual([...a.errors, ...b.errors], []);
  await context.close();
});

test('a save of the earlier build (the store\'s files in IDBFS) is moved over once', async () => {
  const context = await newPlace();
  const first = await open(context);
  await summonTo(first, 3);
  const board = await merge(first);
  await saved(first);
  const files = await first.evaluate(() => Module.townguardStorage.storeFiles());
  assert.ok(files['/data/prefs.sqlite3']?.length > 0);
  await context.close();

  // What an earlier build left: IDBFS's database of the data folder.
  const place = await newPlace();
  const page = await place.newPage();
  await page.goto(new URL('no-such-page', env.url).href);
  await page.evaluate((stored) => new Promise((done, fail) => {
    const request = indexedDB.open('/data', 21);
    request.onupgradeneeded = () => request.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
    request.onerror = () => fail(request.error);
    request.onsuccess = () => {
      const tx = request.result.transaction(['FILE_DATA'], 'readwrite');
      const store = tx.objectStore('FILE_DATA');
      store.put({ timestamp: new Date(), mode: 16877 }, '/data');
      for (const [path, bytes] of Object.entries(stored)) {
        store.put({ timestamp: new Date(), mode: 33206, contents: new Uint8Array(bytes) }, path);
      }
      tx.oncomplete = () => { request.result.close(); done(); };
      tx.onerror = () => fail(tx.error);
    };
  }), files);
  await page.setViewport(phone);
  await page.goto(env.url);
  await started(page);
  await boardComesBack(page, board, 'the earlier build\'s board');
  await until(page, async () => (await page.evaluate(async () =>
    !(await indexedDB.databases()).some((d) => d.name === '/data'))), 'the old copy to be deleted');
  await page.reload();
  await started(page);
  await boardComesBack(page, board, 'the board from the records alone');
  await place.close();
});

// As the old copy of the whole store did: a browser killed (SIGKILL) right
// after a merge, without waiting for the save, keeps the merge.
test('a merge is kept when the browser is killed right after it', async () => {
  const profile = mkdtempSync(join(tmpdir(), 'townguard-killed-'));
  try {
    const first = await launch(profile);
    const page = await open(first.defaultBrowserContext());
    await summonTo(page, 3);
    const board = await merge(page);
    const exited = new Promise((done) => first.process().once('exit', done));
    first.process().kill('SIGKILL');
    await exited;

    const second = await launch(profile);
    try {
      const again = await open(second.defaultBrowserContext());
      await boardComesBack(again, board, 'the merge after the browser was killed');
    } finally {
      await second.close();
    }
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
});

// Rounds of a late battle, each ended by a reload: every saved value comes
// back. The first round merges two heroes, so a board save is among the
// commits. Set TOWNGUARD_WEB_ROUNDS for a longer stretch.
test('a late battle played long loses nothing across reloads, writing only what changed', async () => {
  const rounds = Number(process.env.TOWNGUARD_WEB_ROUNDS || 3);
  const seconds = 20;
  const context = await newPlace();
  const page = await open(context);
  for (const words of lateBattle) assert.equal(await query(page, `prefs set ${words}`), '', words);
  await saved(page);
  await page.reload();
  await started(page);
  let board = await until(page, async () => {
    const b = await cards(page);
    return b.length === 19 ? b : null;
  }, 'the late battle board');
  let commits = 0;
  let bytes = 0;
  let largest = 0;
  let fileBytes = 0;
  let rewards = 0;
  for (let round = 0; round < rounds; round++) {
    const before = await storage(page);
    if (round === 0) {
      const [moved, target] = pairOf(board);
      await drag(page, moved, target);
      await until(page, async () => (await cards(page)).length === board.length - 1, 'a merge in the late battle');
    }
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      for (const popup of ['Popups/pnlGoldTeeth/btnGet', 'Popups/pnlUnlockReward/btnGet', 'Popups/pnlGameOver/btnGet']) {
        const button = await object(page, popup);
        if (button.found && button.active) {
          await page.touchscreen.tap(button.x, button.y);
          rewards++;
        }
      }
      await sleep(250);
    }
    await saved(page);
    const after = await storage(page);
    commits += after.commits - before.commits;
    bytes += after.bytes - before.bytes;
    largest = Math.max(largest, after.largest);
    fileBytes = Math.max(fileBytes, await page.evaluate(() => Module.townguardStorage.storeFileBytes()));
    assert.equal(after.fullWrites, before.fullWrites, 'no full rewrite in a healthy battle');
    // The battle goes on until the page goes: what it had saved is read as
    // the page is hidden, after the game's own last write.
    await page.evaluate(() => addEventListener('pagehide', () => {
      sessionStorage.setItem('kept', Module.townguardQuery('prefs list'));
      sessionStorage.setItem('board', Module.townguardQuery('cards'));
    }));
    await page.reload();
    await started(page);
    const kept = await page.evaluate(() => sessionStorage.getItem('kept'));
    board = JSON.parse(await page.evaluate(() => sessionStorage.getItem('board')));
    assert.ok(kept.includes('Key_HeroCount') && board.length >= 18);
    assert.equal(await prefs(page), kept, `round ${round + 1}: every saved value came back`);
    await boardComesBack(page, board, 'the board');
  }
  assert.ok(commits > 0);
  const perCommit = bytes / commits;
  console.log(`IndexedDB: ${perCommit.toFixed(0)} bytes per commit over ${commits} commits, the largest ${largest}` +
    ` (${rounds} rounds of ${seconds} s, a merge, ${rewards} rewards taken); the whole store's files, which` +
    ` every commit copied before: ${fileBytes} bytes`);
  assert.ok(perCommit <= 4096, `${perCommit} bytes per commit`);
  assert.ok(largest <= 4096, `the largest commit: ${largest} bytes`);
  assert.deepEqual(page.errors, []);
  await context.close();
});
