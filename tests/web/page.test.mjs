// The page around the game: a failed download is named and retried, a
// player's link cannot change the save, sound starts from a touch, a phone
// held sideways is asked to turn, and the game's log keeps its levels.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { statSync, mkdtempSync, readdirSync, symlinkSync, writeFileSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import http from 'node:http';
import path from 'node:path';
import { gzipSync, brotliCompressSync, constants } from 'node:zlib';
import { openGame, load, listen, levelReady, webDir } from './harness.mjs';

let game;
// The download tests' own context: a service worker (which the player's page
// registers once it runs) would answer the files before their routes see them.
let noWorker;
before(async () => {
  // As on a phone: sound waits for a gesture the browser counts (Chromium's
  // user-gesture-required holds back only cross-origin frames' sound).
  game = await openGame({ args: ['--autoplay-policy=document-user-activation-required'] });
  noWorker = await game.browser.newContext({ viewport: { width: 540, height: 960 }, serviceWorkers: 'block' });
});
after(async () => {
  await game?.close();
});

async function newPage(context = game.context) {
  const page = await context.newPage();
  page.base = game.base;
  listen(page);
  return page;
}

const playing = (page) => page.waitForSelector('body[data-state=playing]', { timeout: 30000 });

test('a failed download names its file, and Retry plays without a reload', async () => {
  const failures = [
    { file: 'pourfall.data', fail: (route) => route.fulfill({ status: 404, body: 'no such file' }), says: /error 404/ },
    { file: 'pourfall.data', fail: (route) => route.abort('connectionreset'), says: /connection/ },
    { file: 'pourfall.wasm', fail: (route) => route.fulfill({ status: 503, body: 'busy' }), says: /server had a problem/ },
    { file: 'pourfall.wasm', fail: (route) => route.fulfill({ status: 200, body: '<html>a host\'s page</html>' }), says: /damaged/ },
    { file: 'pourfall.js', fail: (route) => route.abort('connectionreset'), says: /start-up script/ },
  ];
  for (const { file, fail, says } of failures) {
    const page = await newPage(noWorker);
    let asked = 0;
    await page.route(`**/${file}`, (route) => (asked++ === 0 ? fail(route) : route.continue()));
    await page.goto(game.base);
    await page.waitForSelector('body[data-state=failed]');
    const text = await page.locator('#message').innerText();
    assert.ok(text.includes(file), `${file}: ${text}`);
    assert.match(text, says, `${file}: ${text}`);
    await page.evaluate(() => { window.samePage = true; });
    const retry = page.locator('#retry');
    assert.ok(await retry.isVisible(), file);
    await retry.click();
    await playing(page);
    assert.equal(asked, 2, `${file}: asked again`);
    assert.equal(await page.evaluate(() => window.samePage), true, `${file}: the page was reloaded`);
    await page.close();
  }
});

// Opens `url` with the program held back until the data and the script are
// in, waits until the bar shows their share by the files' own sizes (the
// compressed sizes a response announces would give another share), then
// lets the program come and waits for the game. `shown` names what the bar
// showed when it fails.
async function barShowsTheRestWhileTheProgramWaits(page, url, shown = []) {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route('**/pourfall.wasm', async (route) => {
    await held;
    await route.continue();
  });
  const others = ['pourfall.data', 'pourfall.js'].map((name) => page.waitForResponse(`**/${name}`));
  await page.goto(url);
  for (const response of others) await (await response).finished();
  const size = (name) => statSync(path.join(webDir, name)).size;
  const rest = size('pourfall.data') + size('pourfall.js');
  const share = rest / (rest + size('pourfall.wasm'));
  await page.waitForFunction((share) => {
    const now = Number(document.getElementById('bar').getAttribute('aria-valuenow'));
    return Math.abs(now - 100 * share) <= 1;
  }, share, { timeout: 5000 }).catch(() => assert.fail(`the bar showed ${shown}, not ${(100 * share).toFixed(0)}`));
  release();
  await playing(page);
}

test('the loading bar counts the bytes of every file the page downloads', async () => {
  const page = await newPage(noWorker);
  await barShowsTheRestWhileTheProgramWaits(page, game.base);
  await page.close();
});

test('the player\'s page leaves out options that could change the save, tells the console, and starts', async () => {
  const page = await newPage();
  await load(page);
  await page.evaluate(() => localStorage.clear());
  await load(page, `?set=${encodeURIComponent('LevelsFinishedKey=1')}`);
  const save = await page.evaluate(() => localStorage.getItem('pourfall.save'));
  assert.match(save, /^1 LevelsFinishedKey$/m);
  for (const query of ['?dev', `?set=${encodeURIComponent('totalplayercurrency=-5')}`, '?utm_source=x&seed=3']) {
    const key = query.slice(1).split('=')[0];
    page.lines.length = 0;
    await page.goto(game.base + query);
    await playing(page);
    assert.equal(await page.evaluate(() => localStorage.getItem('pourfall.save')), save, query);
    assert.ok(page.lines.some((l) => l.includes(`"${key}"`) && l.includes('leaves out')), `${query}:\n${page.lines.join('\n')}`);
    assert.ok(!page.lines.some((l) => l.includes('"seed"')), 'seed is taken');
  }
  await page.close();
});

