// The phone's own parts of the page: vibration on navigator.vibrate, which the
// Vibration switch governs, and the statistics the browser keeps only with
// the player's consent, exported as the native program's JSON Lines.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { openGame, load, gameState, levelReady, toPage, bottleWithNeighbour } from './harness.mjs';

let game;
before(async () => {
  game = await openGame();
});
after(async () => {
  await game?.close();
});

// A page in a context of its own, so every test starts with empty storage.
async function freshPage({ initScript } = {}) {
  const context = await game.browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  page.base = game.base;
  if (initScript) await page.addInitScript(initScript);
  return page;
}

// The Vibration switch, and the bomb tutorial marked done so the bomb a big
// pour makes does not hold the level.
const settings = (vibration) =>
  [`hapticsettingkey=${vibration ? 1 : 0}`, 'bombtutorialkey=1'].map((s) => `set=${encodeURIComponent(s)}`).join('&');

// A tap on a bottle beside one of its colour pours into it and collects the
// bottles poured from: they leave the board, and new ones fall in after.
// The wait is the same with the switch on and off, so the switch-on run
// shows it lasts until the collection's vibrations have played.
async function collectBottles(page) {
  const state = await levelReady(page);
  const bottle = bottleWithNeighbour(state);
  assert.ok(bottle, 'a bottle to pour into');
  const { x, y } = await toPage(page, state, bottle.canvas);
  await page.mouse.click(x, y);
  const bottles = () => JSON.parse(Module.gameState()).tiles.length;
  await page.waitForFunction(`(${bottles})() < ${state.tiles.length}`, null, { timeout: 10000 });
  await page.waitForFunction(`(${bottles})() === ${state.tiles.length}`, null, { timeout: 10000 });
  await levelReady(page);
}

test('a collection vibrates through navigator.vibrate with the Vibration switch on, and never with it off', async () => {
  for (const on of [true, false]) {
    const page = await freshPage({
      initScript: () => {
        window.vibrations = [];
        navigator.vibrate = (pattern) => {
          window.vibrations.push(pattern);
          return true;
        };
      },
    });
    await load(page, `?level-id=010&seed=7&${settings(on)}`);
    await collectBottles(page);
    const vibrations = await page.evaluate(() => window.vibrations);
    if (on) {
      assert.ok(vibrations.length > 0, 'collected bottles vibrate');
      for (const pattern of vibrations) {
        assert.ok(pattern.length > 0 && pattern.every((ms) => Number.isInteger(ms) && ms > 0), `pattern ${pattern}`);
      }
    } else {
      assert.deepEqual(vibrations, [], 'the switch off lets nothing through');
    }
    assert.ok(!page.lines.some((l) => l.startsWith('pageerror')), page.lines.join('\n'));
    await page.context().close();
  }
});

test('a browser without navigator.vibrate plays on without a word of error', async () => {
  const page = await freshPage({ initScript: () => { delete Navigator.prototype.vibrate; } });
  await load(page, `?level-id=010&seed=7&${settings(true)}`);
  await collectBottles(page);
  assert.ok(page.lines.some((l) => l.includes('does not vibrate')), page.lines.join('\n'));
  assert.ok(!page.lines.some((l) => /pageerror|error/i.test(l)), page.lines.join('\n'));
  await page.context().close();
});

const exported = async (page) => {
  const text = await page.evaluate(() => Module.exportAnalytics());
  return text.split('\n').filter((l) => l !== '').map((l) => JSON.parse(l));
};

