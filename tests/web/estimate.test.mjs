// The level editor's difficulty estimate: the bots play in Web Workers, one
// game at a time in each, and the figures agree with pourfall-sim's for the
// same level, bots, attempts and seeds.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { openGame, listen, root } from './harness.mjs';

const sim = process.env.POURFALL_SIM || path.join(root, 'build/dev/apps/pourfall-sim');
const attempts = 50;  // the editor's default

test('the estimate of a shipped level shows each bot\'s win rate, within pourfall-sim\'s interval for the same attempts',
     async (t) => {
  if (!existsSync(sim)) {
    t.skip(`no native pourfall-sim at ${sim} (cmake --preset dev && cmake --build --preset dev)`);
    return;
  }
  const game = await openGame();
  const folder = mkdtempSync(path.join(tmpdir(), 'pourfall-estimate-'));
  try {
    const page = await game.context.newPage();
    listen(page);
    await page.setViewportSize({ width: 1366, height: 768 });
    await page.goto(new URL('editor.html', game.base).href);
    await page.waitForSelector('body[data-state=ready]', { timeout: 30000 });
    await page.selectOption('#shipped', '005');
    await page.click('#open-shipped');
    await page.waitForSelector('body[data-problems="0"]');
    assert.equal(await page.inputValue('#estimate-attempts'), String(attempts));
    await page.click('#estimate');
    await page.waitForSelector('body[data-estimate]', { timeout: 240000 });
    assert.equal(await page.getAttribute('body', 'data-estimate'), 'done', await page.textContent('#estimate-verdict'));
    assert.equal(await page.getAttribute('#estimate-progress', 'aria-valuenow'), '100');
    const browser = await page.$$eval('#estimate-results tr', (rows) => rows.map((r) => ({
      strategy: r.dataset.strategy, won: Number(r.dataset.won), attempts: Number(r.dataset.attempts),
      low: Number(r.dataset.low), high: Number(r.dataset.high), text: r.textContent })));
    assert.deepEqual(browser.map((r) => r.strategy), ['greedy', 'random']);
    assert.match(await page.textContent('#estimate-verdict'), /band/);

    // The same level as a file, so both play it at the same place, with the same bots and seeds.
    const file = path.join(folder, 'editor.json');
    copyFileSync(path.join(root, 'assets/levels/005.json'), file);
    execFileSync(sim, ['--level-file', file, '--attempts', String(attempts), '--strategy', 'greedy,random',
                       '--out', path.join(folder, 'report')], { stdio: 'ignore' });
    const report = JSON.parse(readFileSync(path.join(folder, 'report/report.json'), 'utf8'));
    for (const row of browser) {
      const native = report.results.find((r) => r.strategy === row.strategy);
      assert.equal(row.attempts, native.attempts);
      const overlap = row.low <= native.win_rate_95_high && native.win_rate_95_low <= row.high;
      assert.ok(overlap, `${row.strategy}: browser ${row.text}, pourfall-sim ${native.won} of ${native.attempts} ` +
                         `(${native.win_rate_95_low}–${native.win_rate_95_high})`);
      t.diagnostic(`${row.strategy}: browser won ${row.won}, pourfall-sim won ${native.won} of ${attempts}`);
    }
    assert.deepEqual(page.lines.filter((line) => line.startsWith('pageerror')), []);
  } finally {
    rmSync(folder, { recursive: true, force: true });
    await game.close();
  }
});
