// The level editor (editor.html): a board painted by clicks, checked by the
// game's own loader on every change, each problem shown with its pointer
// beside the field it names.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { openGame, listen, root, levelReady, bottleWithNeighbour, toPage } from './harness.mjs';

async function openEditor() {
  const game = await openGame();
  const page = await game.context.newPage();
  listen(page);
  await page.setViewportSize({ width: 1366, height: 768 });
  await page.goto(new URL('editor.html', game.base).href);
  await page.waitForSelector('body[data-state=ready]', { timeout: 30000 });
  return { game, page };
}

test('a level painted by clicks from an empty grid passes, and a broken field names its problem until fixed', async () => {
  const { game, page } = await openEditor();
  try {
    // An empty board is a problem of the whole board, listed under the fields.
    await page.fill('#columns', '3');
    await page.fill('#rows', '3');
    await page.waitForSelector('#problems li[data-pointer="/FormationPrefab"]');

    await page.click('.swatch[data-template="NormalTile"][data-color=""]');
    for (let r = 0; r < 3; ++r) {
      for (let c = 0; c < 3; ++c) await page.click(`.cell[data-row="${r}"][data-column="${c}"]`);
    }
    await page.waitForSelector('body[data-problems="0"]');
    assert.equal(await page.locator('.problem').count(), 0);
    assert.deepEqual(JSON.parse(await page.evaluate(() => editorLevelText())).FormationPrefab.grid, ['ooo', 'ooo', 'ooo']);

    await page.fill('#moves', '0');
    const problem = page.locator('.field[data-pointer="/Moves"] > .problem[data-pointer="/Moves"]');
    await problem.waitFor();
    assert.match(await problem.textContent(), /^\/Moves: must be at least 1/);
    assert.equal(await page.getAttribute('body', 'data-problems'), '1');

    await page.fill('#moves', '12');
    await page.waitForSelector('body[data-problems="0"]');
    assert.equal(await problem.count(), 0);
    assert.deepEqual(page.lines.filter((line) => line.startsWith('pageerror')), []);
  } finally {
    await game.close();
  }
});

test('a large tile that reaches outside the board outlines its cells and lists its problem until erased', async () => {
  const { game, page } = await openEditor();
  try {
    await page.fill('#columns', '3');
    await page.fill('#rows', '3');
    await page.click('.swatch[data-template="NormalTile"][data-color=""]');
    await page.click('.cell[data-row="0"][data-column="0"]');
    await page.waitForSelector('body[data-problems="0"]');

    // Its top-left cell in the last column: its right half is off the board.
    await page.click('.swatch[data-template="BigGlass"]');
    await page.click('.cell[data-row="0"][data-column="2"]');
    const listed = page.locator('#problems li[data-pointer="/FormationPrefab/tiles/0"]');
    await listed.waitFor();
    assert.match(await listed.textContent(), /reaches outside/);
    assert.deepEqual(await page.$$eval('.cell.bad', (cells) => cells.map((c) => [c.dataset.row, c.dataset.column])),
                     [['0', '2'], ['1', '2']]);

    await page.click('.swatch[data-template=""]');
    await page.click('.cell[data-row="1"][data-column="2"]');
    await page.waitForSelector('body[data-problems="0"]');
    assert.equal(await page.locator('.cell.bad').count(), 0);
  } finally {
    await game.close();
  }
});