test('with consent the statistics are kept across a reload and exported as the native JSON Lines', async () => {
  const page = await freshPage();
  await load(page, '?level-id=002&seed=5&consent=allow');
  await levelReady(page);
  const first = await exported(page);
  assert.ok(first.length >= 1, 'the level start is recorded');
  const [started] = first;
  assert.deepEqual(Object.keys(started), ['seq', 'time', 'session', 'kind', 'properties', 'types']);
  assert.equal(started.kind, 'game_started');
  assert.deepEqual(started.properties, { level_name: '2' });
  assert.match(started.time, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);

  await page.reload();
  await page.waitForSelector('body[data-state=playing]');
  await levelReady(page);
  const second = await exported(page);
  assert.deepEqual(second.slice(0, first.length), first, 'the earlier session is kept as it was');
  const added = second.slice(first.length);
  assert.ok(added.some((e) => e.kind === 'game_started'), 'the new session records its level start');
  assert.ok(added.every((e) => e.session > started.session), 'a new run takes a new session number');
  const seqs = second.map((e) => e.seq);
  assert.ok(seqs.every((s, i) => i === 0 || s > seqs[i - 1]), `seq only grows: ${seqs}`);

  const [download] = await Promise.all([page.waitForEvent('download'), page.evaluate(() => Module.downloadAnalytics())]);
  assert.equal(download.suggestedFilename(), 'pourfall-analytics.jsonl');
  const saved = await readFile(await download.path(), 'utf8');
  assert.equal(saved, await page.evaluate(() => Module.exportAnalytics()));
  await page.context().close();
});

test('declined, nothing is kept: no database, no counters, nothing to export', async () => {
  const page = await freshPage();
  await load(page, '?level-id=002&seed=5&consent=decline');
  await levelReady(page);
  assert.equal(await page.evaluate(() => Module.exportAnalytics()), '');
  const databases = await page.evaluate(async () => (await indexedDB.databases()).map((d) => d.name));
  assert.ok(!databases.includes('pourfall.analytics'), `databases: ${databases}`);
  const keys = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.includes('analytics')));
  assert.deepEqual(keys, []);
  await page.context().close();
});

test('without IndexedDB, or with one that refuses events, the game plays on and keeps the session in memory', async () => {
  const browsers = {
    'no IndexedDB': () => { Object.defineProperty(window, 'indexedDB', { value: undefined }); },
    // As a full disk does: the write's transaction is aborted.
    'a refusing IndexedDB': () => {
      const add = IDBObjectStore.prototype.add;
      IDBObjectStore.prototype.add = function (...args) {
        const request = add.apply(this, args);
        this.transaction.abort();
        return request;
      };
    },
  };
  for (const [name, initScript] of Object.entries(browsers)) {
    const page = await freshPage({ initScript });
    await load(page, '?level-id=002&seed=5&consent=allow');
    await levelReady(page);
    const events = await exported(page);
    assert.deepEqual(events.map((e) => e.kind), ['game_started'], name);
    const told = page.lines.filter((l) => l.includes('kept in memory for this session'));
    assert.equal(told.length, 1, `${name}: ${page.lines.join('\n')}`);
    assert.ok(!page.lines.some((l) => l.startsWith('pageerror')), `${name}: ${page.lines.join('\n')}`);
    await page.context().close();
  }
});

test('the browser keeps the newest 10,000 events, dropping the oldest', async () => {
  const page = await freshPage();
  await load(page, '?level-id=002&seed=5&consent=allow');
  await levelReady(page);
  const [started] = await exported(page);
  assert.equal(started.seq, 1);
  // The outbox filled up to its limit by earlier sessions.
  await page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('pourfall.analytics');
    request.onsuccess = () => {
      const tx = request.result.transaction('events', 'readwrite');
      for (let seq = 2; seq <= 10000; ++seq) {
        const line = `${JSON.stringify({ seq, kind: 'custom', name: 'Filler' })}\n`;
        tx.objectStore('events').add({ seq, time: 0, session: 1, name: 'Filler', properties: '{}', line });
      }
      tx.oncomplete = () => {
        localStorage.setItem('pourfall.analytics.seq', '10000');
        resolve();
      };
      tx.onabort = () => reject(tx.error);
    };
    request.onerror = () => reject(request.error);
  }));
  await page.reload();
  await page.waitForSelector('body[data-state=playing]');
  await levelReady(page);
  const events = await exported(page);
  assert.equal(events.length, 10000);
  assert.equal(events[0].seq, 2, 'the oldest went');
  assert.equal(events.at(-1).seq, 10001);
  assert.equal(events.at(-1).kind, 'game_started');
  await page.context().close();
});
