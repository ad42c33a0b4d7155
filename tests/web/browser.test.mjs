// The web build in a real browser: it loads, shows a level in its colours,
// takes a tap, and keeps the save across reloads and closed tabs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { openGame, load, gameState, levelReady, toPage, bottleWithNeighbour, root } from './harness.mjs';

let game;
before(async () => {
  game = await openGame();
});
after(async () => {
  await game?.close();
});

async function newPage() {
  const page = await game.context.newPage();
  page.base = game.base;
  return page;
}

function hex(text) {
  const n = parseInt(text.slice(1, 7), 16);
  return [(n >> 16) & 255, (n >> 8) & 255, n & 255];
}

function colourFile(id) {
  return JSON.parse(readFileSync(path.join(root, 'assets/colors', `${id}.json`), 'utf8'));
}

test('the page shows a level whose bottles are drawn in their own liquid colours', async () => {
  const page = await newPage();
  await load(page, '?level-id=004&seed=7');
  const state = await levelReady(page);
  assert.equal(state.level, 4);
  const ids = [...new Set(state.tappable.map((t) => t.color))];
  assert.ok(ids.length >= 3, `colours on the board: ${ids}`);
  const palette = ids.map((id) => {
    const c = colourFile(id);
    return { id, shades: [hex(c.LiquidColor), hex(c.BottomColor)] };
  });

  const png = (await page.locator('#canvas').screenshot()).toString('base64');
  const box = await page.locator('#canvas').boundingBox();
  const scale = box.width / state.screen[0];
  const points = state.tappable.map((t) => ({ color: t.color, x: t.canvas[0] * scale, y: t.canvas[1] * scale }));
  // The colourful pixels in the strip below each bottle's middle, where its
  // liquid settles, vote for the palette colour nearest each of them.
  const seen = await page.evaluate(async ({ png, points, palette, reach }) => {
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
    const canvas = new OffscreenCanvas(image.width, image.height);
    const g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    const pixels = g.getImageData(0, 0, image.width, image.height).data;
    const nearest = (rgb) => {
      let best = null, bestDistance = Infinity;
      for (const { id, shades } of palette) {
        for (const s of shades) {
          const d = (s[0] - rgb[0]) ** 2 + (s[1] - rgb[1]) ** 2 + (s[2] - rgb[2]) ** 2;
          if (d < bestDistance) [best, bestDistance] = [id, d];
        }
      }
      return best;
    };
    return points.map(({ x, y }) => {
      const votes = {};
      for (let dy = 0; dy <= reach; ++dy) {
        for (let dx = -reach / 3; dx <= reach / 3; ++dx) {
          const px = Math.round(x + dx), py = Math.round(y + dy);
          if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
          const i = 4 * (py * image.width + px);
          const rgb = [pixels[i], pixels[i + 1], pixels[i + 2]];
          if (Math.max(...rgb) - Math.min(...rgb) < 60) continue;  // glass, background, symbols
          const id = nearest(rgb);
          votes[id] = (votes[id] || 0) + 1;
        }
      }
      return Object.entries(votes).sort((a, b) => b[1] - a[1])[0]?.[0] ?? null;
    });
  }, { png, points, palette, reach: 30 * scale });

  const right = seen.filter((id, i) => id === points[i].color).length;
  assert.ok(right >= 0.9 * points.length, `${right} of ${points.length} bottles in their colour: ${seen}`);
  assert.equal(new Set(seen).size, ids.length, 'every board colour appears');
  await page.close();
});

async function tapSpendsAMove(page, tap) {
  await load(page, '?level-id=001&seed=3');
  await levelReady(page);
  // Level 1 opens with the first-tap tutorial: only the bottle it lights up
  // takes a tap, and that tap pours, as a new player's would.
  await page.waitForFunction(() => JSON.parse(Module.gameState()).tappable.length === 1, null, { timeout: 10000 });
  const before = await gameState(page);
  assert.equal(before.movesLabel, String(before.RemainingMoves));
  const [bottle] = before.tappable;
  await tap(await toPage(page, before, bottle.canvas));
  await page.waitForFunction((moves) => JSON.parse(Module.gameState()).RemainingMoves === moves - 1,
                             before.RemainingMoves, { timeout: 10000 });
  assert.equal((await gameState(page)).movesLabel, String(before.RemainingMoves - 1));
}

const soundState = (page) => page.evaluate(() => Module.SDL2?.audioContext?.state);

test('a click on a bottle spends a move, the moves label shows it, and the sound is playing after it', async () => {
  const page = await newPage();
  // Whether headless Chromium holds sound back before the first tap varies
  // from run to run; after a tap every browser lets it play.
  await tapSpendsAMove(page, ({ x, y }) => page.mouse.click(x, y));
  assert.equal(await soundState(page), 'running');
  // A hidden tab's game stands still, and so does its sound, until it is shown again.
  const showTab = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await showTab(true);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended');
  await showTab(false);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running');
  await page.close();
});