test('undo takes back a stroke of painting and a field, redo puts them again, and export downloads the level', async () => {
  const { game, page } = await openEditor();
  try {
    const grid = async () => JSON.parse(await page.evaluate(() => editorLevelText())).FormationPrefab.grid;
    await page.fill('#columns', '3');
    await page.fill('#rows', '2');
    await page.click('.swatch[data-template="NormalTile"][data-color=""]');
    // One stroke across the top row, then a single cell.
    const box = async (r, c) => page.locator(`.cell[data-row="${r}"][data-column="${c}"]`).boundingBox();
    const [first, last] = [await box(0, 0), await box(0, 2)];
    await page.mouse.move(first.x + 5, first.y + 5);
    await page.mouse.down();
    await page.mouse.move(last.x + 5, last.y + 5, { steps: 8 });
    await page.mouse.up();
    await page.click('.swatch[data-color="blue"]');
    await page.click('.cell[data-row="1"][data-column="1"]');
    assert.deepEqual(await grid(), ['ooo', '.B.']);
    await page.fill('#moves', '7');

    await page.click('#undo');
    assert.equal(await page.inputValue('#moves'), '20');
    await page.click('#undo');
    assert.deepEqual(await grid(), ['ooo', '...']);
    await page.click('#undo');
    assert.deepEqual(await grid(), ['...', '...']);
    await page.click('#redo');
    await page.click('#redo');
    assert.deepEqual(await grid(), ['ooo', '.B.']);

    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
    const chunks = [];
    for await (const chunk of await download.createReadStream()) chunks.push(chunk);
    const text = Buffer.concat(chunks).toString('utf8');
    assert.equal(text, (await page.evaluate(() => editorLevelText())) + '\n');
    assert.deepEqual(JSON.parse(text).FormationPrefab.legend, { o: { template: 'NormalTile' },
                                                                B: { template: 'NormalTile', forcedColor: 'blue' } });
  } finally {
    await game.close();
  }
});

test('every shipped level opens without a problem and exports as the file it came from', async () => {
  const { game, page } = await openEditor();
  try {
    const ids = await page.$$eval('#shipped option', (options) => options.map((o) => o.value));
    assert.ok(ids.includes('001') && ids.length > 10, ids.join(' '));
    for (const id of ids) {
      await page.selectOption('#shipped', id);
      await page.click('#open-shipped');
      await page.waitForSelector(`#status:text("Level ${id}, as shipped.")`);
      assert.equal(await page.getAttribute('body', 'data-problems'), '0', id);
      const shipped = JSON.parse(readFileSync(path.join(root, `assets/levels/${id}.json`), 'utf8'));
      assert.deepEqual(JSON.parse(await page.evaluate(() => editorLevelText())), shipped, id);
    }
    assert.equal(await page.inputValue('#moves'), String(JSON.parse(readFileSync(path.join(root, `assets/levels/${ids.at(-1)}.json`), 'utf8')).Moves));
  } finally {
    await game.close();
  }
});

// The native program the dev preset builds (./test builds it before the browser tests run).
const nativeGame = process.env.POURFALL_NATIVE || path.join(root, 'build/dev/apps/pourfall');

test('an exported level passes the native check and the native game plays it', async (t) => {
  if (!existsSync(nativeGame)) {
    t.skip(`no native program at ${nativeGame} (cmake --preset dev && cmake --build --preset dev)`);
    return;
  }
  const { game, page } = await openEditor();
  try {
    await page.fill('#columns', '4');
    await page.fill('#rows', '3');
    await page.click('.swatch[data-template="NormalTile"][data-color=""]');
    for (let r = 0; r < 3; ++r) {
      for (let c = 0; c < 4; ++c) await page.click(`.cell[data-row="${r}"][data-column="${c}"]`);
    }
    await page.click('.swatch[data-template="Box"]');
    await page.click('.cell[data-row="1"][data-column="1"]');
    await page.fill('#moves', '9');
    await page.waitForSelector('body[data-problems="0"]');

    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
    const folder = mkdtempSync(path.join(tmpdir(), 'pourfall-editor-'));
    const file = path.join(folder, 'painted.json');
    await download.saveAs(file);
    const checked = execFileSync(nativeGame, ['--check-assets', '--level-file', file], { encoding: 'utf8' });
    assert.match(checked, new RegExp(`${file}: ok`));
    const dump = path.join(folder, 'dump.json');
    execFileSync(nativeGame, ['--headless', '--frames', '30', '--consent', 'skip', '--level-file', file, '--dump', dump],
                 { stdio: 'ignore' });
    const state = JSON.parse(readFileSync(dump, 'utf8'));
    assert.equal(state.RemainingMoves, 9);
    assert.equal(state.tiles.length, 12);
    rmSync(folder, { recursive: true, force: true });
  } finally {
    await game.close();
  }
});

