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

// naga's report places labels by line and column in characters; the
// launcher places issues by byte.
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

// Characters drawn two columns wide (East Asian wide and full-width forms,
// pictographs) and none (combining marks, format characters), as the report
// measures them; a tab runs to the next stop of four.
const wide = /\p{Emoji_Presentation}|[\u1100-\u115F\u2E80-\u303E\u3041-\u33FF\u3400-\u4DBF\u4E00-\u9FFF\uA000-\uA4CF\uAC00-\uD7A3\uF900-\uFAFF\uFE30-\uFE4F\uFF00-\uFF60\uFFE0-\uFFE6\u{1F300}-\u{1F64F}\u{1F900}-\u{1F9FF}\u{20000}-\u{3FFFD}]/u;
const none = /[\p{Mn}\p{Me}\p{Cf}]/u;
function drawnWidth(character, drawn) {
  if (character === '\t') return 4 - (drawn % 4);
  if (none.test(character)) return 0;
  return wide.test(character) ? 2 : 1;
}

// `column` is a drawn column of `line`, the answer its character index.
function characterAt(line, column) {
  let drawn = 0;
  const characters = Array.from(line);
  for (let i = 0; i < characters.length; ++i) {
    if (drawn >= column) return i;
    drawn += drawnWidth(characters[i], drawn);
  }
  return characters.length;
}

// Every label the report draws, in its order: by line, then by column
// (codespan sorts them so; naga's own order is not kept). Under each source
// line a line of marks ('^' primary, '-' secondary), the last label's text
// after its marks, the others' texts below at their first mark's column;
// a label over several lines runs from "╭" down to "╰──^ text".
function drawnLabels(text, report) {
  const sourceLines = text.split('\n');
  const lines = String(report).split('\n');
  const gutter = /^( *)(\d*) │ ?(.*)$/;
  const multi = lines.filter((line) => /^ +│ ?[│ ]*╰/.test(line)).length;
  const inner = 2 * multi;
  const labels = [];
  const open = [];
  let source;
  let lineNumber = 0;
  let marks = [];
  for (const line of lines) {
    const parts = gutter.exec(line);
    if (!parts) { marks = []; continue; }
    const body = parts[3];
    const innerPart = body.slice(0, inner);
    const rest = body.slice(inner);
    if (parts[2] !== '') {
      lineNumber = Number(parts[2]);
      source = sourceLines[lineNumber - 1] ?? '';
      marks = [];
      if (innerPart.includes('╭'))
        open.push({ line: lineNumber, column: Array.from(source).findIndex((c) => c !== ' ' && c !== '\t') + 1 });
      continue;
    }
    if (source === undefined) continue;
    if (innerPart.includes('╭')) {
      const at = body.indexOf('^') >= 0 ? body.indexOf('^') : body.indexOf('-');
      if (at >= 0) open.push({ line: lineNumber, column: characterAt(source, at - inner) + 1 });
      continue;
    }
    if (innerPart.includes('╰')) {
      const ending = /[╰─]*[\^-]+ ?(.*)$/.exec(body);
      // The drawing closes the label it opened first.
      const start = open.shift();
      if (start) labels.push({ ...start, text: ending ? ending[1] : '' });
      continue;
    }
    if (marks.length === 0 && /^ *[\^-]/.test(rest)) {
      const run = /[\^-]+/g;
      let found;
      while ((found = run.exec(rest)) !== null) {
        const label = { line: lineNumber, column: characterAt(source, found.index) + 1, at: found.index, text: '' };
        marks.push(label);
        labels.push(label);
        const after = rest.slice(run.lastIndex);
        if (after.startsWith(' ') && !/^ +[\^-]/.test(after)) {
          label.text = after.slice(1);
          break;
        }
      }
      continue;
    }
    const at = rest.search(/[^ │]/);
    const hanging = marks.find((label) => label.at === at);
    if (!hanging) continue;
    if (hanging.text === '') {
      hanging.text = rest.slice(at);
    } else {
      // Labels of one span hang their texts under the same marks, one line
      // each, in the error's own order: each is a label of its own.
      const same = { line: hanging.line, column: hanging.column, at: null, text: rest.slice(at) };
      const after = labels.lastIndexOf(marks.filter((label) => label.at === at || label.shares === at).at(-1));
      same.shares = at;
      marks.push(same);
      labels.splice(after + 1, 0, same);
    }
  }
  for (const label of labels) {
    delete label.at;
    delete label.shares;
  }
  // A label over several lines is read at its end: put each at its start,
  // the report's own order (labels of one place keep the order drawn).
  return labels.map((label, i) => ({ label, i }))
    .sort((a, b) => a.label.line - b.label.line || a.label.column - b.label.column || a.i - b.i)
    .map(({ label }) => label);
}

// Labels naga lists after the one its error is about; it words them so.
const context = [/^previous definition of /, /^this is an immutable binding$/, /^uses itself here$/, /^second rule$/,
  /^this expression has type /, /^uses `/, /^ending the cycle$/];

// naga's first label as near as the drawn report shows it: the one that
// restates the message at its place, else the first that is not context.
function firstLabel(message, labels) {
  return labels.find((label) => label.text !== '' && message.includes(label.text)) ??
    labels.find((label) => !context.some((pattern) => pattern.test(label.text))) ?? labels[0];
}

// The report: "error: MESSAGE", the source with its labels drawn under it,
// then "= cause" lines (for a parse error "= note: …", which are not shown).
function refusal(phase, text, report) {
  const lines = String(report).split('\n');
  const answer = { error: lines[0].replace(/^error: /, ''), phase };
  // Where the report begins: its earliest label.
  const where = /┌─ [^:]*:(\d+):(\d+)/.exec(report);
  const begins = where ? byteOffset(text, Number(where[1]), Number(where[2])) : undefined;
  if (phase === 'parse') {
    const first = firstLabel(answer.error, drawnLabels(text, report));
    const offset = first ? byteOffset(text, first.line, first.column) : begins;
    if (offset !== undefined) answer.offset = offset;
    if (first) answer.label = first.text;
    return answer;
  }
  // A validation error is placed where its report begins, its first span.
  if (begins !== undefined) answer.offset = begins;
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
