// Screenshots, for looking at, of every tutorial and tile introduction of
// the shipped levels, as a new player on a 390 x 844 phone sees them in the
// browser: one save plays the teaching levels in play order, so each shows
// what is new by then; each canvas is shot once it is up and still, then
// closed as a player would (the bottle or bomb it asks for, else a tap on
// the dark overlay) to bring on the next. A canvas asking for a drawn chain
// is shot and left open: none comes after it.
// Not a test: it judges nothing, and the waits are real time.
// Usage: node tests/web/shots.mjs OUTDIR [LEVEL-ID...]   (after cmake --build --preset web;
// SHOTS_DEBUG=1 prints how much each tap changed the screen)
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { openGame, load, gameState, toPage, root } from './harness.mjs';

// The levels that teach something, by file id, in play order.
const teaching = ['001', '002', '003', '004', '005', '006', '013', '014', '015', '016', '017', '019',
                  '021', '024', '025', '027', '028', '029'];
const order = JSON.parse(readFileSync(path.join(root, 'assets/levels.json'), 'utf8'));
const tutorialLevels = [...order.initialLevels, ...order.mainRotation].filter((id) => teaching.includes(id));
const viewport = { width: 390, height: 844 };
const poll = 250;           // ms between looks at the game
const stillFor = 4;         // looks that must agree before a canvas counts as up
const waitForNext = 12000;  // ms a closed canvas's successor may take to come

const [outDir, ...only] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: node tests/web/shots.mjs OUTDIR [LEVEL-ID...]');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// World to canvas pixels, from a frame with the board's bottles tappable:
// the bottles' columns and rows, in the dump's world units and on the canvas,
// span the same board.
function boardMap(state) {
  const bottles = state.tiles.filter((t) => t.class === 'NormalTile' && t.inSlot);
  if (state.tappable.length < 2 || bottles.length !== state.tappable.length) return null;
  const span = (values) => [Math.min(...values), Math.max(...values)];
  const [wx0, wx1] = span(bottles.map((t) => t.x)), [wy0, wy1] = span(bottles.map((t) => t.y));
  const [cx0, cx1] = span(state.tappable.map((t) => t.canvas[0]));
  const [cy0, cy1] = span(state.tappable.map((t) => t.canvas[1]));
  if (wx1 - wx0 < 1e-3 || wy1 - wy0 < 1e-3) return null;
  return ([x, y]) => [cx0 + ((x - wx0) * (cx1 - cx0)) / (wx1 - wx0), cy1 - ((y - wy0) * (cy1 - cy0)) / (wy1 - wy0)];
}

// The canvas as the page shows it, decoded in the page: the pixels stay
// there, under `name`, for brightness() and changed().
async function grab(page, name) {
  const png = (await page.locator('#canvas').screenshot()).toString('base64');
  await page.evaluate(async ({ png, name }) => {
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
    const canvas = new OffscreenCanvas(image.width, image.height);
    const g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    (window.shots ||= {})[name] = g.getImageData(0, 0, image.width, image.height).data;
  }, { png, name });
}

// The mean brightness of a grabbed canvas, 0 to 255: the overlay darkens it.
async function brightness(page, name) {
  return page.evaluate((name) => {
    const p = window.shots[name];
    let sum = 0;
    for (let i = 0; i < p.length; i += 4) sum += 0.3 * p[i] + 0.59 * p[i + 1] + 0.11 * p[i + 2];
    return sum / (p.length / 4);
  }, name);
}

// The share of pixels that differ between two grabs: the hand's pulse moves
// little, a canvas closing or the next one coming changes much.
async function changed(page, a, b) {
  return page.evaluate(([a, b]) => {
    const p = window.shots[a], q = window.shots[b];
    if (!p || !q || p.length !== q.length) return 1;
    let n = 0;
    for (let i = 0; i < p.length; i += 4) {
      if (Math.max(Math.abs(p[i] - q[i]), Math.abs(p[i + 1] - q[i + 1]), Math.abs(p[i + 2] - q[i + 2])) > 40) ++n;
    }
    return n / (p.length / 4);
  }, [a, b]);
}

// Waits until the game stands still, most of its bottles switched off and the
// canvas darkened (a tutorial canvas is up), looking unlike the last one shot;
// null after `limit` ms. seen.bright is the brightest the level has looked.
async function canvasUp(page, limit, seen) {
  let last = null, same = 0;
  for (const end = Date.now() + limit; Date.now() < end; await sleep(poll)) {
    const s = await gameState(page);
    seen.map = boardMap(s) || seen.map;
    await grab(page, 'now');
    const bright = await brightness(page, 'now');
    seen.bright = Math.max(seen.bright, bright);
    const key = JSON.stringify([s.State, s.RemainingMoves, s.tappable, s.bombs, s.tiles.map((t) => [t.x, t.y])]);
    same = key === last ? same + 1 : 0;
    last = key;
    const off = s.tiles.filter((t) => t.class === 'NormalTile').length - s.tappable.length;
    const dark = bright < 0.8 * seen.bright;
    if (same >= stillFor && dark && s.State === 'Playing' && off > 0 && s.tappable.length <= 1 &&
        (!seen.shot || (await changed(page, 'now', 'shot')) > 0.015)) {
      await grab(page, 'shot');
      seen.shot = true;
      return s;
    }
  }
  return null;
}

// Closes the canvas as a player would.
async function answer(page, state, seen) {
  const at = (p) => toPage(page, state, p);
  if (state.tappable.length === 1) {
    const p = await at(state.tappable[0].canvas);
    await page.mouse.click(p.x, p.y);
  } else {
    // A tap on the overlay, low down, away from the hole and the top bar;
    // if that closes nothing, the canvas asks for a bomb: a press on any
    // other one does nothing, the overlay's colliders being off.
    await grab(page, 'asked');
    const tapped = async (p) => {
      const q = await at(p);
      await page.mouse.click(q.x, q.y);
      await sleep(700);
      await grab(page, 'after');
      const share = await changed(page, 'asked', 'after');
      if (process.env.SHOTS_DEBUG) console.log(`  tap at ${p.map(Math.round)}: ${(100 * share).toFixed(1)}% changed`);
      return share > 0.015;
    };
    if (await tapped([state.screen[0] / 2, state.screen[1] * 0.97])) return;
    for (const bomb of seen.map ? state.bombs.filter((b) => !b.spent) : []) {
      if (await tapped(seen.map([bomb.x, bomb.y]))) return;
    }
  }
}

const game = await openGame();
try {
  const context = await game.browser.newContext({ viewport });
  for (const id of only.length ? only : tutorialLevels) {
    const page = await context.newPage();
    page.base = game.base;
    await load(page, `?level-id=${id}&seed=1&consent=decline`);
    const seen = { map: null, bright: 0, shot: false };
    for (let n = 1; ; ++n) {
      const up = await canvasUp(page, n === 1 ? 20000 : waitForNext, seen);
      if (!up) {
        if (n === 1) {
          await page.screenshot({ path: path.join(outDir, `${id}-none.png`) });
          console.log(`${id}: no tutorial came up (${id}-none.png)`);
        }
        break;
      }
      const file = `${id}-${n}.png`;
      await page.screenshot({ path: path.join(outDir, file) });
      console.log(`${id}: ${file} (${up.tappable.length} bottles on, ${up.bombs.length} bombs)`);
      await answer(page, up, seen);
    }
    const errors = page.lines.filter((l) => /pageerror|error/i.test(l));
    if (errors.length) console.log(`${id}: ${errors.join('; ')}`);
    await page.close();
  }
} finally {
  await game.close();
}
