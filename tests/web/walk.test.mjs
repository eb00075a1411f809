// walk.test.mjs: a player's way through the browser build on a phone held sideways, every step a real touch or the
// browser's back step: the intro skipped, the title, its quit question answered no, the level grid, its settings
// panel and back, level 1 with its punches spent, and the results. Each step waits for the game to show what it
// leads to (the scene, the object), so a busy machine makes the walk slower, not wrong.
import assert from "node:assert/strict";
import { dirname, join, resolve } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

import { GamePage, launch, phone } from "./page.mjs";
import { serve } from "./server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(process.env.THWACKERY_WEB_ROOT ?? join(here, "../../build-web"));
// Seconds any one step may take: frames on a software GPU on a loaded machine are slow.
const patience = 120;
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
  await game.waitForScene("Intro", patience);
  await game.touch("Canvas/SafeArea/SkipButton", patience);
  await game.waitForScene("Start", patience);
  await game.waitForObject("Canvas/SafeArea/PlayButton", patience);

  // The back key on the title asks before quitting; no keeps the game on the title.
  await game.backStep();
  await game.touch("Canvas/QuitDialog/Panel/NoButton", patience);
  await game.waitForHidden("Canvas/QuitDialog", patience);
  assert.equal(await game.scene(), "Start", "no stays on the title");
  await game.waitForLine("No button pressed", patience);
  assert.equal(new URL(game.page.url()).pathname, "/", "the page is still the game's");

  await game.touch("Canvas/SafeArea/PlayButton", patience);
  await game.waitForScene("LevelSelectionScene", patience);
  await game.waitForObject(block1, patience);

  // The grid's settings panel, and the back key closes it again on the grid.
  await game.touch("Canvas/ShowSettingsButton", patience);
  await game.waitForObject("Canvas/SettingsPanel/Panel/ResumeButton", patience);
  await game.waitForLine("LevelSelectionSettings: Ok", patience);
  await game.backStep();
  await game.waitForHidden("Canvas/SettingsPanel", patience);
  await game.waitForObject(block1, patience);
  assert.equal(await game.scene(), "LevelSelectionScene", "the back key closed the panel, not the grid");

  // Level 1 opens with its tutorial balloon; then every punch is spent on the empty lawn, one touch at a time,
  // each seen on the punch counter before the next. The touches go between the first two of level 1's three holes
  // (a quarter, half and three quarters across): a mole that has begun to rise is still below its hole, and its
  // hit area reaches down to the bottom of the screen under it.
  await game.touch(block1, patience);
  await game.waitForScene("Main_screen", patience);
  await game.touch("Canvas/TutorialPanel/PlayButton", patience);
  await game.waitForHidden("Canvas/TutorialPanel", patience);
  const [, , screenW, screenH] = (await game.object("Canvas")).rect;
  const counter = async () => {
    const label = await game.object(punchesLabel);
    return label?.activeInHierarchy ? Number(label.components[0].text) : null;
  };
  let left = await counter();
  assert.ok(left > 0, `level 1 starts with punches (the counter reads ${left})`);
  while (left > 0) {
    await game.touchAt(screenW * 0.36, screenH * 0.08);
    const before = left;
    const end = Date.now() + patience * 1000;
    while ((left = await counter()) === before && Date.now() < end) await game.page.waitForTimeout(50);
    assert.equal(left, before - 1, "a touch on the lawn costs one punch");
  }

  // Out of punches, the level ends with no star: the results say so.
  await game.waitForScene("LevelEndsScene", patience);
  const score = await game.waitForObject("Canvas/FailedPanel/ScoreText", patience);
  assert.match(score.components[0].text, /LEVEL 1\s+SCORE 0/);
  await game.waitForObject("Canvas/FailedPanel/HomeButton", patience);

  for (const line of ["LevelSelect: Ok", "LevelStart: Ok", "LevelFail: Ok"]) await game.waitForLine(line, patience);
  assert.deepEqual(game.errors, [], "no script errors");
  assert.deepEqual(game.lines.filter((line) => /INVALID_|GlRenderer|RuntimeError|Aborted/.test(line)), [],
                   "no WebGL errors and no crash");
});
