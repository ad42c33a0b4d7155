// The web build as an installed app: Chromium finds it installable, a player
// who has opened it once plays with the network gone, and a new build
// replaces the stored one on a later launch.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { openGame, gameState, levelReady, toPage, webDir, root } from './harness.mjs';
import { writeServiceWorker } from '../../apps/web/sw/generate-sw.mjs';

// The files sw.js stores, as its list names them.
function precacheList(dir) {
  const sw = readFileSync(path.join(dir, 'sw.js'), 'utf8');
  return [...sw.matchAll(/\{url:"([^"]+)",revision:"([^"]+)"\}/g)].map(([, url, revision]) => ({ url, revision }));
}

function temporaryFolder(name) {
  return mkdtempSync(path.join(tmpdir(), `pourfall-${name}-`));
}

async function newPage(game) {
  const page = await game.context.newPage();
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.lines.push(`pageerror: ${e.message}`));
  return page;
}

// Opens `url` as a player would and waits for the game's first frame.
async function launch(page, url) {
  await page.goto(url);
  await page.waitForSelector('body[data-state=playing]', { timeout: 30000 });
}

// A fresh save asks the privacy question first; "Play" answers it.
async function answerPrivacyQuestion(page) {
  const box = await page.locator('#canvas').boundingBox();
  await page.mouse.click(box.x + 0.5 * box.width, box.y + 0.803 * box.height);
}

// Waits until a worker controls the page, which it does once it has stored
// every file (installed) and taken over (activated); then checks its store
// holds every file of `dir`'s sw.js (a replaced build's files may still be
// there for a moment: they go while the new worker starts).
async function workerStoredEverything(page, dir) {
  await page.waitForFunction(() => navigator.serviceWorker.controller?.state === 'activated', null,
                             { timeout: 60000 });
  const stored = await page.evaluate(async () => {
    const names = (await caches.keys()).filter((name) => name.includes('precache'));
    const keys = (await Promise.all(names.map(async (name) => (await caches.open(name)).keys()))).flat();
    return keys.map((request) => new URL(request.url).pathname.slice(1) + new URL(request.url).search);
  });
  const wanted = precacheList(dir).map(({ url, revision }) => `${url}?__WB_REVISION__=${revision}`);
  assert.deepEqual(wanted.filter((key) => !stored.includes(key)), [], 'files the worker has not stored');
}

// Level 1 is up and a tap on the bottle its first-tap tutorial lights spends a move.
async function playsLevelOne(page) {
  assert.equal((await levelReady(page)).level, 1);
  await page.waitForFunction(() => JSON.parse(Module.gameState()).tappable.length === 1, null, { timeout: 10000 });
  const state = await gameState(page);
  const before = state.RemainingMoves;
  await page.mouse.click(...Object.values(await toPage(page, state, state.tappable[0].canvas)));
  await page.waitForFunction((moves) => JSON.parse(Module.gameState()).RemainingMoves === moves - 1, before,
                             { timeout: 10000 });
}

test('the build stores every file the page downloads, each under its content hash', () => {
  const listed = precacheList(webDir);
  const urls = listed.map((e) => e.url).sort();
  for (const file of ['index.html', 'pourfall.js', 'pourfall.wasm', 'pourfall.data', 'manifest.webmanifest',
                      'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png']) {
    assert.ok(urls.includes(file), `${file} in ${urls}`);
  }
  for (const { url, revision } of listed) {
    assert.equal(revision, createHash('md5').update(readFileSync(path.join(webDir, url))).digest('hex'), url);
  }
  // Workbox's own code is inside sw.js: nothing is fetched from elsewhere.
  assert.ok(!readFileSync(path.join(webDir, 'sw.js'), 'utf8').includes('importScripts'), 'sw.js imports no script');
});

test('Chromium finds the page installable, with its manifest read without errors', async () => {
  const profile = temporaryFolder('profile');
  const game = await openGame({ profile });
  try {
    const page = await newPage(game);
    await launch(page, game.base);
    await workerStoredEverything(page, webDir);
    const devtools = await game.context.newCDPSession(page);
    const { installabilityErrors } = await devtools.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const { url, errors, data } = await devtools.send('Page.getAppManifest');
    assert.equal(url, `${game.base}manifest.webmanifest`);
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.start_url, './');
    assert.ok(manifest.id, 'the app has its own id');
  } finally {
    await game.close();
    rmSync(profile, { recursive: true, force: true });
  }
});

test('once opened, the game plays level 1 with the network gone, and a shared level too', async () => {
  const game = await openGame();
  try {
    const page = await newPage(game);
    await launch(page, game.base);
    await answerPrivacyQuestion(page);
    await levelReady(page);
    await workerStoredEverything(page, webDir);

    await game.context.setOffline(true);
    assert.equal(await page.evaluate(() => navigator.onLine), false);
    await page.reload();
    await page.waitForSelector('body[data-state=playing]', { timeout: 30000 });
    await playsLevelOne(page);

    await launch(page, `${game.base}?level-id=004&seed=7`);
    assert.equal((await levelReady(page)).level, 4);
    assert.deepEqual(page.lines.filter((l) => l.startsWith('pageerror')), []);
  } finally {
    await game.close();
  }
});

test('a new build replaces the stored one at the launch after the one that finds it', async () => {
  const dir = temporaryFolder('web');
  cpSync(webDir, dir, { recursive: true });
  const game = await openGame({ folder: dir });
  try {
    const build = (page) => page.evaluate(() => document.querySelector('meta[name=build]')?.content ?? 'first');
    const first = await newPage(game);
    await launch(first, game.base);
    await workerStoredEverything(first, dir);
    await first.close();

    // The next build, as the build makes it: a changed page, then its sw.js,
    // then the compressed copies a host sends.
    const index = path.join(dir, 'index.html');
    writeFileSync(index, readFileSync(index, 'utf8').replace('<head>', '<head>\n<meta name="build" content="second">'));
    await writeServiceWorker(dir);
    execFileSync(process.execPath, [path.join(root, 'scripts/precompress.mjs'), dir]);

    // This launch still runs the stored build and finds the new one, which takes over quietly.
    const finding = await newPage(game);
    await launch(finding, game.base);
    assert.equal(await build(finding), 'first');
    await finding.evaluate(() => { window.oldWorker = navigator.serviceWorker.controller; });
    await finding.waitForFunction(() => navigator.serviceWorker.controller !== window.oldWorker, null,
                                  { timeout: 60000 });
    await workerStoredEverything(finding, dir);
    await finding.close();

    const next = await newPage(game);
    await launch(next, game.base);
    assert.equal(await build(next), 'second');
    await next.close();
  } finally {
    await game.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
