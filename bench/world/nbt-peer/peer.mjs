// prismarine-nbt timed on one document, for the NBT benchmark:
//   node peer.mjs <folder holding node_modules> read|write|read-gzip|write-gzip <file> <passes>
// The file holds the document as plain NBT. One pass warms the JIT up; the
// line printed is the mean seconds of the timed passes and the bytes a pass
// made, so the caller can check it did the same work.
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import zlib from 'node:zlib';

const [modules, op, file, passesText] = process.argv.slice(2);
const nbt = createRequire(join(modules, 'package.json'))('prismarine-nbt');
const plain = readFileSync(file);
const parsed = nbt.parseUncompressed(plain, 'big');
const packed = zlib.gzipSync(plain, { level: 6 });

const ops = {
  read: () => (nbt.parseUncompressed(plain, 'big'), plain.length),
  write: () => nbt.writeUncompressed(parsed, 'big').length,
  'read-gzip': () => (nbt.parseUncompressed(zlib.gunzipSync(packed), 'big'), plain.length),
  'write-gzip': () => (zlib.gzipSync(nbt.writeUncompressed(parsed, 'big'), { level: 6 }), plain.length),
};
const run = ops[op];
if (!run) {
  console.error(`unknown operation ${op}`);
  process.exit(2);
}
const passes = Math.max(1, Number(passesText) || 1);
run();
let bytes = 0;
const start = process.hrtime.bigint();
for (let i = 0; i < passes; ++i) bytes = run();
const seconds = Number(process.hrtime.bigint() - start) / 1e9 / passes;
console.log(`${seconds} ${bytes}`);