test('on a touch-only phone the sound starts from a tap (touchend, not touchstart)', async () => {
  const context = await game.browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  const page = await newPage(context);
  // Playwright's own evaluations count as a gesture; the page is asked
  // through the DevTools protocol instead until the tap.
  const devtools = await context.newCDPSession(page);
  const ask = async (expression) =>
    (await devtools.send('Runtime.evaluate', { expression, returnByValue: true })).result.value;
  const sound = "window.Module && Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : ''";
  await page.goto(`${game.base}dev.html?consent=skip&level-id=004&seed=7`);
  for (let tries = 0; (await ask(sound)) === '' || (await ask('document.body.dataset.state')) !== 'playing'; ++tries) {
    assert.ok(tries < 300, 'the game did not start');
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.equal(await ask('navigator.userActivation.hasBeenActive'), false);
  assert.equal(await ask(sound), 'suspended');
  const box = await ask("JSON.stringify(document.getElementById('canvas').getBoundingClientRect())").then(JSON.parse);
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height * 0.95);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
  await context.close();
});

test('a phone held sideways is asked to turn upright, and turned it plays', async () => {
  const context = await game.browser.newContext({ viewport: { width: 844, height: 390 }, isMobile: true, hasTouch: true });
  const page = await newPage(context);
  await load(page, '?level-id=004&seed=7');
  const turn = page.locator('#turn');
  assert.ok(await turn.isVisible());
  assert.match(await turn.innerText(), /Turn your phone upright/);
  // It covers the game, so a tap cannot reach the thin board behind it.
  const box = await page.locator('#canvas').boundingBox();
  const over = await page.evaluate(({ x, y }) => document.elementFromPoint(x, y).closest('#turn') !== null,
                                   { x: box.x + box.width / 2, y: box.y + box.height / 2 });
  assert.ok(over, 'the overlay is on top');

  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display === 'none');
  const upright = await page.locator('#canvas').boundingBox();
  assert.ok(Math.abs(upright.width - 390) <= 1, `${upright.width} wide`);
  assert.equal((await levelReady(page)).level, 4);
  await context.close();
});

test('the game\'s log lines reach the console at their own level', async () => {
  const page = await newPage();
  const levels = [];
  page.on('console', (m) => levels.push({ type: m.type(), text: m.text() }));
  await load(page);
  await page.evaluate(() => localStorage.setItem('pourfall.save', 'not a save at all'));
  await load(page);
  const line = (pattern) => levels.find((l) => pattern.test(l.text));
  assert.equal(line(/^\[warning\] store: .* is damaged/)?.type, 'warning', JSON.stringify(levels));
  assert.ok(levels.some((l) => l.text.startsWith('[info] ') && l.type === 'log'), JSON.stringify(levels));
  assert.ok(!levels.some((l) => l.text.startsWith('[info] ') && l.type !== 'log'), JSON.stringify(levels));
  await page.close();
});

test('served precompressed, as a host would, the page counts the files\' own bytes and plays', async () => {
  // The build's files (not its own compressed copies) beside a .br of the
  // program and a .gz of the data and the script.
  const folder = mkdtempSync(path.join(tmpdir(), 'pourfall-web-'));
  for (const name of readdirSync(webDir).filter((n) => !/\.(br|gz)$/.test(n))) {
    symlinkSync(path.join(webDir, name), path.join(folder, name));
  }
  writeFileSync(path.join(folder, 'pourfall.wasm.br'), brotliCompressSync(readFileSync(path.join(webDir, 'pourfall.wasm')), {
    params: { [constants.BROTLI_PARAM_QUALITY]: 4 },
  }));
  for (const name of ['pourfall.data', 'pourfall.js']) {
    writeFileSync(path.join(folder, `${name}.gz`), gzipSync(readFileSync(path.join(webDir, name))));
  }
  const served = await openGame({ folder });
  try {
    const cases = [
      { name: 'pourfall.wasm', accept: 'gzip, deflate, br', encoding: 'br', type: 'application/wasm' },
      { name: 'pourfall.wasm', accept: 'gzip', encoding: undefined, type: 'application/wasm' },
      { name: 'pourfall.data', accept: 'br;q=0, gzip', encoding: 'gzip', type: 'application/octet-stream' },
      { name: 'pourfall.js', accept: '', encoding: undefined, type: 'text/javascript; charset=utf-8' },
      { name: 'page.js', accept: 'br, gzip', encoding: undefined, type: 'text/javascript; charset=utf-8' },
    ];
    for (const { name, accept, encoding, type } of cases) {
      const { headers, body } = await rawGet(`${served.base}${name}`, accept);
      const label = `${name} for "${accept}"`;
      assert.equal(headers['content-encoding'], encoding, label);
      assert.equal(headers['content-type'], type, label);
      assert.equal(headers.vary, 'Accept-Encoding', label);
      const sent = encoding ? `${name}.${encoding === 'br' ? 'br' : 'gz'}` : name;
      assert.ok(body.equals(readFileSync(path.join(folder, sent))), `${label}: the bytes of ${sent}`);
    }
    const page = await served.context.newPage();
    const seen = [];
    page.on('response', (r) => seen.push(`${r.url().split('/').pop()} ${r.headers()['content-encoding']}`));
    const shown = [];
    await page.exposeFunction('barShows', (value) => shown.push(Number(value)));
    await page.addInitScript(() => {
      new MutationObserver(() => window.barShows(document.getElementById('bar').getAttribute('aria-valuenow')))
        .observe(document, { subtree: true, attributes: true, attributeFilter: ['aria-valuenow'] });
    });
    await barShowsTheRestWhileTheProgramWaits(page, served.base, shown);
    assert.ok(seen.includes('pourfall.wasm br') && seen.includes('pourfall.data gzip'), seen.join('\n'));
    assert.equal(Math.max(...shown), 100, `the bar showed ${shown}`);
    assert.deepEqual(shown, [...shown].sort((a, b) => a - b), 'the bar only grows');
  } finally {
    await served.close();
    rmSync(folder, { recursive: true });
  }
});

// The response as sent: Node's fetch would decode it.
function rawGet(url, accept) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers: { 'Accept-Encoding': accept } }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({ headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}
