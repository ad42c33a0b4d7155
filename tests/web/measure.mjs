// Figures for the web build, printed, not judged (tests never time things):
// download sizes raw, gzip and brotli; the time from navigation to the first
// frame in headless Chromium; and the game's work per frame on a 9 x 9 level.
// Usage: node tests/web/measure.mjs (after cmake --build --preset web)
import { readFileSync, readdirSync, existsSync } from 'node:fs';
import path from 'node:path';
import { gzipSync, brotliCompressSync, constants } from 'node:zlib';
import { openGame, load, levelReady, gameState, bottleWithNeighbour, webDir } from './harness.mjs';

// The first download: the page, its style and script, the program and its data, and
// the app's manifest and service worker where the build has them. Compressed
// sizes are those of the .br and .gz files the build wrote beside them
// (scripts/precompress.mjs), computed alike where it wrote none.
const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
const firstDownload = ['index.html', 'page.css', 'page.js', 'pourfall.js', 'pourfall.wasm', 'pourfall.data', 'sw.js',
                       ...readdirSync(webDir).filter((f) => f.endsWith('.webmanifest'))]
  .filter((f) => existsSync(path.join(webDir, f)));
const compressed = (file, suffix, compress) => {
  const written = path.join(webDir, `${file}.${suffix}`);
  return existsSync(written) ? readFileSync(written).length : compress(readFileSync(path.join(webDir, file))).length;
};
let total = { raw: 0, gzip: 0, brotli: 0 };
for (const file of firstDownload) {
  const raw = readFileSync(path.join(webDir, file)).length;
  const gzip = compressed(file, 'gz', (bytes) => gzipSync(bytes, { level: 9 }));
  const brotli = compressed(file, 'br', (bytes) =>
    brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }));
  total = { raw: total.raw + raw, gzip: total.gzip + gzip, brotli: total.brotli + brotli };
  console.log(`${file.padEnd(20)} ${kb(raw).padStart(8)}  gzip ${kb(gzip).padStart(8)}  brotli ${kb(brotli).padStart(8)}`);
}
console.log(`${'first download'.padEnd(20)} ${kb(total.raw).padStart(8)}  gzip ${kb(total.gzip).padStart(8)}  brotli ${kb(total.brotli).padStart(8)}`);

const game = await openGame();
try {
  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    const page = await game.context.newPage();
    page.base = game.base;
    await load(page, '?level-id=001');
    firsts.push(await page.evaluate(() => Module.firstFrameMs));
    await page.close();
  }
  firsts.sort((a, b) => a - b);
  console.log(`first frame: median ${firsts[2].toFixed(0)} ms of 5 loads (${firsts.map((t) => t.toFixed(0)).join(', ')})`);

  const page = await game.context.newPage();
  page.base = game.base;
  await load(page, '?level-id=011&seed=1');
  const state = await levelReady(page);
  await page.waitForTimeout(3000);  // the board drops in and settles
  const shown = await page.evaluate(() => new Promise((resolve) => {
    const stamps = [];
    const step = (t) => (stamps.push(t) < 301 ? requestAnimationFrame(step) : resolve(stamps));
    requestAnimationFrame(step);
  }));
  const gaps = shown.slice(1).map((t, i) => t - shown[i]).sort((a, b) => a - b);
  const { frameTimes } = await gameState(page);
  console.log(`9 x 9 level (${state.tiles.length} bottles), idle: game work per frame median ` +
              `${frameTimes.medianMs.toFixed(2)} ms, p95 ${frameTimes.p95Ms.toFixed(2)} ms over ${frameTimes.frames} frames; ` +
              `display frame interval median ${gaps[150].toFixed(1)} ms`);

  // A whole move: a tap on a bottle beside one of its colour, then 3 s of pouring and refilling.
  const now = await gameState(page);
  const bottle = bottleWithNeighbour(now);
  const box = await page.locator('#canvas').boundingBox();
  await page.evaluate(() => Module.restartFrameTimes());
  await page.mouse.click(box.x + (bottle.canvas[0] * box.width) / now.screen[0], box.y + (bottle.canvas[1] * box.height) / now.screen[1]);
  await page.waitForTimeout(3000);
  const moved = await gameState(page);
  console.log(`9 x 9 level, one move (${now.RemainingMoves - moved.RemainingMoves} spent): game work per frame median ` +
              `${moved.frameTimes.medianMs.toFixed(2)} ms, p95 ${moved.frameTimes.p95Ms.toFixed(2)} ms over ${moved.frameTimes.frames} frames`);
  await page.close();
} finally {
  await game.close();
}
