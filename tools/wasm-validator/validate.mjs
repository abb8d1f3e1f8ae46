// The launcher's WebAssembly validator: the component tools' WebAssembly
// build under Node. Reads one binary (a component or a core module) on
// standard input and writes one JSON line:
//   {"valid": true}, or {"valid": false, "error": text}
// the error being the validator's own description with the offset it names.
// A core module is checked as the only module of a component made around it
// (the tools read only components); the offsets they name are the module's own.
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const tools = path.join(here, 'node_modules', '@bytecodealliance', 'jco', 'dist', 'api.js');

function leb(n) {
  const out = [];
  do {
    let byte = n & 0x7f;
    n = Math.floor(n / 128);
    if (n > 0) byte |= 0x80;
    out.push(byte);
  } while (n > 0);
  return out;
}

// The innermost cause of a chained error, without its number.
function cause(message) {
  const lines = String(message).split('\n').map((l) => l.trim()).filter((l) => l !== '');
  const at = lines.indexOf('Caused by:');
  const last = at >= 0 ? lines[lines.length - 1] : lines[0] ?? 'the validator gave no reason';
  return last.replace(/^\d+: /, '');
}

function answer(value) {
  process.stdout.write(JSON.stringify(value) + '\n');
}

const chunks = [];
for await (const chunk of process.stdin) chunks.push(chunk);
let bytes = Buffer.concat(chunks);

const core = bytes.length >= 8 && bytes[4] === 1 && bytes[5] === 0 && bytes[6] === 0 && bytes[7] === 0;
if (core) {
  const head = Buffer.from([0x00, 0x61, 0x73, 0x6d, 0x0d, 0x00, 0x01, 0x00, 0x01, ...leb(bytes.length)]);
  bytes = Buffer.concat([head, bytes]);
}

let transpile;
try {
  ({ transpile } = await import(pathToFileURL(tools).href));
} catch (error) {
  answer({ valid: false, setup: true, error: `the component tools could not load: ${cause(error?.message ?? error)}` });
  process.exit(0);
}
try {
  await transpile(new Uint8Array(bytes), { name: 'mod', noTypescript: true, quiet: true });
  answer({ valid: true });
} catch (error) {
  answer({ valid: false, error: cause(error?.message ?? error) });
}
