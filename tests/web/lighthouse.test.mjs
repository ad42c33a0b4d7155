// Lighthouse's audits of the player's page, served as a host would serve it,
// three runs in Debian's Chromium: accessibility and best practices must
// score 90 or more (their medians); the performance score depends on the
// machine's load, so its median is printed, not judged.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { serve, chromiumPath, browserFlags, here } from './harness.mjs';

const run = promisify(execFile);
// Three runs with a performance score; a run that could not time a paint
// (it happens now and then on a cold start) is run again, up to twice.
const runs = 3;
const mostRuns = 5;
let server;
before(async () => {
  server = await serve();
});
after(() => server?.close());

async function audit(url, out) {
  // Chromium will not start as root without --no-sandbox; a player's never runs as root.
  const flags = ['--headless=new', ...browserFlags, ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])];
  await run(path.join(here, 'node_modules/.bin/lighthouse'), [
    url, `--chrome-path=${chromiumPath()}`, `--chrome-flags=${flags.join(' ')}`, '--quiet', '--output=json',
    `--output-path=${out}`, '--only-categories=performance,accessibility,best-practices',
  ], { maxBuffer: 64 << 20 });
  return JSON.parse(readFileSync(out, 'utf8'));
}

test('the player\'s page scores 90 or more for accessibility and best practices', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'pourfall-lighthouse-'));
  try {
    const scores = { performance: [], accessibility: [], 'best-practices': [] };
    const failing = new Set();
    for (let i = 0; i < mostRuns && scores.performance.length < runs; ++i) {
      const report = await audit(server.base, path.join(dir, `run${i}.json`));
      for (const [id, category] of Object.entries(report.categories)) {
        // A run that could not measure a category (no paint it could time, say) scores null.
        if (category.score === null) {
          const why = report.runtimeError?.message ??
                      Object.values(report.audits).find((a) => a.errorMessage)?.errorMessage ?? 'see its report';
          console.log(`lighthouse run ${i + 1}: no ${id} score (${why})`);
        } else {
          scores[id].push(Math.round(100 * category.score));
        }
      }
      for (const a of Object.values(report.audits)) {
        if (a.scoreDisplayMode === 'binary' && a.score === 0) failing.add(a.id);
      }
    }
    const median = (list) => (list.length ? [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)] : NaN);
    for (const [id, list] of Object.entries(scores)) {
      console.log(`lighthouse ${id}: median ${median(list)} of ${list.join(', ')}`);
    }
    if (failing.size) console.log(`lighthouse: failing audits: ${[...failing].join(', ')}`);
    assert.ok(median(scores.accessibility) >= 90, `accessibility ${scores.accessibility}; failing: ${[...failing]}`);
    assert.ok(median(scores['best-practices']) >= 90, `best practices ${scores['best-practices']}; failing: ${[...failing]}`);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
