// startup.mjs: the browser build's start-up and download figures beside its floor page, measured in one run in
// Debian's chromium: navigation to the first drawn frame and main() to the first draw (the page's marks, median of
// RUNS fresh visits each, the game's and the floor's by turns), the bytes a first visit downloads by brotli in all
// and before the first frame, and the code's share.
//
//   node bench/web/startup.mjs SITE_DIR FLOOR_DIR [RUNS] [--tsv]      (after make web: build-web/site, build-web/floor)
//
// The floor page (bench/web/floor) is one WebGL canvas and one textured quad, built with the game's emscripten
// flags by the same build. --tsv prints the rows as "figure<TAB>value<TAB>goal" for bench/table.sh.
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join, resolve } from "node:path";
import { brotliCompressSync, constants } from "node:zlib";

import { launch, phone } from "../../tests/web/page.mjs";
import { serve } from "../../tests/web/server.mjs";

const args = process.argv.slice(2).filter((arg) => arg !== "--tsv");
const tsv = process.argv.includes("--tsv");
const site = resolve(args[0] ?? "build-web/site");
const floorBuild = resolve(args[1] ?? "build-web/floor");
const runs = Number(args[2] ?? 5);

// The floor's files with their brotli copies, as the site tool writes the game's, in a folder of this run's own.
const floorSite = mkdtempSync(join(tmpdir(), "thwackery-floor-"));
for (const name of ["index.html", "floor.js", "floor.wasm"]) {
  cpSync(join(floorBuild, name), join(floorSite, name));
  const bytes = readFileSync(join(floorSite, name));
  writeFileSync(join(floorSite, name + ".br"), brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }));
}

// What a file costs by brotli: its .br copy where the folder has one, else itself.
function brotliSize(dir, name) {
  try {
    return statSync(join(dir, name + ".br")).size;
  } catch {
    return statSync(join(dir, name)).size;
  }
}
const floorCode = brotliSize(floorSite, "floor.wasm") + brotliSize(floorSite, "floor.js");
const served = (dir) => readdirSync(dir).filter((name) => ![".br", ".gz"].includes(extname(name)));

// One fresh visit: the page's marks and the bytes of every answer (compressed, as sent) that ended before the
// first draw, the page itself included.
async function visit(browser, url) {
  const context = await browser.newContext(phone);
  try {
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.Module && Module.marks && Module.marks.firstDraw > 0, null, { timeout: 120000 });
    return await page.evaluate(() => {
      const { main, firstDraw } = Module.marks;
      const entries = [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")];
      const before = entries.filter((e) => e.responseEnd <= firstDraw).reduce((sum, e) => sum + e.encodedBodySize, 0);
      return { main, firstDraw, before };
    });
  } finally {
    await context.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = (values) => `${Math.round(Math.min(...values))}–${Math.round(Math.max(...values))}`;
const kb = (bytes) => `${Math.round(bytes / 1000)} KB`;
const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

const gameServer = await serve(site);
const floorServer = await serve(floorSite);
const browser = await launch();
const game = [], floor = [];
try {
  for (let i = 0; i < runs; ++i) {
    floor.push(await visit(browser, `http://127.0.0.1:${floorServer.address().port}/`));
    game.push(await visit(browser, `http://127.0.0.1:${gameServer.address().port}/`));
  }
} finally {
  await browser.close();
  gameServer.close();
  floorServer.close();
  rmSync(floorSite, { recursive: true, force: true });
}

const navigation = game.map((v) => v.firstDraw), floorNavigation = floor.map((v) => v.firstDraw);
const toDraw = game.map((v) => v.firstDraw - v.main), floorToDraw = floor.map((v) => v.firstDraw - v.main);
const all = served(site).reduce((sum, name) => sum + brotliSize(site, name), 0);
const part = (pattern) => served(site).filter((name) => pattern.test(name)).reduce((sum, name) => sum + brotliSize(site, name), 0);
const code = brotliSize(site, "thwackery.wasm") + brotliSize(site, "thwackery.js");
const rows = [
  ["Browser: navigation to the first drawn frame",
   `${Math.round(median(navigation))} ms (${range(navigation)}) = ${(median(navigation) / median(floorNavigation)).toFixed(2)}x ` +
   `the floor page's ${Math.round(median(floorNavigation))} ms (${range(floorNavigation)})`,
   "<= 1.5x the floor page"],
  ["Browser: main() to the first draw",
   `${Math.round(median(toDraw))} ms (${range(toDraw)}); floor page ${Math.round(median(floorToDraw))} ms`, "<= 100 ms"],
  ["Whole browser download, brotli",
   `${mb(all)} (wasm ${kb(brotliSize(site, "thwackery.wasm"))}, js ${kb(part(/\.js$/))}, content ${kb(part(/\.data$/))}), ` +
   `${kb(median(game.map((v) => v.before)))} before the first frame`,
   "<= 1.8 MB in all; <= 600 KB before the first frame"],
  ["wasm + js, brotli", `${kb(code)}; floor page ${kb(floorCode)}`, "<= 200 KB"],
];
for (const row of rows) console.log(tsv ? row.join("\t") : `${row[0]}: ${row[1]} (goal ${row[2]})`);