test('a brush setting out of range outlines the cells it was painted on; a right click takes it back to fix', async () => {
  const { game, page } = await openEditor();
  try {
    await page.fill('#columns', '2');
    await page.fill('#rows', '1');
    await page.click('.swatch[data-template="NormalTile"][data-color=""]');
    await page.click('.cell[data-row="0"][data-column="0"]');
    await page.click('.swatch[data-template="Box"]');
    await page.fill('#brush input[data-param="layers"]', '9');
    await page.click('.cell[data-row="0"][data-column="1"]');
    const listed = page.locator('#problems li[data-pointer="/FormationPrefab/legend/B/params/layers"]');
    await listed.waitFor();
    assert.deepEqual(await page.$$eval('.cell.bad', (cells) => cells.map((c) => c.dataset.column)), ['1']);

    await page.click('.swatch[data-template="NormalTile"][data-color=""]');
    await page.click('.cell[data-row="0"][data-column="1"]', { button: 'right' });
    assert.equal(await page.getAttribute('.swatch[data-template="Box"]', 'aria-checked'), 'true');
    assert.equal(await page.inputValue('#brush input[data-param="layers"]'), '9');
    await page.fill('#brush input[data-param="layers"]', '2');
    await page.check('#brush-static');
    await page.click('.cell[data-row="0"][data-column="1"]');
    await page.waitForSelector('body[data-problems="0"]');
    assert.deepEqual(JSON.parse(await page.evaluate(() => editorLevelText())).FormationPrefab.legend.B,
                     { template: 'Box', isStatic: true, params: { layers: 2 } });
  } finally {
    await game.close();
  }
});

test('a share link opens the editor with the same level', async () => {
  const { game, page } = await openEditor();
  try {
    await page.selectOption('#shipped', '012');
    await page.click('#open-shipped');
    await page.fill('#moves', '31');
    const sent = await page.evaluate(() => editorLevelText());
    await page.click('#share');
    await page.waitForSelector('#link:not([hidden])');
    const link = await page.locator('#link').inputValue();
    assert.match(link, /editor\.html#level=[\w-]+$/);

    const other = await game.context.newPage();
    await other.goto(link);
    await other.waitForSelector('body[data-state=ready]', { timeout: 30000 });
    assert.equal(await other.evaluate(() => editorLevelText()), sent);
    assert.equal(await other.textContent('#status'), 'The level from the link.');
  } finally {
    await game.close();
  }
});

test('Play plays the level in the real game, a tap spends a move, and Back returns to the board as it was', async () => {
  const { game, page } = await openEditor();
  try {
    await page.fill('#columns', '4');
    await page.fill('#rows', '4');
    await page.click('.swatch[data-template="NormalTile"][data-color=""]');
    for (let r = 0; r < 4; ++r) {
      for (let c = 0; c < 4; ++c) await page.click(`.cell[data-row="${r}"][data-column="${c}"]`);
    }
    await page.fill('#moves', '7');
    await page.waitForSelector('body[data-problems="0"]');
    const edited = await page.evaluate(() => editorLevelText());
    const save = () => page.evaluate(() => localStorage.getItem('pourfall.save'));
    const saved = await save();

    // With the level's tutorials (it lists none), so the address carries no more than the level file.
    await page.check('#tutorials');
    await page.click('#play');
    const frame = page.frameLocator('#play-frame');
    await frame.locator('body[data-state=playing]').waitFor({ timeout: 30000 });
    const played = page.frame({ url: /level-file/ });
    let state = await levelReady(played);
    assert.equal(state.RemainingMoves, 7);
    assert.equal(state.tiles.length, 16);
    const bottle = bottleWithNeighbour(state);
    assert.ok(bottle, 'a bottle beside one of its colour');
    const at = await toPage(played, state, bottle.canvas);
    await page.mouse.click(at.x, at.y);
    await played.waitForFunction(() => JSON.parse(Module.gameState()).RemainingMoves === 6, null, { timeout: 30000 });

    await page.click('#back');
    await page.waitForSelector('#play-box', { state: 'hidden' });
    assert.equal(await page.locator('#play-frame').count(), 0);
    assert.equal(await page.evaluate(() => editorLevelText()), edited);
    // The level played on a copy of the player data.
    assert.equal(await save(), saved);
  } finally {
    await game.close();
  }
});
