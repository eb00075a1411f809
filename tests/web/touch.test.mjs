// touch.test.mjs: on the smallest phone held sideways (360 CSS px high), a tap anywhere within 44 CSS px about a
// button's middle presses it, also where its picture is smaller than that, and a tap further out does not.
import assert from "node:assert/strict";
import { test } from "node:test";

import { levelBlock1, phone, suite } from "./page.mjs";

const site = suite();
const smallPhone = { ...phone, viewport: { width: 760, height: 360 } };
const fingertip = 44;  // CSS px

// The game-area point `css` CSS px from the middle of a UI object, to its left or below it, with the object's
// size in CSS px. The game area's pixels are the device's, `ratio` to a CSS px.
async function besideMiddle(game, path, css, side) {
  const o = await game.waitForObject(path);
  const ratio = await game.page.evaluate(() => devicePixelRatio);
  const [x, y, w, h] = o.rect;
  const at = side === "left" ? [x + w / 2 - css * ratio, y + h / 2] : [x + w / 2, y + h / 2 - css * ratio];
  const across = (side === "left" ? w : h) / ratio;
  return { at, across, outsidePicture: css > across / 2 };
}

// Taps `path` `css` CSS px from its middle, to its left or below it.
async function tapBeside(game, path, css, side) {
  const p = await besideMiddle(game, path, css, side);
  await game.touchAt(...p.at);
  return p;
}

const inside = fingertip / 2 - 0.5;  // just inside the fingertip's square
const outside = fingertip / 2 + 2;   // just outside it

test("on a phone 360 CSS px high, a tap within 44 CSS px about a small button presses it", async () => {
  const game = await site.newGame(undefined, smallPhone);
  await game.reachTitle(site.url);

  // The title's quit button is drawn 40 CSS px wide: a tap 2 px beyond the fingertip's square presses nothing...
  const quit = "Canvas/SafeArea/QuitButton";
  const far = await tapBeside(game, quit, outside, "left");
  assert.ok(far.across < fingertip, `the quit button is drawn ${far.across} CSS px wide, smaller than a fingertip`);
  await game.waitForFrames(20);
  assert.equal((await game.object("Canvas/QuitDialog")).activeInHierarchy, false, "a tap beyond the square");
  // ... and one just inside it, outside the picture, asks whether to quit.
  const near = await tapBeside(game, quit, inside, "left");
  assert.ok(near.outsidePicture);
  await game.waitForObject("Canvas/QuitDialog");
  await game.waitForFrames(30);  // the dialog has popped in
  // The dialog's no, 40.7 CSS px high, taken just below its picture (over the dialog's own panel).
  const no = await tapBeside(game, "Canvas/QuitDialog/Panel/NoButton", inside, "below");
  assert.ok(no.outsidePicture);
  await game.waitForHidden("Canvas/QuitDialog");

  // The level grid's first block and, in the level, the pause button, each tapped just inside the square.
  await game.touch("Canvas/SafeArea/PlayButton");
  await game.waitForScene("LevelSelectionScene");
  const block = await tapBeside(game, levelBlock1, inside, "left");
  await game.waitForScene("Main_screen");
  await game.touch("Canvas/TutorialPanel/PlayButton");
  await game.waitForHidden("Canvas/TutorialPanel");
  const pause = await tapBeside(game, "Canvas/PauseButton", inside, "left");
  await game.waitForObject("Canvas/PauseMenu");
  // The help pages' close button, 40 CSS px wide, just left of its picture.
  await game.touch("Canvas/PauseMenu/Panel/HelpButton");
  await game.waitForObject("Canvas/HelpTutorial");
  await game.waitForFrames(30);  // the pages have popped in
  const close = await tapBeside(game, "Canvas/HelpTutorial/CloseButton", inside, "left");
  assert.ok(close.outsidePicture);
  await game.waitForHidden("Canvas/HelpTutorial");
  await game.waitForObject("Canvas/PauseMenu");
  console.log(`drawn widths, CSS px: quit ${near.across}, level block ${block.across}, pause ${pause.across}, close ${close.across}; no's height ${no.across}`);
  assert.deepEqual(game.errors, []);
  await game.page.context().close();
});