test('the canvas stays portrait and sharp on a phone and in a wide window, and a touch or click spends a move', async () => {
  const screens = [
    { name: 'a wide window', viewport: { width: 960, height: 540 }, deviceScaleFactor: 1, hasTouch: false },
    { name: 'a phone', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  ];
  for (const { name, ...device } of screens) {
    const context = await game.browser.newContext(device);
    const page = await context.newPage();
    page.base = game.base;
    await tapSpendsAMove(page, ({ x, y }) => (device.hasTouch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y)));
    // Only a phone held sideways is asked to turn (tests/web/page.test.mjs).
    assert.equal(await page.locator('#turn').isVisible(), false, `${name}: asked to turn`);
    const box = await page.locator('#canvas').boundingBox();
    const { width, height } = device.viewport;
    assert.ok(Math.abs(box.height - Math.min(height, (width * 16) / 9)) <= 1, `${name}: ${box.height} high`);
    assert.ok(Math.abs(box.width - Math.min(width, (height * 9) / 16)) <= 1, `${name}: ${box.width} wide`);
    // The drawing follows the canvas's size on the page, in the screen's own pixels.
    const { screen } = await gameState(page);
    const ratio = device.deviceScaleFactor;
    assert.ok(Math.abs(screen[0] - box.width * ratio) <= ratio && Math.abs(screen[1] - box.height * ratio) <= ratio,
              `${name}: drawn at ${screen} for ${box.width}x${box.height} at ${ratio}x`);
    await context.close();
  }
});

test('progress survives a reload and a closed tab', async () => {
  let page = await newPage();
  await load(page);
  await page.evaluate(() => localStorage.clear());
  await load(page, `?set=${encodeURIComponent('LevelsFinishedKey=1')}`);
  assert.equal((await levelReady(page)).level, 2);
  await page.reload();
  await page.waitForSelector('body[data-state=playing]');
  assert.equal((await levelReady(page)).level, 2);
  await page.close();

  page = await newPage();
  await load(page);
  assert.equal((await levelReady(page)).level, 2);
  await page.close();
});

// Taps bottles (one with a neighbour of its colour when there is one) until
// the level is won.
async function winLevel(page) {
  for (let taps = 0; taps < 40; ++taps) {
    const state = await gameState(page);
    if (state.State === 'Won') return;
    // With none to tap, a tutorial holds the game until a tap anywhere.
    const bottle = bottleWithNeighbour(state) ?? state.tappable[0];
    const { x, y } = await toPage(page, state, bottle?.canvas ?? [state.screen[0] / 2, state.screen[1] / 5]);
    await page.mouse.click(x, y);
    await page.waitForFunction((moves) => {
      const s = JSON.parse(Module.gameState());
      return s.State === 'Won' || (s.RemainingMoves !== moves && s.tappable.length > 0);
    }, state.RemainingMoves, { timeout: 10000 }).catch(() => {});
  }
  assert.fail('level not won in 40 taps');
}

test('a tab still on an earlier level that wins it leaves the further progress of another tab', async () => {
  const stale = await newPage();
  await load(stale);
  await stale.evaluate(() => localStorage.clear());
  await load(stale);
  assert.equal((await levelReady(stale)).level, 1);

  const ahead = await newPage();
  await load(ahead, `?set=${encodeURIComponent('LevelsFinishedKey=2')}`);
  assert.equal((await levelReady(ahead)).level, 3);

  await stale.bringToFront();
  await winLevel(stale);
  const saved = await stale.evaluate(() => localStorage.getItem('pourfall.save'));
  assert.match(saved, /^2 LevelsFinishedKey$/m);
  await ahead.close();
  await stale.close();
});

test('a player answers the privacy question once, and the answer outlives a reload', async () => {
  const page = await newPage();
  await load(page);
  await page.evaluate(() => localStorage.clear());
  await page.goto(game.base);  // a player's visit: no options at all
  await page.waitForSelector('body[data-state=playing]');
  const box = await page.locator('#canvas').boundingBox();
  await page.mouse.click(box.x + 0.5 * box.width, box.y + 0.803 * box.height);  // "Play"
  await levelReady(page);
  await page.reload();
  await page.waitForSelector('body[data-state=playing]');
  await levelReady(page);
  await page.close();
});

test('a damaged save is kept aside and the game starts from what can be read', async () => {
  const page = await newPage();
  await load(page);
  const cases = [
    { text: 'not a save at all', level: 1 },
    { text: 'pourfall-save 1\n2 LevelsFinishedKey\nseven totalplayercurrency\n', level: 3 },
  ];
  for (const { text, level } of cases) {
    await page.evaluate((text) => {
      localStorage.clear();
      localStorage.setItem('pourfall.save', text);
    }, text);
    page.lines.length = 0;
    await load(page);
    assert.equal((await levelReady(page)).level, level, text);
    const aside = await page.evaluate(() =>
      Object.keys(localStorage).filter((k) => k.startsWith('pourfall.save.damaged-')).map((k) => localStorage.getItem(k)));
    assert.deepEqual(aside, [text]);
    assert.ok(page.lines.some((l) => l.includes('is damaged')), page.lines.join('\n'));
    assert.match(await page.evaluate(() => localStorage.getItem('pourfall.save')), /^pourfall-save 1\n/);
  }
  await page.close();
});

test('options the game cannot start with are told on the page', async () => {
  const page = await newPage();
  await page.goto(new URL('?level-id=nosuchlevel', game.base).href);
  await page.waitForSelector('body[data-state=failed]');
  assert.match(await page.locator('#message').innerText(), /could not start/);
  await page.close();
});

test('a browser without WebAssembly or WebGL is told so instead of a blank page', async () => {
  const cases = [
    { take: () => { delete window.WebAssembly; }, says: /needs WebAssembly/ },
    { take: () => { HTMLCanvasElement.prototype.getContext = () => null; }, says: /needs WebGL/ },
  ];
  for (const { take, says } of cases) {
    const page = await newPage();
    await page.addInitScript(take);
    await page.goto(game.base);
    await page.waitForSelector('body[data-state=failed]');
    assert.match(await page.locator('#message').innerText(), says);
    await page.close();
  }
});
