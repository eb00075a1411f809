// content-parts.mjs: the built content split in two for the page: what the first scene needs (every file but the
// atlas pages, and of those the pages holding a sprite the first scene can draw) and the rest, which the page
// fetches behind the first frame. A sprite counts when its id is a string anywhere in the scene's file or in a
// template, animator or settings asset named from there, followed to the end; flat sprites sample no page. Each
// page of the rest stands in the first part as an empty file, so that the atlas's manifest finds every page it
// names; the page replaces the stand-ins as the rest is unpacked.
//
//   node tools/web/content-parts.mjs CONTENT_DIR SCENE FIRST_DIR REST_DIR
import { cpSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { dirname, join, relative } from "node:path";

const [content, scene, firstDir, restDir] = process.argv.slice(2);
if (!content || !scene || !firstDir || !restDir) {
  console.error("usage: node tools/web/content-parts.mjs CONTENT_DIR SCENE FIRST_DIR REST_DIR");
  process.exit(2);
}

function readJson(file) {
  try {
    return JSON.parse(readFileSync(file, "utf8"));
  } catch (error) {
    console.error(`content-parts.mjs: ${file}: ${error.message}`);
    process.exit(1);
  }
}

const atlas = readJson(join(content, "atlas", "atlas.json"));
const sprites = atlas.sprites;
// The files a name can stand for, in the folders content refers to by name.
const named = (name) => ["templates", "animators", "settings"].map((folder) => join(content, folder, `${name}.json`))
  .filter((file) => existsSync(file));

const drawnPages = new Set();
const seen = new Set();
const pending = [join(content, "scenes", `${scene}.json`)];
if (!existsSync(pending[0])) {
  console.error(`content-parts.mjs: ${pending[0]}: no such scene`);
  process.exit(1);
}
const visit = (value) => {
  if (typeof value === "string") {
    const sprite = sprites[value];
    if (sprite && !sprite.flat) drawnPages.add(sprite.page);
    for (const file of named(value)) if (!seen.has(file)) pending.push(file);
  } else if (Array.isArray(value)) {
    value.forEach(visit);
  } else if (value && typeof value === "object") {
    Object.values(value).forEach(visit);
  }
};
while (pending.length > 0) {
  const file = pending.pop();
  if (seen.has(file)) continue;
  seen.add(file);
  visit(readJson(file));
}

const restPages = new Set(atlas.pages.map((page, index) => (drawnPages.has(index) ? null : join(content, "atlas", page.file)))
  .filter(Boolean));
for (const dir of [firstDir, restDir]) {
  rmSync(dir, { recursive: true, force: true });
  mkdirSync(dir, { recursive: true });
}
const walk = (dir) => readdirSync(dir).flatMap((name) => {
  const path = join(dir, name);
  return statSync(path).isDirectory() ? walk(path) : [path];
});
let restBytes = 0;
for (const file of walk(content)) {
  const rest = restPages.has(file);
  if (rest) restBytes += statSync(file).size;
  const out = join(rest ? restDir : firstDir, relative(content, file));
  mkdirSync(dirname(out), { recursive: true });
  cpSync(file, out);
  if (rest) writeFileSync(join(firstDir, relative(content, file)), "");
}
console.log(`content-parts.mjs: ${restPages.size} of ${atlas.pages.length} atlas pages (${restBytes} bytes) fetched after the first frame`);
