// The launcher's WGSL translator: naga's WebAssembly build, answering one
// JSON line per request line on standard input:
//   {"wgsl": text, "format": "spirv" | "metal" | "hlsl"}
//   -> {"output": text} (SPIR-V as the bundle gives it: base64), or
//      {"error": text, "phase": "parse" | "write"}: whether naga refused the
//      module itself or only its writer for that format
// The wasm is instantiated here, without an experimental loader flag, and
// again after a trap, so one panicking module fails alone.
import fs from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const bundle = path.join(here, 'node_modules', 'wgsl-wasm-transpiler-bundler');
const glue = await import(pathToFileURL(path.join(bundle, 'wgsl_wasm_transpiler_bg.js')).href);
const wasmBytes = fs.readFileSync(path.join(bundle, 'wgsl_wasm_transpiler_bg.wasm'));
const wasmModule = await WebAssembly.compile(wasmBytes);

async function instantiate() {
  const instance = await WebAssembly.instantiate(wasmModule, { './wgsl_wasm_transpiler_bg.js': glue });
  glue.__wbg_set_wasm(instance.exports);
  instance.exports.__wbindgen_start();
}
await instantiate();

// The bundle's own wrappers say nothing the caller does not know but which
// step refused the text.
function refusal(message) {
  const parse = 'Failed to parse WGSL: ';
  if (message.startsWith(parse)) return { error: message.slice(parse.length), phase: 'parse' };
  const written = /^Failed to generate [^:]*: /.exec(message);
  if (written) return { error: message.slice(written[0].length), phase: 'write' };
  return { error: message, phase: 'parse' };
}

async function answer(line) {
  let request;
  try {
    request = JSON.parse(line);
  } catch {
    return { error: 'the request is not JSON', phase: 'parse' };
  }
  const format = request.format ?? 'spirv';
  try {
    const output = glue.compileShader(String(request.wgsl ?? ''), format);
    return { output };
  } catch (error) {
    if (error instanceof WebAssembly.RuntimeError) {
      await instantiate();
      return { error: `the translator stopped: ${error.message}`, phase: 'write' };
    }
    return refusal(String(error?.message ?? error));
  }
}

const lines = readline.createInterface({ input: process.stdin, crlfDelay: Infinity });
for await (const line of lines) {
  if (line.trim() === '') continue;
  process.stdout.write(JSON.stringify(await answer(line)) + '\n');
}
