// The small download: the compressed copies a server sends in place of the
// page's files are those files, and the game finds its cut-down fonts where
// it looks for them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, existsSync } from 'node:fs';
import path from 'node:path';
import { gunzipSync, brotliDecompressSync } from 'node:zlib';
import { openGame, load, levelReady, webDir } from './harness.mjs';

test('every file the page downloads has brotli and gzip copies holding its own bytes', () => {
  const downloaded = readdirSync(webDir).filter((f) => /\.(html|js|wasm|data|webmanifest)$/.test(f));
  for (const name of ['index.html', 'pourfall.js', 'pourfall.wasm', 'pourfall.data']) assert.ok(downloaded.includes(name), name);
  for (const name of downloaded) {
    const bytes = readFileSync(path.join(webDir, name));
    for (const [suffix, decode] of [['br', brotliDecompressSync], ['gz', gunzipSync]]) {
      const copy = path.join(webDir, `${name}.${suffix}`);
      assert.ok(existsSync(copy), `${name}.${suffix} is missing`);
      assert.ok(decode(readFileSync(copy)).equals(bytes), `${name}.${suffix} is not ${name} (left from an older build?)`);
    }
  }
});

test('the game reads its fonts from the download and draws a level with them', async () => {
  const game = await openGame();
  try {
    const page = await game.context.newPage();
    page.base = game.base;
    await load(page, '?level-id=001&seed=1');
    await levelReady(page);
    const fontLines = page.lines.filter((line) => line.includes('fonts:'));
    assert.deepEqual(fontLines, []);
  } finally {
    await game.close();
  }
});
