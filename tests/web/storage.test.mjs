// storage.test.mjs: what the browser build keeps when its storage fails: with IndexedDB full, refused or missing the
// game starts and a reload finds the settings; with no lasting storage at all it says so on screen; a reload right
// after a level's end finds its result.
import assert from "node:assert/strict";
import { join } from "node:path";
import { test } from "node:test";

import { artifacts, patience, suite } from "./page.mjs";

const site = suite();
const punchesLabel = "Canvas/Hud/PunchesPanel/PunchesLabel";


const preferences = async (game) => Buffer.from((await game.dataFile("preferences.txt")) ?? []).toString();

// Each browser storage failure; `kept` says whether the settings survive a reload (in localStorage).
const cases = [
  { name: "IndexedDB's quota is full", kept: true,
    setup: async (game) => {
      const cdp = await game.page.context().newCDPSession(game.page);
      await cdp.send("Storage.overrideQuotaForOrigin", { origin: new URL(site.url).origin, quotaSize: 1 });
    } },
  { name: "IndexedDB is refused", kept: true,
    init: () => {
      IDBFactory.prototype.open = () => { throw new DOMException("The operation is insecure.", "SecurityError"); };
    } },
  { name: "IndexedDB is missing", kept: true,
    init: () => Object.defineProperty(window, "indexedDB", { value: undefined }) },
  { name: "no storage lasts", kept: false,
    init: () => {
      Object.defineProperty(window, "indexedDB", { value: undefined });
      Storage.prototype.setItem = () => { throw new DOMException("The quota has been exceeded.", "QuotaExceededError"); };
    } },
];

for (const { name, kept, setup, init } of cases) {
  test(`when ${name}, the game starts and ${kept ? "a reload finds the settings" : "says the save was lost"}`,
       async () => {
    const game = await site.newGame(init);
    if (setup) await setup(game);
    await game.reachTitle(site.url);
    // A new player's first start saves the preferences' defaults.
    const notice = game.page.locator("#notice");
    if (!kept) {
      await notice.waitFor({ state: "visible" });
      assert.match(await notice.textContent(), /^Your progress could not be saved\./);
      await game.page.screenshot({ path: join(artifacts, "storage-failed.png") });
    }
    // The music switched off in the grid's settings: a save of the preferences.
    await game.touch("Canvas/SafeArea/PlayButton");
    await game.waitForScene("LevelSelectionScene");
    await game.touch("Canvas/ShowSettingsButton");
    await game.touch("Canvas/SettingsPanel/Panel/MusicButton");
    await game.waitFor(async () => /music=0/.test(await preferences(game)), "the music switched off");
    if (!kept) {
      assert.equal(await game.scene(), "LevelSelectionScene", "the game plays on");
      return game.page.context().close();
    }
    assert.equal(await game.storageSettled(), false, "IndexedDB did not take the save, and the page knows it");
    assert.equal(await notice.isVisible(), false, "no message: the save is kept");
    await game.page.reload();
    await game.waitForScene("Intro");
    assert.match(await preferences(game), /music=0/, "the reload found the music switched off");
    assert.deepEqual(game.errors, []);
    await game.page.context().close();
  });
}

test("a reload 10 ms after a level's end keeps its result", async () => {
  // The page reloads itself 10 ms after the game reports the level's end, in the frame that saved it.
  const game = await site.newGame(() => {
    const log = console.log;
    console.log = (...args) => {
      log.apply(console, args);
      if (args[0] === "LevelFail: Ok" && !sessionStorage.getItem("reloaded")) {
        sessionStorage.setItem("reloaded", "1");
        setTimeout(() => location.reload(), 10);
      }
    };
  });
  await game.reachTitle(site.url);
  assert.equal(await game.dataFile("progression.dat"), null, "a new player has no progress");
  await game.playLevel1();
  const [, , screenW, screenH] = (await game.object("Canvas")).rect;
  // Every punch spent on the empty lawn, several fingers at a time, until the level ends with the reload.
  const lawn = [0, 1, 2, 3].map((i) => [screenW * (0.33 + 0.02 * i), screenH * 0.08]);
  const reloaded = game.page.waitForEvent("load", { timeout: patience * 1000 });
  reloaded.catch(() => {});  // awaited below; a failure before then is the test's own
  // The punches left, or null once the level has ended (or the page is on its way out).
  const punches = async () => {
    const dump = await game.dump().catch(() => null);
    const label = dump && dump.scene === "Main_screen" && dump.objects.find((o) => o.path === punchesLabel && o.activeInHierarchy);
    return label ? Number(label.components[0].text) : null;
  };
  for (let left = await punches(); left > 0; ) {
    await game.touchTogether(lawn.slice(0, Math.min(lawn.length, left))).catch(() => {});
    left = await game.waitFor(async () => {
      const now = await punches();
      return now === null ? -1 : now < left ? now : null;
    }, `the punch counter below ${left}`);
  }
  await reloaded;
  await game.waitForScene("Intro");
  const progress = await game.dataFile("progression.dat");
  assert.ok(progress && progress.length > 0, "the progress written at the level's end is back after the reload");
  assert.ok(game.lines.includes("LevelFail: Ok"), "the level ended before the reload");
  await game.page.context().close();
});
