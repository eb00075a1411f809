// content-parts.mjs: the built content split in two for the page: what the first scene needs and the rest, which
// the page fetches behind the first frame.
//
// Atlas pages: a page goes first when it holds a sprite the first scene can draw. A sprite counts when its id is a
// string anywhere in the scene's file or in a template, animator or settings asset named from there, followed to
// the end; flat sprites sample no page.
// Audio clips: a clip goes first when its name is a string in the scene's file or a template or animator named
// from there, or is one of PLAYED (comma-separated), the clips the scene plays through a settings asset. The
// sound settings name every clip of the game, so a clip they name counts only when listed. The game loads a
// clip of the rest from audio/clips.facts and decodes it once its file is in, before any scene but the first.
// Every file of the rest stands in the first part as an empty file, so that what names it finds it; the file
// replaces its stand-in as the rest is unpacked.
//
//   node tools/web/content-parts.mjs CONTENT_DIR SCENE FIRST_DIR REST_DIR [PLAYED]
import { cpSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { dirname, join, relative } from "node:path";

const [content, scene, firstDir, restDir, played = ""] = process.argv.slice(2);
if (!content || !scene || !firstDir || !restDir) {
  console.error("usage: node tools/web/content-parts.mjs CONTENT_DIR SCENE FIRST_DIR REST_DIR [PLAYED]");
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

// The clip files under audio/, by clip name (the path without its extension).
const audioDir = join(content, "audio");
const clipFile = (name) => [".ogg", ".wav"].map((ext) => join(audioDir, `${name}${ext}`)).find((file) => existsSync(file));

const drawnPages = new Set();
const playedClips = new Set();
for (const name of played.split(",").filter(Boolean)) {
  const file = clipFile(name);
  if (!file) {
    console.error(`content-parts.mjs: the clip "${name}" that ${scene} plays is not in ${audioDir}`);
    process.exit(1);
  }
  playedClips.add(file);
}
const seen = new Set();
const pending = [join(content, "scenes", `${scene}.json`)];
if (!existsSync(pending[0])) {
  console.error(`content-parts.mjs: ${pending[0]}: no such scene`);
  process.exit(1);
}
const visit = (value, inSettings) => {
  if (typeof value === "string") {
    const sprite = sprites[value];
    if (sprite && !sprite.flat) drawnPages.add(sprite.page);
    const clip = inSettings ? undefined : clipFile(value);
    if (clip) playedClips.add(clip);
    for (const file of named(value)) if (!seen.has(file)) pending.push(file);
  } else if (Array.isArray(value)) {
    value.forEach((item) => visit(item, inSettings));
  } else if (value && typeof value === "object") {
    Object.values(value).forEach((item) => visit(item, inSettings));
  }
};
while (pending.length > 0) {
  const file = pending.pop();
  if (seen.has(file)) continue;
  seen.add(file);
  visit(readJson(file), relative(content, file).startsWith("settings"));
}

const restPages = new Set(atlas.pages.map((page, index) => (drawnPages.has(index) ? null : join(content, "atlas", page.file)))
  .filter(Boolean));
const walk = (dir) => readdirSync(dir).flatMap((name) => {
  const path = join(dir, name);
  return statSync(path).isDirectory() ? walk(path) : [path];
});
const isClip = (file) => file.startsWith(audioDir + "/") && /\.(ogg|wav)$/.test(file);
const restClips = new Set(walk(audioDir).filter((file) => isClip(file) && !playedClips.has(file)));
for (const dir of [firstDir, restDir]) {
  rmSync(dir, { recursive: true, force: true });
  mkdirSync(dir, { recursive: true });
}
let pageBytes = 0;
let clipBytes = 0;
for (const file of walk(content)) {
  const page = restPages.has(file);
  const rest = page || restClips.has(file);
  if (page) pageBytes += statSync(file).size;
  else if (rest) clipBytes += statSync(file).size;
  const out = join(rest ? restDir : firstDir, relative(content, file));
  mkdirSync(dirname(out), { recursive: true });
  cpSync(file, out);
  if (!rest) continue;
  const standIn = join(firstDir, relative(content, file));
  mkdirSync(dirname(standIn), { recursive: true });
  writeFileSync(standIn, "");
}
console.log(`content-parts.mjs: ${restPages.size} of ${atlas.pages.length} atlas pages (${pageBytes} bytes) and ` +
            `${restClips.size} clips (${clipBytes} bytes) fetched after the first frame`);
