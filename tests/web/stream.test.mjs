// stream.test.mjs: the part of the content fetched behind the first frame. The intro plays through every picture
// with that part held back, drawing no page it lacks and playing no clip it lacks; the title, asked for before
// the part came, waits on the page's loading screen and then runs, and a level starts with its clips decoded;
// content broken outside the intro is found before the title is built.
import assert from "node:assert/strict";
import { test } from "node:test";

import { suite } from "./page.mjs";

const site = suite();

// Whether an intro clip and a level's clip are in /content yet (the first part holds an empty stand-in for each
// file of the streamed one).
const clipSizes = (game) => game.page.evaluate(() => {
  const size = (name) => Module.FS.stat(`/content/audio/${name}.ogg`).size;
  return { intro: size("birds") > 0, level: size("punch/punch01") > 0 };
});

test("the intro plays with the streamed content held back, and the title waits for it", async () => {
  const game = await site.newGame(undefined, { serviceWorkers: "block" });  // the route, not a worker's copy, answers
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  let asked = false;
  await game.page.route(`${site.url}content-rest.data`, async (route) => {
    asked = true;
    await held;
    await route.continue();
  });
  await game.page.goto(site.url);
  await game.waitForScene("Intro");
  await game.waitFor(() => game.page.evaluate(() => Module.marks.firstDraw > 0), "the first frame drawn");
  await game.waitFor(() => asked, "the streamed part asked for behind the first frame");

  // Every picture of the intro, one touch each, the last one asking for the title.
  for (const step of ["BeginIntro to Intro02", "Intro02 to Intro03", "Intro03 to Intro04", "Intro04 to Intro05",
                      "Intro05 to SkipTutorial"]) {
    await game.touch("Canvas/NextArea");
    await game.waitForLine(`Skipping ${step}`);
    await game.waitForFrames(10);
  }
  await game.page.locator("#loading").waitFor({ state: "visible" });
  await game.waitForFrames(30);
  assert.equal(await game.scene(), "Intro", "the title waits for the streamed part");
  assert.deepEqual(game.lines.filter((line) => line.startsWith("GlRenderer:")), [], "the intro drew no missing page");
  assert.deepEqual(await clipSizes(game), { intro: true, level: false }, "only the intro's clips came first");
  const unplayed = (line) => line.includes("played before it was downloaded");
  assert.deepEqual(game.lines.filter(unplayed), [], "the intro played no clip it lacks");

  release();
  await game.waitForScene("Start");
  await game.waitForObject("Canvas/SafeArea/PlayButton");
  await game.page.locator("#loading").waitFor({ state: "hidden" });
  assert.deepEqual(game.lines.filter((line) => line.startsWith("GlRenderer:")), []);
  assert.deepEqual(await clipSizes(game), { intro: true, level: true });

  // A level starts with every clip decoded: none waits for its first punch.
  await game.playLevel1();
  assert.equal(await game.page.evaluate(() => Module._thwackery_clips_waiting()), 0, "clips still put off in level 1");
  assert.deepEqual(game.lines.filter(unplayed), []);
  game.checkAlive();
  await game.page.context().close();
});

test("content that breaks outside the intro is found before the title is built, with the page's message", async () => {
  // The title's scene file in the packed content made unreadable, at its size: the intro still builds and plays.
  const loader = await (await fetch(`${site.url}content.js`)).text();
  const entry = loader.match(/"filename": *"\/content\/scenes\/Start\.json", *"start": *(\d+)/);
  assert.ok(entry, "content.js places scenes/Start.json");
  const game = await site.newGame(undefined, { serviceWorkers: "block" });
  await game.page.route(`${site.url}content.data`, async (route) => {
    const response = await route.fetch();
    const body = Buffer.from(await response.body());
    body[Number(entry[1])] = "#".charCodeAt(0);
    await route.fulfill({ status: 200, contentType: "application/octet-stream", body });
  });
  await game.page.goto(site.url);
  await game.waitForScene("Intro");
  await game.touch("Canvas/SafeArea/SkipButton");
  await game.page.locator("#message").waitFor({ state: "visible" });
  assert.equal((await game.page.locator("#reason").textContent()).trim(), "The game's files arrived damaged. Try again.");
  assert.ok(game.lines.some((line) => line.includes("scenes/Start.json")), "the console names the file");
  assert.equal(await game.scene(), "Intro", "no scene was built from the broken content");
  await game.page.context().close();
});
