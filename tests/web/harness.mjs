// Serves the web build on a free local port and opens it in Debian's
// Chromium, headless, through playwright-core (which downloads no browser).
import { spawn, execFileSync } from 'node:child_process';
import { createServer } from 'node:net';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { chromium } from 'playwright-core';

export const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const webDir = process.env.POURFALL_WEB_DIR || path.join(root, 'build/web/web');

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitForServer(url, child) {
  for (let i = 0; i < 100; ++i) {
    if (child.exitCode !== null) throw new Error(`scripts/serve-web stopped (exit ${child.exitCode})`);
    try {
      if ((await fetch(url)).ok) return;
    } catch {}
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`nothing answered at ${url}`);
}

export function chromiumPath() {
  if (process.env.POURFALL_CHROMIUM) return process.env.POURFALL_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (apt-get install chromium, or scripts/bootstrap --web)');
}

// The network is closed: nothing may phone home. WebGL draws in software.
export const browserFlags = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
                             '--no-first-run', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];

// The web folder served on a free local port, with the development page
// beside it. close() stops the server.
export async function serve(folder = webDir) {
  const port = await freePort();
  const server = spawn(path.join(root, 'scripts/serve-web'), ['--dev', '--port', String(port), folder],
                       { stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}/`;
  try {
    await waitForServer(base, server);
  } catch (e) {
    server.kill();
    throw e;
  }
  return { base, close: () => server.kill() };
}

// The page in `folder`, served, in a fresh browser (`args`: more of
// Chromium's flags). close() ends both. `profile` (a folder) keeps the
// browser's profile there, as a person's browser does (an ordinary one counts
// as private, and no app is installed from a private window).
export async function openGame({ args = [], folder = webDir, profile } = {}) {
  const server = await serve(folder);
  try {
    const launch = { executablePath: chromiumPath(), headless: true, args: [...browserFlags, ...args] };
    const viewport = { width: 540, height: 960 };
    const browser = profile ? null : await chromium.launch(launch);
    const context = profile ? await chromium.launchPersistentContext(profile, { ...launch, viewport })
                            : await browser.newContext({ viewport });
    return {
      base: server.base,
      browser,
      context,
      async close() {
        await (browser ?? context).close();
        server.close();
      },
    };
  } catch (e) {
    server.close();
    throw e;
  }
}

// Collects the page's console in page.lines.
export function listen(page) {
  if (page.lines) return;
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.lines.push(`pageerror: ${e.message}`));
}

// Opens the development page (every option reaches the game) at `query` and
// waits for the game's first frame; the page's console is collected in
// page.lines. The privacy question is skipped unless the query answers it: a
// player is asked it before the first level.
export async function load(page, query = '') {
  listen(page);
  const url = new URL(`dev.html${query}`, page.base);
  if (!url.searchParams.has('consent')) url.searchParams.set('consent', 'skip');
  await page.goto(url.href);
  await page.waitForSelector('body[data-state=playing]', { timeout: 30000 });
}

export async function gameState(page) {
  return JSON.parse(await page.evaluate(() => Module.gameState()));
}

// Waits until the level scene is up, its bottles take taps and have stopped
// moving (the same places a quarter of a second apart).
export async function levelReady(page) {
  await page.evaluate(() => { window.lastBoard = null; });
  await page.waitForFunction(() => {
    const s = JSON.parse(Module.gameState());
    const board = JSON.stringify(s.tappable.map((t) => t.canvas.map(Math.round)));
    const still = s.State === 'Playing' && s.tappable.length > 0 && board === window.lastBoard;
    window.lastBoard = board;
    return still;
  }, null, { polling: 250, timeout: 30000 });
  return gameState(page);
}

// A bottle beside one of its colour, which a tap pours from (a lone bottle
// has nothing to pour together with).
export function bottleWithNeighbour(state) {
  const apart = (a, b) => Math.hypot(a.canvas[0] - b.canvas[0], a.canvas[1] - b.canvas[1]);
  const cell = Math.min(...state.tappable.slice(1).map((t) => apart(t, state.tappable[0])));
  return state.tappable.find((a) => state.tappable.some((b) => b !== a && b.color === a.color && apart(a, b) < 1.2 * cell));
}

// Canvas pixels (from its top-left) to page coordinates.
export async function toPage(page, state, [x, y]) {
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + (x * box.width) / state.screen[0], y: box.y + (y * box.height) / state.screen[1] };
}
