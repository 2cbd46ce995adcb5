// Plays the browser build in Debian's headless Chromium at a phone's size
// with touch: taps, a merge by dragging, saves across a reload and a closed
// tab, letterboxing when the phone is turned, audio after the first tap, and
// the frame rate of a late battle, which it prints rather than judges:
// timings vary with the machine.
//
//   node --test tests/web/browser.test.mjs   (tests/web/run sets everything up)
// SITE: the built folder (default build/web/site); SHOTS: where the
// screenshots go (default build/web).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cpus, loadavg } from 'node:os';
import { join } from 'node:path';
import {
  cards, frames, indices, lateBattle, merge, newPlace, object, open, phone, query, saved, shots, sleep, started,
  summonButton, summonTo, tap, turned, until, useBrowser,
} from './helpers.mjs';

useBrowser();

test('taps summon, drags a card onto an equal one, and the board survives a reload', async () => {
  const context = await newPlace();
  const page = await open(context);
  const firstFrame = await page.evaluate(() => Module.townguard.firstFrameAt);
  console.log(`first frame: ${Math.round(firstFrame)} ms after navigation`);

  const button = await summonButton(page);
  for (let i = 1; i <= 3; i++) {
    await tap(page, button);
    await until(page, async () => (await cards(page)).length >= i, `card ${i} after ${i} taps`, 120);
  }
  assert.equal((await cards(page)).length, 3, 'three taps, three cards');

  const board = await merge(page);
  await page.screenshot({ path: join(shots, 'phone.png') });
  await saved(page);
  await page.reload();
  await started(page);
  const restored = await until(page, async () => {
    const b = await cards(page);
    return b.length === board.length ? b : null;
  }, 'the board to come back');
  assert.deepEqual(indices(restored), indices(board));
  for (const card of board) {
    assert.ok(restored.some((r) => r.index === card.index && Math.hypot(r.x - card.x, r.y - card.y) < 2),
      `card ${card.index} back at its place`);
  }
  await context.close();
});

test('a merge is kept when the tab is closed right after it', async () => {
  const context = await newPlace();
  const page = await open(context);
  await summonTo(page, 3);
  const board = await merge(page);
  // No waiting for the save: the tab goes at once.
  await page.close({ runBeforeUnload: false });

  const again = await open(context);
  const restored = await until(again, async () => {
    const b = await cards(again);
    return b.length === board.length ? b : null;
  }, 'the board after the tab was closed');
  assert.deepEqual(indices(restored), indices(board));
  await context.close();
});

test('sound starts with the first tap', async () => {
  const context = await newPlace();
  const page = await open(context);
  const state = () => page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
  // Headless Chromium under automation lets pages play at once; a phone holds
  // the sound back until the first touch, which is what this stands for.
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  assert.equal(await state(), 'suspended');
  await tap(page, await summonButton(page));
  await until(page, async () => (await state()) === 'running', 'the audio to start', 120);
  await context.close();
});

test('a turned phone letterboxes the portrait screen and taps still land', async () => {
  const context = await newPlace();
  const page = await open(context, turned);
  await frames(page, 5);
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  assert.deepEqual(size, [turned.width * 2, turned.height * 2], 'the canvas fills the page (two pixels per CSS pixel)');
  const button = await summonButton(page);
  // The 720 x 1280 screen is 390 high here, so 219 wide, in the middle.
  const view = (turned.height * 720) / 1280;
  assert.ok(Math.abs(button.x - turned.width / 2) < 2, `the summon button is centred (${button.x})`);
  assert.ok(button.y > 0 && button.y < turned.height);
  await tap(page, button);
  await until(page, async () => (await cards(page)).length === 1, 'a card from a tap in landscape', 120);
  // Turned back, the screen fills the width again.
  await page.setViewport(phone);
  await frames(page, 5);
  const upright = await summonButton(page);
  assert.ok(Math.abs(upright.x - phone.width / 2) < 2 && upright.y > turned.height, 'back to portrait');
  await page.setViewport(turned);
  await frames(page, 5);
  await page.screenshot({ path: join(shots, 'phone-turned.png') });
  console.log(`landscape: the screen is ${view.toFixed(0)} of ${turned.width} CSS pixels wide`);
  await context.close();
});


// At the machine's own speed and with the processor slowed four times, as
// a mid-range phone is next to this machine.
for (const slowdown of [1, 4]) {
test(`frames per second over 20 s of a late battle${slowdown > 1 ? ` at ${slowdown}x CPU throttling` : ''}`, async () => {
  const context = await newPlace();
  const page = await open(context);
  const cdp = await page.createCDPSession();
  for (const words of lateBattle) assert.equal(await query(page, `prefs set ${words}`), '', words);
  await saved(page);
  await page.reload();
  await started(page);
  await until(page, async () => (await cards(page)).length === 19, 'the late battle board');
  // As a player would, take the gold-teeth reward when its popup stops the
  // battle, so every measured frame is a battle frame.
  const popup = 'Popups/pnlGoldTeeth/btnGet';
  let playing = true;
  let rewards = 0;
  const player = (async () => {
    while (playing) {
      const button = await object(page, popup);
      if (button.found && button.active) {
        await page.touchscreen.tap(button.x, button.y);
        rewards++;
      }
      await sleep(250);
    }
  })();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  // The wave walks in and the heroes start throwing.
  await sleep(5000);
  const sample = () => page.evaluate(() => [Module.townguard.frames, performance.now(), Module.townguard.busy]);
  const start = await sample();
  await sleep(20_000);
  const end = await sample();
  playing = false;
  await player;
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  if (slowdown === 1) await page.screenshot({ path: join(shots, 'phone-battle.png') });
  const fps = ((end[0] - start[0]) * 1000) / (end[1] - start[1]);
  const how = slowdown > 1 ? ` at ${slowdown}x CPU throttling` : '';
  console.log(`late battle${how}: ${fps.toFixed(1)} frames per second over ${((end[1] - start[1]) / 1000).toFixed(1)} s`);
  console.log(`  the program's own work: ${((end[2] - start[2]) / (end[0] - start[0])).toFixed(2)} ms a frame;` +
    ` gold-teeth rewards taken: ${rewards}; load average ${loadavg()[0].toFixed(1)} on ${cpus().length} cores`);
  assert.ok(end[0] > start[0], 'the game kept drawing');
  assert.equal((await cards(page)).length, 19, 'still the late battle');
  await context.close();
});
}
