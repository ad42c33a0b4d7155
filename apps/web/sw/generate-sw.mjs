// Writes the web build's service worker, sw.js, into the build folder: it
// precaches every file the page downloads, each with its content hash, and
// serves them when the network is gone. Usage: node generate-sw.mjs FOLDER
//
// Updates: the page registers sw.js once the game shows its first frame, so a
// new build's worker installs (downloads every changed file) while the running
// game already has all of its own. The new worker then takes over at once
// (skipWaiting, clientsClaim) and the next launch runs the new build: a silent
// swap, since the running game never loads a file after its start.
import { generateSW } from 'workbox-build';
import { readdirSync, statSync } from 'node:fs';
import path from 'node:path';

// What the page downloads. The compressed .br/.gz copies beside them are the
// server's business: the worker stores what the browser decoded.
const patterns = ['*.{html,css,js,wasm,data,webmanifest}', 'icons/*.png'];
const ignored = ['sw.js', '**/*.br', '**/*.gz'];
// Without any of these the page cannot start offline.
const required = ['index.html', 'page.css', 'page.js', 'pourfall.js', 'pourfall.wasm', 'pourfall.data',
                  'manifest.webmanifest'];

const options = (dir, precached) => ({
  globDirectory: dir,
  globPatterns: patterns,
  globIgnores: ignored,
  swDest: path.join(dir, 'sw.js'),
  cacheId: 'pourfall',
  // The default of 2 MiB leaves the .wasm out without a word; the check below
  // fails the build on anything left out.
  maximumFileSizeToCacheInBytes: 64 * 1024 * 1024,
  // A shared link (?level-id=004) or an installed app's launch opens the page
  // the worker stored; the page reads the options itself.
  ignoreURLParametersMatching: [/.*/],
  directoryIndex: 'index.html',
  cleanupOutdatedCaches: true,
  skipWaiting: true,
  clientsClaim: true,
  // Workbox's own code goes inside sw.js rather than being fetched from elsewhere.
  inlineWorkboxRuntime: true,
  mode: 'production',
  sourcemap: false,
  // Runs last, on the list sw.js gets: it is what the check below reads.
  manifestTransforms: [
    (entries) => {
      precached.push(...entries.map((e) => e.url));
      return { manifest: entries, warnings: [] };
    },
  ],
});

// The files a folder holds that match the patterns, as the worker names them.
function downloads(dir) {
  const top = readdirSync(dir).filter((f) => /\.(html|css|js|wasm|data|webmanifest)$/.test(f) && f !== 'sw.js');
  let icons = [];
  try {
    icons = readdirSync(path.join(dir, 'icons')).filter((f) => f.endsWith('.png')).map((f) => `icons/${f}`);
  } catch {}
  return [...top, ...icons].filter((f) => statSync(path.join(dir, f)).isFile());
}

export async function writeServiceWorker(dir) {
  const precached = [];
  const { count, size, warnings } = await generateSW(options(dir, precached));
  const stored = new Set(precached);
  const missing = [...new Set([...required, ...downloads(dir)])].filter((f) => !stored.has(f));
  if (missing.length > 0 || warnings.length > 0) {
    throw new Error(`sw.js would not serve ${missing.join(', ') || 'every file'} offline` +
                    (warnings.length ? `: ${warnings.join('; ')}` : ''));
  }
  return { count, size };
}

// Run as a program (the build's step); the browser tests import writeServiceWorker.
if (import.meta.url === `file://${path.resolve(process.argv[1])}`) {
  const folder = process.argv[2];
  if (!folder || process.argv.length > 3) {
    console.error('usage: node generate-sw.mjs FOLDER');
    process.exit(2);
  }
  try {
    const { count, size } = await writeServiceWorker(folder);
    console.log(`sw.js: ${count} files precached, ${(size / 1024).toFixed(0)} KiB`);
  } catch (e) {
    console.error(`generate-sw: ${e.message}`);
    process.exit(1);
  }
}
