// phone.test.mjs: the browser build as a phone's app: turned upright in a level it stands still and comes back
// paused; quitting silences it and hands the back step to the browser; without sound it plays on silently.
import assert from "node:assert/strict";
import { join } from "node:path";
import { test } from "node:test";

import { artifacts, phone, suite } from "./page.mjs";

const site = suite();
const countdownText = "Canvas/Hud/CountdownPanel/CountdownText";


test("turned upright during a level, no game time passes and the pause menu is open on the way back", async () => {
  const game = await site.newGame();
  await game.reachTitle(site.url);
  await game.playLevel1();
  const countdown = (dump) => dump.objects.find((o) => o.path === countdownText).components[0].text;
  await game.waitForDump((dump) => dump.time > 0, "the level's clock running");

  await game.page.setViewportSize({ width: phone.viewport.height, height: phone.viewport.width });
  await game.page.locator("#turn").waitFor({ state: "visible" });
  // The frame that carries the pause may come after the turn; from then on the game stands still.
  await game.browserFrames(3);
  const away = await game.dump();
  await game.browserFrames(30);
  const later = await game.dump();
  assert.equal(later.frame, away.frame, "no game frame ran while the phone was upright");
  assert.equal(later.time, away.time, "no game time passed while the phone was upright");
  await game.page.screenshot({ path: join(artifacts, "upright.png") });

  await game.page.setViewportSize(phone.viewport);
  await game.waitForObject("Canvas/PauseMenu");
  await game.waitForFrames(3);
  assert.equal(countdown(await game.dump()), countdown(away), "the countdown stands where it was");
  await game.page.screenshot({ path: join(artifacts, "upright-back-paused.png") });
  assert.deepEqual(game.errors, []);
  await game.page.context().close();
});

test("quitting stops the sound, and the next back step leaves the page", async () => {
  const game = await site.newGame();
  const before = `${site.url}before.html`;
  await game.page.route(before, (route) => route.fulfill({ contentType: "text/html", body: "<title>before</title>" }));
  await game.page.goto(before);
  await game.reachTitle(site.url);
  await game.page.waitForFunction(() => Module.audioContext && Module.audioContext.state === "running");

  await game.backStep();
  await game.touch("Canvas/QuitDialog/Panel/YesButton");
  await game.page.locator("#message").waitFor({ state: "visible" });
  await game.page.waitForFunction(() => Module.audioContext.state === "closed");
  // The page's own history entry is taken off: the back step is the browser's again.
  await game.page.waitForFunction(() => !(history.state && history.state.thwackery));
  await game.page.goBack();
  assert.equal(game.page.url(), before, "the back step left the game's page");
  await game.page.context().close();
});

// Browsers without Web Audio, and those that refuse a context (a policy, too many open contexts).
const silentCases = [
  { name: "refuses an audio context", init: () => {
    const refuse = function () { throw new DOMException("The audio context is not allowed.", "NotAllowedError"); };
    window.AudioContext = window.webkitAudioContext = refuse;
  } },
  { name: "has no Web Audio", init: () => {
    delete window.AudioContext;
    delete window.webkitAudioContext;
  } },
];

for (const { name, init } of silentCases) {
  test(`a browser that ${name} plays the game silently`, async () => {
    const game = await site.newGame(init);
    await game.reachTitle(site.url);
    await game.touch("Canvas/SafeArea/PlayButton");
    await game.waitForScene("LevelSelectionScene");
    assert.deepEqual(game.errors, [], "no script errors from the touches");
    assert.equal(game.lines.filter((line) => /the game runs silent/.test(line)).length, 1, "one warning");
    await game.page.context().close();
  });
}
