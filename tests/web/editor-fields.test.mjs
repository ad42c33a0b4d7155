// The level editor's refill queues, tutorial and highlight marks, the Tutorials
// switch beside Play, and the editor on a phone: a shared level opened and played.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { openGame, listen, root, levelReady, bottleWithNeighbour, toPage } from './harness.mjs';

async function openEditor(game, url = 'editor.html') {
  const page = await game.context.newPage();
  listen(page);
  await page.setViewportSize({ width: 1366, height: 768 });
  await page.goto(new URL(url, game.base).href);
  await page.waitForSelector('body[data-state=ready]', { timeout: 30000 });
  return page;
}

async function openFile(page, level) {
  await page.setInputFiles('#file', { name: 'fixture.json', mimeType: 'application/json',
                                      buffer: Buffer.from(JSON.stringify(level)) });
  await page.waitForSelector('#status:text("fixture.json, opened.")');
}

const level = async (page) => JSON.parse(await page.evaluate(() => editorLevelText()));
const queue = (colors) => ({ ForcedColors: colors.map((c) => (c ? { random: false, forcedData: c } : { random: true })) });
const cell = (r, c) => `.cell[data-row="${r}"][data-column="${c}"]`;

test('refill queues follow their grid columns, name the loader\'s problems on their colours, reorder by dragging, and undo', async () => {
  const game = await openGame();
  try {
    const page = await openEditor(game);
    // The left column is empty: the file's first queue is the second grid column's.
    await openFile(page, {
      Moves: 9,
      RequiredColors: [{ Color: { random: false, forcedData: 'blue' } }, { Color: { random: true } }],
      ForcedFromTop: [queue(['teal']), queue([]), queue([])],
      FormationPrefab: { grid: ['.ooo', '.ooo'], legend: { o: { template: 'NormalTile' } } },
    });
    const problem = page.locator('.field[data-pointer="/ForcedFromTop"] > .problem');
    await problem.waitFor();
    assert.match(await problem.textContent(), /^\/ForcedFromTop\/0\/ForcedColors\/0.*unknown colour "teal"/);
    assert.equal(await page.locator('.queue[data-column="1"] .queued.bad').count(), 1);
    assert.ok(await page.locator('.queue[data-column="0"] .add-queued').isDisabled(), 'no queue for a column without tiles');

    await page.click('.queue[data-column="1"] .queued');
    await page.waitForSelector('body[data-problems="0"]');
    await page.selectOption('#queue-color', 'blue');
    await page.click('.queue[data-column="3"] .add-queued');
    await page.click('.queue[data-column="3"] .add-queued');
    await page.selectOption('#queue-color', '');
    await page.click('.queue[data-column="3"] .add-queued');
    await page.click('.queue[data-column="3"] .queued[data-index="0"]');
    assert.deepEqual((await level(page)).ForcedFromTop, [queue([]), queue([]), queue(['blue', ''])]);
    assert.deepEqual(await page.$$eval('#queue-color option', (o) => o.map((x) => x.value)), ['', 'blue']);
    // Dragged before another colour, then last into another column.
    await page.dragAndDrop('.queue[data-column="3"] .queued[data-index="1"]', '.queue[data-column="3"] .queued[data-index="0"]');
    assert.deepEqual((await level(page)).ForcedFromTop, [queue([]), queue([]), queue(['', 'blue'])]);
    await page.dragAndDrop('.queue[data-column="3"] .queued[data-index="0"]', '.queue[data-column="2"] .add-queued');
    assert.deepEqual((await level(page)).ForcedFromTop, [queue([]), queue(['']), queue(['blue'])]);

    // A tile in the empty column gives it a queue; the others stay on their columns.
    await page.click('.swatch[data-template="NormalTile"][data-color=""]');
    await page.click(cell(0, 0));
    assert.deepEqual((await level(page)).ForcedFromTop, [queue([]), queue([]), queue(['']), queue(['blue'])]);
    await page.click('#undo');
    assert.deepEqual((await level(page)).ForcedFromTop, [queue([]), queue(['']), queue(['blue'])]);
    await page.click('#undo');
    await page.click('#undo');
    assert.deepEqual((await level(page)).ForcedFromTop, [queue([]), queue([]), queue(['blue', ''])]);
    assert.deepEqual(page.lines.filter((line) => line.startsWith('pageerror')), []);
  } finally {
    await game.close();
  }
});

