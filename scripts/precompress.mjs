// Writes FILE.br (brotli, quality 11) and FILE.gz (gzip -9) beside every file
// of the web build a browser downloads, for a server to send in their place
// (scripts/serve-web does). A compressed file newer than its source is kept;
// one whose source is gone is removed.
// Usage: node scripts/precompress.mjs FOLDER
import { readdirSync, readFileSync, statSync, writeFileSync, unlinkSync, existsSync } from 'node:fs';
import path from 'node:path';
import { gzipSync, brotliCompressSync, constants } from 'node:zlib';

const served = /\.(html|js|mjs|css|wasm|data|json|webmanifest|svg|txt)$/;
const folder = process.argv[2];
if (!folder) {
  console.error('usage: node scripts/precompress.mjs FOLDER');
  process.exit(2);
}

const encodings = {
  br: (bytes) => brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }),
  gz: (bytes) => gzipSync(bytes, { level: 9 }),
};

function* files(dir) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, entry.name);
    if (entry.isDirectory()) yield* files(file);
    else if (entry.isFile()) yield file;
  }
}

for (const file of files(folder)) {
  const ext = path.extname(file).slice(1);
  if (ext in encodings) {
    const source = file.slice(0, -ext.length - 1);
    if (!existsSync(source)) unlinkSync(file);
    continue;
  }
  if (!served.test(file)) continue;
  const modified = statSync(file).mtimeMs;
  let bytes;
  for (const [suffix, compress] of Object.entries(encodings)) {
    const out = `${file}.${suffix}`;
    if (existsSync(out) && statSync(out).mtimeMs >= modified) continue;
    bytes ||= readFileSync(file);
    writeFileSync(out, compress(bytes));
  }
}
