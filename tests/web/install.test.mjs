// install.test.mjs: the browser build as an installed game: Chrome finds it installable, the second load plays with
// the network gone, the first touch asks for full screen, and a new build on the server is announced.
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";

import { siteRoot, suite } from "./page.mjs";
import { serve } from "./server.mjs";

const site = suite();

// Until the service worker has taken the page over, its files are not all cached.
const controlled = (game) =>
  game.waitFor(() => game.page.evaluate(() => navigator.serviceWorker.controller !== null), "the service worker in control");

test("Chrome finds the page installable, and the second load plays offline", async () => {
  const game = await site.newGame();
  await game.reachTitle(site.url);
  assert.equal(await game.page.evaluate(() => document.fullscreenElement === document.documentElement), true,
               "the first touch asked for full screen");
  const cdp = await game.page.context().newCDPSession(game.page);
  // The test's browser contexts are incognito ones, which Chrome never installs from; nothing else may stand in the way.
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== "in-incognito"), []);
  await controlled(game);

  await game.page.context().setOffline(true);
  await game.page.reload();
  await game.waitForScene("Intro");
  await game.touch("Canvas/SafeArea/SkipButton");
  await game.waitForScene("Start");
  assert.deepEqual(game.errors, []);
  await game.page.context().close();
});

test("a new build on the server replaces the cached one and the page says a reload plays it", async () => {
  // A copy of the site of this test's own, whose service worker is then changed as a new build changes it.
  const folder = mkdtempSync(join(tmpdir(), "thwackery-site-"));
  cpSync(siteRoot, folder, { recursive: true });
  const server = await serve(folder);
  try {
    const url = `http://127.0.0.1:${server.address().port}/`;
    const game = await site.newGame();
    await game.page.goto(url);
    await game.waitForScene("Intro");
    await game.waitFor(() => game.page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return !!(registration && registration.active);
    }), "the service worker active");
    await game.page.reload();  // a load the worker serves
    await game.waitForScene("Intro");
    await controlled(game);

    const worker = join(folder, "sw.js");
    writeFileSync(worker, readFileSync(worker, "utf8").replace(/const VERSION = "[^"]*"/, 'const VERSION = "next"'));
    rmSync(`${worker}.br`);
    rmSync(`${worker}.gz`);
    // The browser looks for a new worker when the page is loaded again, but may put the look off (Chrome did, by
    // about a minute here), so the page asks for it too until the new build has taken over.
    await game.page.reload();
    await game.waitForScene("Intro");
    const notice = game.page.locator("#notice");
    let asked = 0;
    await game.waitFor(async () => {
      if (await notice.isVisible()) return true;
      if (Date.now() - asked > 2000) {
        asked = Date.now();
        await game.page.evaluate(() => {
          navigator.serviceWorker.getRegistration().then((r) => r.update()).catch(() => {});
        });
      }
      return false;
    }, "the note of a new version");
    assert.match(await notice.textContent(), /^A new version of the game is ready\. Reload the page to play it\.$/);
    // The old build's cache goes.
    await game.waitFor(async () => (await game.page.evaluate(() => caches.keys())).join() === "thwackery-next",
                       "the old build's cache gone");
    await game.page.context().close();
  } finally {
    server.close();
    rmSync(folder, { recursive: true, force: true });
  }
});
