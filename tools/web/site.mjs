// site.mjs: the browser build's site folder: the page's files copied into one folder (the page with its downloads'
// sizes written in), each compressible one with its gzip (.gz) and brotli (.br) copies beside it, and the service
// worker with the build's version and file list.
//
//   node tools/web/site.mjs SITE_DIR SERVICE_WORKER_TEMPLATE FILE...
//
// The version is a hash of every file's bytes, so a new build (and only a new build) replaces what the players'
// browsers hold.
import { createHash } from "node:crypto";
import { mkdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { basename, extname, join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

// Images are compressed already; everything else the page downloads is worth compressing.
const compressible = new Set([".html", ".js", ".wasm", ".data", ".webmanifest", ".json"]);

function writeCompressed(file, bytes) {
  writeFileSync(`${file}.gz`, gzipSync(bytes, { level: 9 }));
  writeFileSync(`${file}.br`, brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }));
}

const [site, workerTemplate, ...files] = process.argv.slice(2);
if (!site || !workerTemplate || files.length === 0) {
  console.error("usage: node tools/web/site.mjs SITE_DIR SERVICE_WORKER_TEMPLATE FILE...");
  process.exit(2);
}
mkdirSync(site, { recursive: true });
// The page's loading bar goes by the raw sizes of what it downloads, which a compressed answer does not announce.
const sizes = JSON.stringify(Object.fromEntries(files.map((file) => [basename(file), statSync(file).size])));
const version = createHash("sha256");
for (const file of files) {
  let bytes = readFileSync(file);
  if (basename(file) === "index.html") {
    const page = bytes.toString("utf8");
    if (!page.includes(' data-sizes="{}"')) {
      console.error(`site.mjs: ${file} has no data-sizes="{}" to fill`);
      process.exit(1);
    }
    bytes = Buffer.from(page.replace(' data-sizes="{}"', ` data-sizes='${sizes}'`));
  }
  version.update(basename(file)).update("\0").update(bytes);
  const out = join(site, basename(file));
  writeFileSync(out, bytes);
  if (compressible.has(extname(file))) writeCompressed(out, bytes);
}

// The worker is written last: its version names the files above.
const names = files.map((file) => basename(file));
const worker = readFileSync(workerTemplate, "utf8")
  .replace("@VERSION@", version.digest("hex").slice(0, 16))
  .replace("@FILES@", JSON.stringify(["./", ...names]));
if (worker.includes("@VERSION@") || worker.includes("@FILES@")) {
  console.error(`site.mjs: ${workerTemplate} kept a placeholder`);
  process.exit(1);
}
const workerFile = join(site, basename(workerTemplate));
writeFileSync(workerFile, worker);
writeCompressed(workerFile, Buffer.from(worker));
