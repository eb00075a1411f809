// game.test.mjs: the browser build on a phone held sideways: touches skip the intro and reach the level grid, level 1
// is played with touches to its end, and after a reload the grid shows level 1's stars from IndexedDB.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

import { GamePage, launch, phone } from "./page.mjs";
import { serve } from "./server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(process.env.THWACKERY_WEB_ROOT ?? join(here, "../../build-web"));
const artifacts = resolve(process.env.THWACKERY_WEB_ARTIFACTS ?? join(root, "test-artifacts"));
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
  await game.waitForScene("Intro", 60);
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
                                  { timeout: 5000 });
  // A lost WebGL context comes back drawing: the title is photographed after one.
  await game.loseAndRestoreContext();
  await game.page.waitForTimeout(1500);  // the title's entrance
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
  const tutorial = await game.object("Canvas/TutorialPanel");
  if (tutorial?.activeInHierarchy) await game.touch("Canvas/TutorialPanel/PlayButton");

  // Punch every risen mole until the level ends; the lawn is photographed after the first punches. The first
  // time a mole is up, two fingers come down at once, one on it and one on the empty lawn: two punches.
  const [, , screenW, screenH] = (await game.object("Canvas")).rect;
  const emptyLawn = [screenW / 2, screenH * 0.08];
  const punchesLeft = async () => Number((await game.object(punchesLabel)).components[0].text);
  let punches = 0;
  let twoFingers = null;
  const end = Date.now() + 120_000;
  while ((await game.scene()) === "Main_screen" && Date.now() < end) {
    const moles = await game.moles();
    if (moles.length > 0 && !twoFingers) {
      const before = await punchesLeft();
      await game.touchTogether([moles[0], emptyLawn]);
      // The label shows the punches left from the next frame on; frames are slow on a software GPU.
      await game.page.waitForFunction(
        ([path, count]) => {
          const dump = JSON.parse(UTF8ToString(Module._thwackery_scene_dump()));
          const label = dump.objects.find((o) => o.path === path);
          return !label || Number(label.components[0].text) !== count;
        },
        [punchesLabel, before],
        { timeout: 5000 },
      );
      await game.page.waitForTimeout(300);
      twoFingers = { before, after: await punchesLeft() };
      punches += 2;
      continue;
    }
    for (const [x, y] of moles) {
      await game.touchAt(x, y);
      if (++punches === 5) await shot("lawn.png");
    }
    await game.page.waitForTimeout(40);
  }
  assert.ok(punches > 0, "some mole rose and was punched");
  assert.ok(twoFingers, "a mole rose");
  assert.equal(twoFingers.before - twoFingers.after, 2, "two fingers at once are two punches");
  await game.waitForScene("LevelEndsScene", 10);
  await game.page.waitForTimeout(4000);  // the stars land one by one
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
  await game.page.goBack();
  await game.waitForScene("Start");
  // Again, on the title: it asks before quitting, and the page is still the game's.
  await game.page.waitForTimeout(500);
  await game.page.goBack();
  await game.waitForObject("Canvas/QuitDialog");
  assert.equal(new URL(game.page.url()).pathname, "/");

  // Quitting ends the frames and the page says so; what was saved stays.
  await game.touch("Canvas/QuitDialog/Panel/YesButton");
  await game.page.locator("#message").waitFor({ state: "visible", timeout: 5000 });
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
  await message.waitFor({ state: "visible", timeout: 5000 });
  assert.match(await message.textContent(), /needs WebGL/);
  assert.equal(await page.evaluate(() => typeof window.Module), "undefined", "the game's script was not downloaded");
  await page.close();
});
