// wasm-functions.mjs: what a wasm's code is made of: each function's bytes in the code section, by the names a
// --profiling-funcs link keeps, the largest first, and their sum by kind (the engine, the game, nlohmann-json,
// libc++, libc, stb).
//
//   node tools/web/wasm-functions.mjs WASM [COUNT]
//
// The release link keeps no names: link the same objects again with --profiling-funcs into a folder of your own
// (the line in build-web/CMakeFiles/thwackery_web.dir/link.txt, run in build-web with --profiling-funcs added
// and another -o).
import { readFileSync } from "node:fs";

const [file, countArg] = process.argv.slice(2);
if (!file) {
  console.error("usage: node tools/web/wasm-functions.mjs WASM [COUNT]");
  process.exit(2);
}
const bytes = readFileSync(file);
if (bytes.length < 8 || bytes.readUInt32LE(0) !== 0x6d736100) {
  console.error(`${file}: not a wasm module`);
  process.exit(1);
}

let at = 8;
function leb() {
  let value = 0;
  let shift = 0;
  for (;;) {
    if (at >= bytes.length) throw new Error(`${file}: cut off at byte ${at}`);
    const b = bytes[at++];
    value += (b & 0x7f) * 2 ** shift;
    shift += 7;
    if (b < 0x80) return value;
  }
}
function name() {
  const length = leb();
  const text = bytes.toString("utf8", at, at + length);
  at += length;
  return text;
}

let importedFunctions = 0;
const sizes = [];
const names = new Map();
while (at < bytes.length) {
  const id = bytes[at++];
  const size = leb();
  const end = at + size;
  if (id === 2) {  // imports: functions among them take the first indices
    for (let n = leb(); n > 0; --n) {
      name();
      name();
      const kind = bytes[at++];
      if (kind === 0) {
        leb();
        ++importedFunctions;
      } else if (kind === 1) {
        at += 1;
        const flags = leb();
        leb();
        if (flags & 1) leb();
      } else if (kind === 2) {
        const flags = leb();
        leb();
        if (flags & 1) leb();
      } else if (kind === 3) {
        at += 2;
      }
    }
  } else if (id === 10) {
    for (let n = leb(); n > 0; --n) {
      const start = at;
      const length = leb();
      sizes.push(length + (at - start));
      at += length;
    }
  } else if (id === 0 && name() === "name") {
    while (at < end) {
      const sub = bytes[at++];
      const subEnd = leb() + at;
      if (sub === 1)
        for (let n = leb(); n > 0; --n) {
          const index = leb();
          names.set(index, name());
        }
      at = subEnd;
    }
  }
  at = end;
}
if (names.size === 0) console.error(`${file}: no function names (link with --profiling-funcs)`);

const kinds = [
  ["nlohmann-json", /nlohmann::/],
  ["demangler", /itanium_demangle|__cxa_demangle/],
  ["locale and iostreams", /locale|money_|num_get|num_put|time_get|time_put|ctype|codecvt|numpunct|basic_[io]stream|basic_ios|streambuf|ios_base|filebuf/],
  ["stb_vorbis", /vorbis|codebook/],
  ["stb_image", /^stbi_/],
  ["std::filesystem", /^std::.*filesystem/],
  ["libc++", /^std::|^void std::|^bool std::/],
  ["engine", /^(void |bool |int |float )?platform::/],
  ["game", /^(void |bool |int |float )?(thwackery|nrbf)::/],
  ["libc and runtime", /^[a-z_$][A-Za-z0-9_$]*$/],
];
const functions = sizes.map((size, i) => ({ size, name: names.get(i + importedFunctions) ?? `function ${i + importedFunctions}` }));
const total = functions.reduce((sum, f) => sum + f.size, 0);
const byKind = new Map();
for (const f of functions) {
  const kind = kinds.find(([, pattern]) => pattern.test(f.name))?.[0] ?? "other";
  byKind.set(kind, (byKind.get(kind) ?? 0) + f.size);
}
console.log(`code: ${total} bytes in ${functions.length} functions`);
for (const [kind, size] of [...byKind].sort((a, b) => b[1] - a[1]))
  console.log(`${kind.padEnd(22)} ${String(size).padStart(8)}  ${((100 * size) / total).toFixed(1).padStart(5)} %`);
console.log("");
for (const f of functions.sort((a, b) => b.size - a.size).slice(0, Number(countArg ?? 40)))
  console.log(`${String(f.size).padStart(8)}  ${f.name.length > 160 ? f.name.slice(0, 157) + "..." : f.name}`);
