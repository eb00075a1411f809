// screen.test.mjs: the game fills screens of every shape: the lawn reaches the edges with no black bars, the HUD
// keeps inside the 16:9 reference area and the screen's safe area (a notch), and a tap lands where it is aimed.
import assert from "node:assert/strict";
import { join } from "node:path";
import { test } from "node:test";

import { artifacts, phone, suite } from "./page.mjs";

const site = suite();

const shapes = [
  { name: "19.5:9", file: "screen-19.5x9.png", viewport: { width: 844, height: 390 } },
  { name: "16:9", file: "screen-16x9.png", viewport: { width: 640, height: 360 } },
  { name: "4:3", file: "screen-4x3.png", viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2 },
];
const hud = ["Canvas/Hud/CountdownPanel", "Canvas/Hud/PunchesPanel", "Canvas/Hud/LevelPanel", "Canvas/PauseButton"];

// The share of near-black pixels in a strip along each edge of a screenshot, decoded by the page's own browser.
async function blackAtEdges(page, png) {
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const strip = (x, y, w, h) => {
      const pixels = context.getImageData(x, y, w, h).data;
      let black = 0;
      for (let i = 0; i < pixels.length; i += 4) if (pixels[i] < 16 && pixels[i + 1] < 16 && pixels[i + 2] < 16) ++black;
      return black / (pixels.length / 4);
    };
    const w = image.width, h = image.height, edge = 4;
    return { left: strip(0, 0, edge, h), right: strip(w - edge, 0, edge, h), top: strip(0, 0, w, edge), bottom: strip(0, h - edge, w, edge) };
  }, png.toString("base64"));
}

// Opens a level on a screen of the given shape, with the given CSS safe-area insets standing in for a notch.
async function levelOn(shape, insets) {
  const game = await site.newGame(null, { ...phone, viewport: shape.viewport, deviceScaleFactor: shape.deviceScaleFactor ?? 3 });
  if (insets) {
    const css = Object.entries(insets).map(([edge, px]) => `--safe-${edge}: ${px}px;`).join(" ");
    await game.page.addInitScript((text) => {
      document.addEventListener("DOMContentLoaded", () => {
        const style = document.createElement("style");
        style.textContent = text;
        document.head.append(style);
      });
    }, `:root { ${css} }`);
  }
  await game.reachTitle(site.url);
  await game.playLevel1();
  return game;
}

function inside(rect, area) {
  const [x, y, w, h] = rect;
  const slack = 1;  // the dump rounds to a pixel
  return x >= area.x - slack && y >= area.y - slack && x + w <= area.x + area.w + slack && y + h <= area.y + area.h + slack;
}

for (const shape of shapes) {
  test(`on a ${shape.name} screen the lawn reaches every edge`, async () => {
    const game = await levelOn(shape);
    const png = await game.page.screenshot({ path: join(artifacts, shape.file) });
    const black = await blackAtEdges(game.page, png);
    for (const [edge, share] of Object.entries(black)) assert.ok(share < 0.05, `${edge} edge: ${(share * 100).toFixed(1)} % black`);
    assert.deepEqual(game.errors, []);
    await game.page.context().close();
  });
}

// Insets as phones report them in landscape: the notch's side, the opposite rounded corners and the home bar.
const notched = [
  { shape: shapes[0], insets: { left: 59, right: 59, bottom: 21 } },
  { shape: shapes[1], insets: { left: 47, right: 47, bottom: 21 } },
];

for (const { shape, insets } of notched) {
  test(`on a notched ${shape.name} screen the HUD keeps inside the safe area and the lawn still reaches the edges`, async () => {
    const game = await levelOn(shape, insets);
    const ratio = shape.deviceScaleFactor ?? 3;
    const dump = await game.dump();
    const [screenW, screenH] = [shape.viewport.width * ratio, shape.viewport.height * ratio];
    const safe = { x: insets.left * ratio, y: insets.bottom * ratio, w: screenW - (insets.left + insets.right) * ratio,
                   h: screenH - insets.bottom * ratio };
    // The 16:9 reference area: the largest 16:9 rectangle centred in the safe area.
    const frameW = Math.min(safe.w, (safe.h * 16) / 9), frameH = (frameW * 9) / 16;
    const frame = { x: safe.x + (safe.w - frameW) / 2, y: safe.y + (safe.h - frameH) / 2, w: frameW, h: frameH };
    for (const path of hud) {
      const o = dump.objects.find((object) => object.path === path);
      assert.ok(o && o.activeInHierarchy, `${path} is shown`);
      assert.ok(inside(o.rect, frame), `${path} at ${o.rect} lies inside the reference area ${JSON.stringify(frame)}`);
    }
    const png = await game.page.screenshot({ path: join(artifacts, `notched-${shape.file}`) });
    const black = await blackAtEdges(game.page, png);
    for (const [edge, share] of Object.entries(black)) assert.ok(share < 0.05, `${edge} edge: ${(share * 100).toFixed(1)} % black`);
    await game.page.context().close();
  });
}

test("on a 19.5:9 screen a tap on the pause button opens the pause menu and one beside it does not", async () => {
  const game = await levelOn(shapes[0]);
  const [x, y, w, h] = (await game.object("Canvas/PauseButton")).rect;
  await game.touchAt(x - w * 0.25, y + h / 2);  // on the lawn, left of the button
  await game.waitForFrames(10);
  assert.equal((await game.object("Canvas/PauseMenu")).activeInHierarchy, false, "a tap beside the button opens nothing");
  await game.touchAt(x + w * 0.5, y + h / 2);
  await game.waitForObject("Canvas/PauseMenu");
  assert.deepEqual(game.errors, []);
  await game.page.context().close();
});

test("a phone held upright shows the turn-your-phone screen over the game", async () => {
  const game = await levelOn(shapes[0]);
  await game.page.setViewportSize({ width: 390, height: 844 });
  await game.page.locator("#turn").waitFor({ state: "visible" });
  await game.browserFrames(3);
  await game.page.screenshot({ path: join(artifacts, "screen-portrait.png") });
  assert.deepEqual(game.errors, []);
  await game.page.context().close();
});
