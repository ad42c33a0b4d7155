// The page around the game: a failed download is named and retried, a
// player's link cannot change the save, sound starts from a touch, a phone
// held sideways is asked to turn, and the game's log keeps its levels.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openGame, load, listen, levelReady } from './harness.mjs';

let game;
before(async () => {
  // As on a phone: sound waits for a gesture the browser counts (Chromium's
  // user-gesture-required holds back only cross-origin frames' sound).
  game = await openGame({ args: ['--autoplay-policy=document-user-activation-required'] });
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

test('a failed download of the data names the file, and Retry plays without a reload', async () => {
  const failures = [
    { name: 'missing on the server', fail: (route) => route.fulfill({ status: 404, body: 'no such file' }), says: /error 404/ },
    { name: 'a reset connection', fail: (route) => route.abort('connectionreset'), says: /connection/ },
  ];
  for (const { name, fail, says } of failures) {
    const page = await newPage();
    let failed = 0;
    await page.route('**/pourfall.data', (route) => (failed++ === 0 ? fail(route) : route.continue()));
    await page.goto(game.base);
    await page.waitForSelector('body[data-state=failed]');
    const text = await page.locator('#message').innerText();
    assert.match(text, /pourfall\.data/, name);
    assert.match(text, says, `${name}: ${text}`);
    await page.evaluate(() => { window.samePage = true; });
    const retry = page.locator('#retry');
    assert.ok(await retry.isVisible(), name);
    await retry.click();
    await playing(page);
    assert.equal(failed, 2, `${name}: downloaded again`);
    assert.equal(await page.evaluate(() => window.samePage), true, `${name}: the page was reloaded`);
    await page.close();
  }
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
