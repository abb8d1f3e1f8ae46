// The launcher's WGSL translator: naga's WebAssembly build (naga-wasm),
// answering one JSON line per request line on standard input:
//   {"wgsl": text, "format": "spirv" | "metal" | "hlsl" | "validate" | "parse"}
//   -> {"output": text} (SPIR-V as base64 of its little-endian words; for
//      "validate" and "parse", which stop after that step, empty), or
//      {"error": text, "phase": "parse" | "validation" | "write",
//       "offset": byte, "label": text}: the step that refused the text, and
//      for parse and validation where in the text (a byte offset; absent when
//      naga gives no span) and the first label's own words.
// The text is parsed, then validated, then written, each step on its own; the
// module of the last text is kept, so its three formats parse it once.
// After a trap in the wasm a fresh instance takes the next request, so one
// panicking module fails alone.
import fs from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const bundle = path.join(here, 'node_modules', 'naga-wasm', 'dist', 'wasm');
const glueUrl = pathToFileURL(path.join(bundle, 'naga.js')).href;
const wasmModule = await WebAssembly.compile(fs.readFileSync(path.join(bundle, 'naga_bg.wasm')));

// The glue keeps its instance in module state and will not instantiate
// twice, so a fresh instance is a fresh import of the glue.
let naga;
let instances = 0;
async function instantiate() {
  instances += 1;
  naga = await import(`${glueUrl}?instance=${instances}`);
  naga.initSync({ module: wasmModule });
}
await instantiate();

const utf8 = new TextEncoder();

// naga's report names the first span as "wgsl:LINE:COLUMN", the column in
// characters; the launcher places issues by byte.
function byteOffset(text, line, column) {
  let at = 0;
  for (let i = 1; i < line; ++i) {
    const end = text.indexOf('\n', at);
    if (end < 0) return undefined;
    at = end + 1;
  }
  const rest = text.slice(at);
  const head = Array.from(rest).slice(0, column - 1).join('');
  return utf8.encode(text.slice(0, at)).length + utf8.encode(head).length;
}

// The report: "error: MESSAGE", the source with "^ label" marks under it,
// then "= cause" lines (for a parse error "= note: …", which are not shown).
function refusal(phase, text, report) {
  const lines = String(report).split('\n');
  const answer = { error: lines[0].replace(/^error: /, ''), phase };
  const where = /┌─ [^:]*:(\d+):(\d+)/.exec(report);
  if (where) {
    const offset = byteOffset(text, Number(where[1]), Number(where[2]));
    if (offset !== undefined) answer.offset = offset;
    const mark = lines.find((line) => /^ +│[ │╭╰─]*\^/.test(line));
    if (mark) answer.label = mark.replace(/^ +│[ │╭╰─]*\^+ ?/, '');
  }
  if (phase === 'validation')
    for (const line of lines) {
      const cause = /^ += (.*)$/.exec(line);
      if (cause) answer.error += `: ${cause[1]}`;
    }
  return answer;
}

let kept = { text: undefined };
function release() {
  kept.module?.free();
  kept.info?.free();
  kept = { text: undefined };
}

// Parse, then validate: the module and its analysis, or the refusal.
function checked(text, parseOnly) {
  if (kept.text === text && parseOnly) return kept.refused?.phase === 'parse' ? kept : { module: kept.module };
  if (kept.text === text && (kept.info || kept.refused)) return kept;
  if (kept.text !== text) {
    release();
    kept.text = text;
    try {
      kept.module = naga.parseWgsl(text);
    } catch (error) {
      if (error instanceof WebAssembly.RuntimeError) throw error;
      kept.refused = refusal('parse', text, error?.message ?? error);
      return kept;
    }
  }
  if (parseOnly) return kept;
  try {
    kept.info = naga.validate(kept.module);
  } catch (error) {
    if (error instanceof WebAssembly.RuntimeError) throw error;
    kept.refused = refusal('validation', text, error?.message ?? error);
  }
  return kept;
}

function write(format, module, info) {
  switch (format) {
    case 'metal': return naga.writeMsl(module, info, { langVersion: [2, 2] });
    case 'hlsl': return naga.writeHlsl(module, info, { shaderModel: '5_1' });
    default: {
      const words = naga.writeSpirv(module, info);
      const bytes = new Uint8Array(words.length * 4);
      const view = new DataView(bytes.buffer);
      words.forEach((word, i) => view.setUint32(4 * i, word, true));
      return Buffer.from(bytes).toString('base64');
    }
  }
}

async function answer(line) {
  let request;
  try {
    request = JSON.parse(line);
  } catch {
    return { error: 'the request is not JSON', phase: 'parse' };
  }
  const text = String(request.wgsl ?? '');
  try {
    const format = request.format ?? 'spirv';
    const { module, info, refused } = checked(text, format === 'parse');
    if (refused) return refused;
    if (format === 'parse' || format === 'validate') return { output: '' };
    return { output: write(format, module, info) };
  } catch (error) {
    if (error instanceof WebAssembly.RuntimeError) {
      kept = { text: undefined };  // its handles died with the instance
      await instantiate();
      return { error: `the translator stopped: ${error.message}`, phase: 'write' };
    }
    return { error: String(error?.message ?? error).trim().replace(/^error: /, ''), phase: 'write' };
  }
}

const lines = readline.createInterface({ input: process.stdin, crlfDelay: Infinity });
for await (const line of lines) {
  if (line.trim() === '') continue;
  process.stdout.write(JSON.stringify(await answer(line)) + '\n');
}
