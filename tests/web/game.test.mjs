// game.test.mjs: the browser build on a phone held sideways: touches skip the intro and reach the level grid, level 1
// is played with touches to its end, and after a reload the grid shows level 1's stars from IndexedDB.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

import { GamePage, launch, patience, phone } from "./page.mjs";
import { serve } from "./server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(process.env.THWACKERY_WEB_ROOT ?? join(here, "../../build-web/site"));
const artifacts = resolve(process.env.THWACKERY_WEB_ARTIFACTS ?? join(root, "../test-artifacts"));
const block1 = "Canvas/LevelsPanel/LevelsContainer/LevelBlock";
const punchesLabel = "Canvas/Hud/PunchesPanel/PunchesLabel";

let server, browser, context, game, url;

before(async () => {
  mkdirSync(artifacts, { recursive: true });
  server = await serve(root);
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await launch();
  context = await browser.newContext(phone);
  game = new GamePage(await context.newPage());
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function shot(name) {
  return game.page.screenshot({ path: join(artifacts, name) });
}

// From navigation to the title, skipping the intro; the milliseconds to the intro's first frame and to the title.
async function reachTitle() {
  const started = Date.now();
  await game.page.goto(url);
  await game.waitForScene("Intro");
  const intro = Date.now() - started;
  await game.touch("Canvas/SafeArea/SkipButton");
  await game.waitForScene("Start");
  await game.waitForObject("Canvas/SafeArea/PlayButton");
  return { intro, title: Date.now() - started };
}

async function reachLevelGrid() {
  await game.touch("Canvas/SafeArea/PlayButton");
  await game.waitForScene("LevelSelectionScene");
  await game.waitForObject(block1);
}

test("the page has its title, manifest and icons", async () => {
  await game.page.goto(url);
  assert.equal(await game.page.title(), "Thwackery");
  const manifest = await (await fetch(url + "manifest.webmanifest")).json();
  assert.equal(manifest.display, "fullscreen");
  assert.equal(manifest.orientation, "landscape");
  for (const icon of manifest.icons) {
    const response = await fetch(url + icon.src);
    assert.equal(response.status, 200, icon.src);
    assert.equal(response.headers.get("content-type"), "image/png");
  }
});

test("touches skip the intro, play level 1 to its end, and the stars survive a reload", async () => {
  const times = await reachTitle();
  console.log(`navigation to the intro's first frame: ${times.intro} ms; to the title, skipping the intro: ${times.title} ms`);
  // The first touch started the sound, as browsers allow only from a gesture.
  await game.page.waitForFunction(() => Module.audioContext && Module.audioContext.state === "running", null,
                                  { timeout: patience * 1000 });
  // A lost WebGL context comes back drawing: the title is photographed a few frames after one (the first frame
  // after it builds the programs and uploads the pages again).
  await game.loseAndRestoreContext();
  await game.waitForFrames(3);
  assert.ok((await shot("title.png")).length > 100_000, "the title is drawn, not a black screen");
  assert.equal(await game.page.locator("#message").isVisible(), false);

  // Going to the background is the app's pause: its analytics event is written and reaches IndexedDB at once.
  const analytics = async () => Buffer.from((await game.storedFile("analytics.jsonl")) ?? []).toString();
  assert.doesNotMatch(await analytics(), /"Pause"/);
  await game.setHidden(true);
  assert.equal(await game.storageSettled(), true);
  assert.match(await analytics(), /"Pause"/, "the pause was reported and is in IndexedDB");
  await game.setHidden(false);
  await reachLevelGrid();

  const star1 = `${block1}/Star1`;
  assert.equal((await game.object(star1)).components[0].sprite, "ui/star_empty", "a fresh player has no star");
  await game.touch(block1);
  await game.waitForScene("Main_screen");
  await game.touch("Canvas/TutorialPanel/PlayButton");
  await game.waitForHidden("Canvas/TutorialPanel");

  // Punch moles one at a time until the level ends, each punch seen on the counter before the lawn is looked at
  // again, so that no mole is punched twice on a slow machine. A touch lands a few frames after the look it was
  // aimed by, so only a mole that is up is punched: one at nearly the same point (it bobs a little) in two looks at
  // different frames; one on its way up or down would have left that point. The first time a mole is up, two
  // fingers come down at once, one on it and one on the empty lawn (between two holes): two punches. The lawn is
  // photographed after the first punches.
  const [, , screenW, screenH] = (await game.object("Canvas")).rect;
  const emptyLawn = [screenW * 0.36, screenH * 0.08];
  // The level in one look: its frame, whether it has ended, the punches left and the risen moles worth a punch.
  const look = () =>
    game.page.evaluate((label) => {
      const dump = JSON.parse(UTF8ToString(Module._thwackery_scene_dump()));
      const shown = (path) => dump.objects.find((o) => o.path === path && o.activeInHierarchy);
      const counter = shown(label);
      return {
        frame: dump.frame,
        ended: dump.scene !== "Main_screen" || !!shown("Canvas/TransitionPanel"),
        punches: counter ? Number(counter.components[0].text) : null,
        moles: JSON.parse(UTF8ToString(Module._thwackery_mole_targets())),
      };
    }, punchesLabel);
  const moleUp = () => {
    let earlier = null;
    return game.waitFor(async () => {
      const now = await look();
      const still = ([x, y]) => earlier.moles.some(([ex, ey]) => Math.hypot(x - ex, y - ey) < screenH * 0.01);
      const mole = !now.ended && earlier && now.frame > earlier.frame ? now.moles.find(still) : undefined;
      earlier = now;
      return now.ended || mole ? { ...now, mole } : null;
    }, "a mole up");
  };
  const punchesBelow = (count) =>
    game.waitFor(async () => {
      const now = await look();
      return now.ended || now.punches < count ? now : null;
    }, `the punch counter below ${count}`);
  let punches = 0;
  let twoFingers = null;
  for (let state = await moleUp(); !state.ended; state = await moleUp()) {
    if (twoFingers) {
      await game.touchAt(...state.mole);
      await punchesBelow(state.punches);
      punches += 1;
    } else {
      await game.touchTogether([state.mole, emptyLawn]);
      const after = await punchesBelow(state.punches - 1);
      twoFingers = { before: state.punches, after: after.punches };
      punches += 2;
    }
    if (punches === 5 || punches === 6) await shot("lawn.png");
  }
  assert.ok(punches > 0, "some mole rose and was punched");
  assert.ok(twoFingers, "a mole rose");
  assert.equal(twoFingers.before - twoFingers.after, 2, "two fingers at once are two punches");
  await game.waitForScene("LevelEndsScene");
  const outcome = await game.waitForDump(
    (dump) => ["WonPanel", "FailedPanel"].find((panel) => dump.objects.some((o) => o.path === `Canvas/${panel}` && o.activeInHierarchy)),
    "the results panel");
  assert.equal(outcome, "WonPanel", "level 1 is won");
  // The first star lands on its place (it comes in larger) before the results are photographed.
  await game.waitForDump((dump) => {
    const shown = (path) => dump.objects.find((o) => o.path === path && o.activeInHierarchy);
    const [filled, empty] = [shown("Canvas/WonPanel/FilledStar1"), shown("Canvas/WonPanel/Star1")];
    return filled && empty && filled.rect.every((v, i) => Math.abs(v - empty.rect[i]) < 0.5);
  }, "the results of a won level with its first star landed");
  await shot("results.png");

  const log = game.lines.join("\n");
  for (const line of ["LevelStart: Ok", "LevelComplete: Ok"]) assert.ok(log.includes(line), `the debug log has "${line}"`);
  assert.deepEqual(game.errors, [], "no script errors");
  assert.deepEqual(game.lines.filter((line) => /INVALID_|GlRenderer/.test(line)), [], "no WebGL errors");

  assert.equal(await game.storageSettled(), true, "the progress reached IndexedDB");
  const progress = await game.dataFile("progression.dat");
  assert.ok(progress && progress.length > 0, "the level's end wrote the progress file");
  assert.deepEqual(await game.storedFile("progression.dat"), progress, "IndexedDB holds the progress file's bytes");
  await reachTitle();
  assert.deepEqual(await game.dataFile("progression.dat"), progress, "the reload reads the same bytes back");
  await reachLevelGrid();
  assert.equal((await game.object(star1)).components[0].sprite, "ui/star_filled", "level 1's first star after a reload");

  // The browser's back step is the back key: from the level grid back to the title, and the page stays.
  await game.backStep();
  await game.waitForScene("Start");
  // Again, on the title: it asks before quitting, and the page is still the game's.
  await game.backStep();
  await game.waitForObject("Canvas/QuitDialog");
  assert.equal(new URL(game.page.url()).pathname, "/");

  // Quitting ends the frames and the page says so; what was saved stays.
  await game.touch("Canvas/QuitDialog/Panel/YesButton");
  await game.page.locator("#message").waitFor({ state: "visible", timeout: patience * 1000 });
  assert.match(await game.page.locator("#message").textContent(), /Thanks for playing/);
  assert.deepEqual(await game.storedFile("progression.dat"), progress);
});

test("a browser without WebGL shows a message instead of a blank canvas", async () => {
  const page = await context.newPage();
  await page.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
    };
  });
  await page.goto(url);
  const message = page.locator("#message");
  await message.waitFor({ state: "visible", timeout: patience * 1000 });
  assert.match(await message.textContent(), /needs WebGL/);
  assert.equal(await page.evaluate(() => typeof window.Module), "undefined", "the game's script was not downloaded");
  await page.close();
});