test('tutorials and the highlight point are placed on cells, marked on the grid, and removed', async () => {
  const game = await openGame();
  try {
    const page = await openEditor(game);
    await openFile(page, {
      Moves: 9,
      FormationPrefab: { grid: ['oo.', 'ooo'], legend: { o: { template: 'NormalTile' } },
                         tutorials: [{ template: 'Tutorial_Goals' }], highlightPoint: { x: 2, y: 1 } },
    });
    await page.waitForSelector('body[data-problems="0"]');
    assert.equal(await page.textContent(`${cell(0, 2)} .mark`), 'H');
    const row = page.locator('.field[data-pointer="/FormationPrefab/tutorials/0"]');
    assert.match(await row.textContent(), /no cell/);

    // A tutorial's cell must hold a bottle: the empty one is named beside the tutorial and outlined.
    await row.locator('button:text("Place on a cell")').click();
    await page.click(cell(0, 2));
    const problem = row.locator('.problem');
    await problem.waitFor();
    assert.match(await problem.textContent(), /^\/FormationPrefab\/tutorials\/0\/x: cell \(2, 1\) holds no bottle/);
    assert.equal(await page.textContent(`${cell(0, 2)}.bad .mark`), 'T1 H');

    await row.locator('button:text("Place on a cell")').click();
    await page.click(cell(1, 0));
    await page.waitForSelector('body[data-problems="0"]');
    await row.locator('select').selectOption('Tutorial_Mechanics');
    assert.equal(await page.textContent(`${cell(1, 0)} .mark`), 'T1');
    let prefab = (await level(page)).FormationPrefab;
    assert.deepEqual(prefab.tutorials, [{ template: 'Tutorial_Mechanics', x: 0, y: 0 }]);
    assert.deepEqual(prefab.highlightPoint, { x: 2, y: 1 });

    // Placing waits for the click; Escape leaves everything as it was.
    await page.click('#place-highlight');
    await page.keyboard.press('Escape');
    await page.click('#remove-highlight');
    assert.equal(await page.locator(`${cell(0, 2)} .mark`).count(), 0);
    assert.equal((await level(page)).FormationPrefab.highlightPoint, undefined);
    await page.click('#undo');
    assert.deepEqual((await level(page)).FormationPrefab.highlightPoint, { x: 2, y: 1 });

    // A row cut off the board takes its marks' cells with it; the point on the kept row moves to y 0.
    await page.fill('#rows', '1');
    prefab = (await level(page)).FormationPrefab;
    assert.deepEqual([prefab.tutorials, prefab.highlightPoint], [[{ template: 'Tutorial_Mechanics' }], { x: 2, y: 0 }]);
    assert.deepEqual(page.lines.filter((line) => line.startsWith('pageerror')), []);
  } finally {
    await game.close();
  }
});

test('Play skips the level\'s tutorials unless Tutorials is ticked', async () => {
  const game = await openGame();
  try {
    const page = await openEditor(game);
    await page.selectOption('#shipped', '001');
    await page.click('#open-shipped');
    await page.waitForSelector('body[data-problems="0"]');
    assert.equal(await page.isChecked('#tutorials'), false);
    const address = async () => {
      await page.click('#play');
      const src = new URL(await page.getAttribute('#play-frame', 'src'), game.base);
      await page.click('#back');
      return src.searchParams.has('skip-tutorials');
    };
    assert.equal(await address(), true);
    await page.check('#tutorials');
    assert.equal(await address(), false);
  } finally {
    await game.close();
  }
});

// Every corner of the element on the screen.
async function onScreen(locator, viewport) {
  const box = await locator.boundingBox();
  return box && box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width && box.y + box.height <= viewport.height;
}

test('on a phone a shared level opens with nothing off the screen, plays full screen, takes a tap and goes back', async () => {
  const game = await openGame();
  try {
    const viewport = { width: 390, height: 844 };
    const context = await game.browser.newContext({ viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
    const page = await context.newPage();
    listen(page);
    // The link Share makes: the level file gzipped, in base64url.
    const text = readFileSync(path.join(root, 'assets/levels/008.json'), 'utf8');
    const code = gzipSync(text).toString('base64url');
    await page.goto(new URL(`editor.html#level=${code}`, game.base).href);
    await page.waitForSelector('body[data-state=ready]', { timeout: 30000 });
    assert.equal(await page.textContent('#status'), 'The level from the link.');
    assert.deepEqual(JSON.parse(await page.evaluate(() => editorLevelText())), JSON.parse(text));
    // The screen's width, not innerWidth: a phone zooms out to show a page wider than itself.
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), viewport.width);
    for (const control of ['#play', '#tutorials', '#share', '#open-shipped']) {
      assert.ok(await onScreen(page.locator(control), viewport), control);
    }

    await page.tap('#play');
    const frame = page.frameLocator('#play-frame');
    await frame.locator('body[data-state=playing]').waitFor({ timeout: 30000 });
    const box = await page.locator('#play-frame').boundingBox();
    assert.ok(box.width === viewport.width && box.y + box.height === viewport.height && box.height > 0.9 * viewport.height,
              JSON.stringify(box));
    assert.ok(await onScreen(page.locator('#back'), viewport));
    const played = page.frame({ url: /level-file/ });
    const state = await levelReady(played);
    assert.equal(state.RemainingMoves, 7);
    const at = await toPage(played, state, bottleWithNeighbour(state).canvas);
    await page.touchscreen.tap(at.x, at.y);
    await played.waitForFunction(() => JSON.parse(Module.gameState()).RemainingMoves === 6, null, { timeout: 30000 });

    await page.tap('#back');
    await page.waitForSelector('#play-box', { state: 'hidden' });
    assert.deepEqual(JSON.parse(await page.evaluate(() => editorLevelText())), JSON.parse(text));
    // The widest board scrolls in its own box; the page stays as wide as the screen.
    await page.fill('#columns', '20');
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), viewport.width);
    assert.deepEqual(page.lines.filter((line) => line.startsWith('pageerror')), []);
  } finally {
    await game.close();
  }
});
