// The web build measured as a mid-range phone would run it, printed, not
// judged (tests never time things): Chromium's DevTools protocol slows the
// page's processor 4x and its network to a slow mobile line (1.6 Mbit/s down,
// 150 ms latency). Figures: time from navigation to the first frame over that
// line with nothing cached, and again once the service worker holds the
// files; the game's work per frame over 10 s at rest and 10 s of moves on a
// 9 x 9 level at 4x.
// Usage: node tests/web/measure-phone.mjs   (after cmake --build --preset web)
import { openGame, load, levelReady, gameState, bottleWithNeighbour, toPage } from './harness.mjs';

const slowLine = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function throttled(page, { cpu = 1, network = null }) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  if (network) await cdp.send('Network.emulateNetworkConditions', network);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  return cdp;
}

async function firstFrame(context, base, url, before = async () => {}) {
  const page = await context.newPage();
  page.base = base;
  await before(page);
  await throttled(page, { cpu: 4, network: slowLine });
  await page.goto(new URL(url, base).href);
  await page.waitForSelector('body[data-state=playing]', { timeout: 120000 });
  const ms = await page.evaluate(() => Module.firstFrameMs);
  return { page, ms };
}

const game = await openGame();
try {
  // Nothing cached: a fresh context per run.
  const cold = [];
  for (let i = 0; i < 3; ++i) {
    const context = await game.browser.newContext({ viewport: { width: 390, height: 844 } });
    const { ms } = await firstFrame(context, game.base, '?level-id=001');
    cold.push(ms);
    await context.close();
  }
  cold.sort((a, b) => a - b);
  console.log(`first frame, 4x CPU, slow line, nothing cached: median ${cold[1].toFixed(0)} ms ` +
              `(${cold.map((t) => t.toFixed(0)).join(', ')})`);

  // The player's page installs its service worker after the first frame; a
  // later launch takes every file from it.
  const context = await game.browser.newContext({ viewport: { width: 390, height: 844 } });
  const first = await context.newPage();
  await first.goto(game.base);
  await first.waitForSelector('body[data-state=playing]', { timeout: 60000 });
  const worker = await first.evaluate(async () => {
    if (!('serviceWorker' in navigator)) return false;
    for (let i = 0; i < 200 && !navigator.serviceWorker.controller; ++i) await new Promise((r) => setTimeout(r, 100));
    return !!navigator.serviceWorker.controller;
  });
  await first.close();
  if (worker) {
    const cached = [];
    for (let i = 0; i < 3; ++i) {
      const { page, ms } = await firstFrame(context, game.base, './');
      cached.push(ms);
      await page.close();
    }
    cached.sort((a, b) => a - b);
    console.log(`first frame, 4x CPU, slow line, from the service worker: median ${cached[1].toFixed(0)} ms ` +
                `(${cached.map((t) => t.toFixed(0)).join(', ')})`);
  } else {
    console.log('first frame from the service worker: no worker took the page (is sw.js in the build?)');
  }
  await context.close();

  // Frames at 4x on a 9 x 9 level.
  const page = await game.context.newPage();
  page.base = game.base;
  await load(page, '?level-id=011&seed=1');
  await levelReady(page);
  await sleep(3000);  // the board drops in and settles
  await throttled(page, { cpu: 4 });
  const summary = (s) => `median ${s.medianMs.toFixed(2)} ms, p95 ${s.p95Ms.toFixed(2)} ms over ${s.frames} frames`;
  await page.evaluate(() => Module.restartFrameTimes());
  await sleep(10000);
  console.log(`9 x 9 level at rest, 4x CPU: game work per frame ${summary((await gameState(page)).frameTimes)}`);

  await page.evaluate(() => Module.restartFrameTimes());
  let moves = 0;
  const end = Date.now() + 10000;
  while (Date.now() < end) {
    const state = await gameState(page);
    const bottle = bottleWithNeighbour(state) ?? state.tappable[0];
    if (state.State !== 'Playing') break;
    if (bottle) {
      const { x, y } = await toPage(page, state, bottle.canvas);
      await page.mouse.click(x, y);
      ++moves;
    }
    await sleep(1500);
  }
  console.log(`9 x 9 level, ${moves} moves in 10 s, 4x CPU: game work per frame ${summary((await gameState(page)).frameTimes)}`);
  await page.close();
} finally {
  await game.close();
}
