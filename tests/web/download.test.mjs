// download.test.mjs: a download of the game that fails (a missing file, a dropped connection, a cut-off file), before
// the first frame or behind it, ends in one plain sentence and a retry button, and the retry starts the game once the files come.
import assert from "node:assert/strict";
import { join } from "node:path";
import { test } from "node:test";

import { artifacts, suite } from "./page.mjs";

const site = suite();

const notFound = (route) => route.fulfill({ status: 404, contentType: "text/plain", body: "not found\n" });
// A file cut off where it is stored: the server announces and sends only its first half.
const cutInHalf = async (route) => {
  const response = await route.fetch();
  const body = await response.body();
  await route.fulfill({ status: 200, contentType: response.headers()["content-type"], body: body.subarray(0, body.length >> 1) });
};
const downloadFailed = /^The game could not be downloaded\. Check the connection and try again\.$/;
const damaged = /^The game's files arrived damaged\. Try again\.$/;

const cases = [
  { name: "the content is not found", file: "content.data", answer: notFound, message: downloadFailed },
  { name: "the connection drops", file: "content.data", answer: (route) => route.abort("connectionreset"),
    message: downloadFailed },
  { name: "the game's code is not found", file: "thwackery.wasm", answer: notFound, message: downloadFailed },
  { name: "the content comes cut off", file: "content.data", answer: cutInHalf, message: damaged },
  { name: "the game's code comes cut off", file: "thwackery.wasm", answer: cutInHalf, message: damaged },
  // The part fetched behind the first frame, with the intro already playing.
  { name: "the streamed content is not found", file: "content-rest.data", answer: notFound, message: downloadFailed },
  { name: "the streamed content's connection drops", file: "content-rest.data",
    answer: (route) => route.abort("connectionreset"), message: downloadFailed },
  { name: "the streamed content comes cut off", file: "content-rest.data", answer: cutInHalf, message: damaged },
];

for (const { name, file, answer, message } of cases) {
  test(`when ${name}, the page says so and its retry starts the game`, async () => {
    // A worker registered behind the first frame would answer the streamed part from its own copy.
    const game = await site.newGame(undefined, { serviceWorkers: "block" });
    await game.page.route(`${site.url}${file}`, answer);
    await game.page.goto(site.url);
    await game.page.locator("#message").waitFor({ state: "visible" });
    assert.match((await game.page.locator("#reason").textContent()).trim(), message);
    assert.equal(await game.page.locator("#loading").isVisible(), false, "the loading bar is gone");
    if (file === "content.data" && answer === notFound) await game.page.screenshot({ path: join(artifacts, "download-failed.png") });

    await game.page.unroute(`${site.url}${file}`);
    game.errors.length = 0;  // a cut-off file's script error is the failure shown
    await game.page.locator("#retry").tap();
    await game.waitForScene("Intro");
    await game.page.context().close();
  });
}

test("the loading bar reaches 100 % with the site's compressed copies", async () => {
  // The bar's every value, from before the page's own script runs.
  const game = await site.newGame(() => {
    window.barValues = [];
    new MutationObserver((changes) => {
      for (const change of changes) window.barValues.push(Number(change.target.getAttribute("aria-valuenow")));
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ["aria-valuenow"] });
  });
  const answers = [];
  game.page.on("response", (response) => answers.push(response.headers()["content-encoding"]));
  // A phone's connection (about 2 MB/s) rather than the loopback's, so the download arrives in several parts
  // and the bar has steps to show however the machine's load times the local answers.
  const cdp = await game.page.context().newCDPSession(game.page);
  await cdp.send("Network.emulateNetworkConditions",
                 { offline: false, latency: 20, downloadThroughput: 2 * 1024 * 1024, uploadThroughput: -1 });
  await game.page.goto(site.url);
  await game.waitForScene("Intro");
  assert.ok(answers.includes("br"), "the server sent its brotli copies");
  const values = await game.page.evaluate(() => window.barValues);
  assert.ok(values.length > 1, "the bar moved");
  assert.equal(Math.max(...values), 100);
  await game.page.context().close();
});
