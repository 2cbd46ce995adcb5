// The browser build's drawing when the GPU goes away: a WebGL context the
// browser takes away and gives back (as a phone does to a page in the
// background, or after a GPU reset), and a browser without WebGL at all,
// where SDL's software renderer draws at a phone's pixel density.
//
//   node --test tests/web/render.test.mjs   (tests/web/run sets everything up)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import {
  cards, frames, launch, newPlace, open, phone, shots, summonButton, tap, until, useBrowser,
} from './helpers.mjs';

useBrowser();

// A screenshot of the page as rows of RGB pixels: { width, height, at(x, y) }.
// Chromium writes 8-bit RGB or RGBA PNGs without interlacing; only those are read.
async function picture(page) {
  const png = Buffer.from(await page.screenshot({ type: 'png' }));
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.toString('ascii', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.equal(body[8], 8, 'an 8-bit screenshot');
      channels = { 2: 3, 6: 4 }[body[9]];
      assert.ok(channels && body[12] === 0, 'an RGB or RGBA screenshot without interlacing');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? pixels[y * stride + i - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const corner = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
      let value = line[i];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
        value += pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      pixels[y * stride + i] = value & 255;
    }
  }
  return {
    width,
    height,
    at: (x, y) => {
      const i = y * stride + x * channels;
      return [pixels[i], pixels[i + 1], pixels[i + 2]];
    },
  };
}

// Share of the pixels in [x0, x1) x [y0, y1) (fractions of the picture) that
// are not black, sampled every third pixel.
function litShare(p, x0 = 0, y0 = 0, x1 = 1, y1 = 1) {
  let lit = 0;
  let all = 0;
  for (let y = Math.floor(y0 * p.height); y < Math.floor(y1 * p.height); y += 3) {
    for (let x = Math.floor(x0 * p.width); x < Math.floor(x1 * p.width); x += 3) {
      const [r, g, b] = p.at(x, y);
      lit += r + g + b > 30 ? 1 : 0;
      all++;
    }
  }
  return lit / all;
}

// Share of cells of 24 x 24 pixels whose average colours differ by more
// than 24 of 255 in some channel: what moved or changed between two pictures
// of the same screen.
function changedCells(a, b) {
  const cell = 24;
  let changed = 0;
  let all = 0;
  for (let cy = 0; cy + cell <= a.height; cy += cell) {
    for (let cx = 0; cx + cell <= a.width; cx += cell) {
      const sum = [0, 0, 0, 0, 0, 0];
      for (let y = cy; y < cy + cell; y += 2) {
        for (let x = cx; x < cx + cell; x += 2) {
          const p = a.at(x, y);
          const q = b.at(x, y);
          for (let i = 0; i < 3; i++) {
            sum[i] += p[i];
            sum[i + 3] += q[i];
          }
        }
      }
      const n = (cell / 2) * (cell / 2);
      const off = [0, 1, 2].some((i) => Math.abs(sum[i] - sum[i + 3]) / n > 24);
      changed += off ? 1 : 0;
      all++;
    }
  }
  return changed / all;
}

test('a lost WebGL context comes back and the picture with it', async () => {
  const context = await newPlace();
  const page = await open(context);
  assert.ok(await page.evaluate(() => Module.ctx instanceof WebGLRenderingContext ||
    (typeof WebGL2RenderingContext !== 'undefined' && Module.ctx instanceof WebGL2RenderingContext)),
  'the game draws with WebGL');
  await frames(page, 30);
  const before = await picture(page);
  assert.ok(litShare(before) > 0.5, 'the game is on screen');

  await page.evaluate(() => {
    window.loseContext = Module.ctx.getExtension('WEBGL_lose_context');
    window.loseContext.loseContext();
  });
  await until(page, () => page.evaluate(() => Module.ctx.isContextLost()), 'the context to be lost', 120);
  await frames(page, 10);
  const lost = await picture(page);
  // The page shows through where the game was.
  const gone = changedCells(before, lost);
  assert.ok(gone > 0.5, `the game's picture is gone while the context is lost (${(100 * gone).toFixed(0)}% changed)`);

  await page.evaluate(() => window.loseContext.restoreContext());
  await until(page, () => page.evaluate(() => !Module.ctx.isContextLost()), 'the context to come back', 300);
  await frames(page, 30);
  const back = await picture(page);
  await page.screenshot({ path: join(shots, 'phone-context-restored.png') });
  const changed = changedCells(before, back);
  console.log(`context restored: ${(100 * litShare(back)).toFixed(0)}% of the screen lit (before ` +
    `${(100 * litShare(before)).toFixed(0)}%), ${(100 * changed).toFixed(1)}% of its cells changed`);
  assert.ok(litShare(back) > 0.9 * litShare(before), 'the picture is back');
  // Zombies walk and labels count on meanwhile; the screen is the same one.
  assert.ok(changed < 0.15, `${(100 * changed).toFixed(1)}% of the cells changed`);

  // And the game still plays.
  await tap(page, await summonButton(page));
  await until(page, async () => (await cards(page)).length === 1, 'a card from a tap after the restore', 120);
  await context.close();
});

test('without WebGL the software picture fills the page at a high pixel density', async () => {
  const profile = mkdtempSync(join(tmpdir(), 'townguard-chromium-'));
  const noGl = await launch(profile, ['--disable-webgl', '--disable-3d-apis']);
  try {
    const context = await noGl.createBrowserContext();
    const page = await open(context, phone);
    assert.ok(await page.evaluate(() => Module.ctx instanceof CanvasRenderingContext2D), 'drawn in software');
    await frames(page, 10);
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    // The software renderer's picture is a CSS pixel per canvas pixel; the
    // canvas then holds exactly it.
    assert.deepEqual(size, [phone.width, phone.height], 'the canvas is as large as the picture drawn');
    const shot = await picture(page);
    await page.screenshot({ path: join(shots, 'phone-software.png') });
    // The portrait screen fills the width, between bars above and below
    // (9 % of the height each at this size); its bottom bar runs the whole
    // width. Drawn at the wrong size, all but the top left quarter was black.
    const bottomRight = litShare(shot, 0.5, 0.78, 1, 0.9);
    const topLeft = litShare(shot, 0, 0.1, 0.5, 0.5);
    console.log(`software at ${phone.deviceScaleFactor}x: bottom right ${(100 * bottomRight).toFixed(0)}% lit, ` +
      `top left ${(100 * topLeft).toFixed(0)}%`);
    assert.ok(bottomRight > 0.5, 'the bottom right of the page is drawn');
    assert.ok(topLeft > 0.5, 'the top left of the page is drawn');
    // A tap where the summon button is drawn reaches it.
    await tap(page, await summonButton(page));
    await until(page, async () => (await cards(page)).length === 1, 'a card from a tap on the drawn button', 120);
    await context.close();
  } finally {
    await noGl.close();
    rmSync(profile, { recursive: true, force: true });
  }
});
