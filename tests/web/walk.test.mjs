// walk.test.mjs: a player's way through the browser build on a phone held sideways, every step a real touch or the
// browser's back step: the intro skipped, the title, its quit question answered no, the level grid, its settings
// panel and back, level 1 with its punches spent, and the results. Each step waits for the game to show what it
// leads to (the scene, the object), so a busy machine makes the walk slower, not wrong.
import assert from "node:assert/strict";
import { dirname, join, resolve } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

import { GamePage, launch, patience, phone } from "./page.mjs";
import { serve } from "./server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(process.env.THWACKERY_WEB_ROOT ?? join(here, "../../build-web/site"));
const block1 = "Canvas/LevelsPanel/LevelsContainer/LevelBlock";
const punchesLabel = "Canvas/Hud/PunchesPanel/PunchesLabel";

let server, browser, game;

before(async () => {
  server = await serve(root);
  browser = await launch();
  const context = await browser.newContext(phone);
  context.setDefaultTimeout(patience * 1000);
  game = new GamePage(await context.newPage());
});

after(async () => {
  await browser?.close();
  server?.close();
});

test("intro, title, the quit question answered no, grid, settings and back, level 1 and its results", async () => {
  await game.page.goto(`http://127.0.0.1:${server.address().port}/`);
  await game.waitForScene("Intro");
  await game.touch("Canvas/SafeArea/SkipButton");
  await game.waitForScene("Start");
  await game.waitForObject("Canvas/SafeArea/PlayButton");

  // The back key on the title asks before quitting; no keeps the game on the title.
  await game.backStep();
  await game.touch("Canvas/QuitDialog/Panel/NoButton");
  await game.waitForHidden("Canvas/QuitDialog");
  assert.equal(await game.scene(), "Start", "no stays on the title");
  await game.waitForLine("No button pressed");
  assert.equal(new URL(game.page.url()).pathname, "/", "the page is still the game's");

  await game.touch("Canvas/SafeArea/PlayButton");
  await game.waitForScene("LevelSelectionScene");
  await game.waitForObject(block1);

  // The grid's settings panel, and the back key closes it again on the grid.
  await game.touch("Canvas/ShowSettingsButton");
  await game.waitForObject("Canvas/SettingsPanel/Panel/ResumeButton");
  await game.waitForLine("LevelSelectionSettings: Ok");
  await game.backStep();
  await game.waitForHidden("Canvas/SettingsPanel");
  await game.waitForObject(block1);
  assert.equal(await game.scene(), "LevelSelectionScene", "the back key closed the panel, not the grid");

  // Level 1 opens with its tutorial balloon; then every punch is spent on the empty lawn, one touch at a time,
  // each seen on the punch counter before the next. The touches go between the first two of level 1's three holes
  // (a quarter, half and three quarters across): a mole that has begun to rise is still below its hole, and its
  // hit area reaches down to the bottom of the screen under it.
  await game.touch(block1);
  await game.waitForScene("Main_screen");
  await game.touch("Canvas/TutorialPanel/PlayButton");
  await game.waitForHidden("Canvas/TutorialPanel");
  const [, , screenW, screenH] = (await game.object("Canvas")).rect;
  const counter = (dump) => {
    const label = dump.objects.find((o) => o.path === punchesLabel && o.activeInHierarchy);
    return label ? Number(label.components[0].text) : undefined;
  };
  let left = await game.waitForDump(counter, "the punch counter");
  assert.ok(left > 0, `level 1 starts with punches (the counter reads ${left})`);
  while (left > 0) {
    const before = left;
    await game.touchAt(screenW * 0.36, screenH * 0.08);
    left = await game.waitForDump((dump) => (counter(dump) < before ? counter(dump) : undefined),
                                  `the punch counter below ${before}`);
    assert.equal(left, before - 1, "a touch on the lawn costs one punch");
  }

  // Out of punches, the level ends with no star: the results say so.
  await game.waitForScene("LevelEndsScene");
  const score = await game.waitForObject("Canvas/FailedPanel/ScoreText");
  assert.match(score.components[0].text, /LEVEL 1\s+SCORE 0/);
  await game.waitForObject("Canvas/FailedPanel/HomeButton");

  for (const line of ["LevelSelect: Ok", "LevelStart: Ok", "LevelFail: Ok"]) await game.waitForLine(line);
  assert.deepEqual(game.errors, [], "no script errors");
  assert.deepEqual(game.lines.filter((line) => /INVALID_|GlRenderer|RuntimeError|Aborted/.test(line)), [],
                   "no WebGL errors and no crash");
});
