// audio.mjs: the browser build's sound blocks under load: for each script-processor block size, level 1 runs for a
// while in Debian's chromium and the blocks asked for too late to play on time (each a gap in the sound) are counted,
// with the latency a touch's sound waits for.
//
//   node bench/web/audio.mjs [SITE_DIR] [SECONDS]      (after make web; default build-web/site, 20 s a size)
import { resolve } from "node:path";

import { launch, phone, GamePage } from "../../tests/web/page.mjs";
import { serve } from "../../tests/web/server.mjs";

const site = resolve(process.argv[2] ?? "build-web/site");
const seconds = Number(process.argv[3] ?? 20);
const server = await serve(site);
const browser = await launch();
console.log("block frames\tblock ms\tlate / missed in 2 scene loads\tblocks in play\tlate / missed in play\tqueued ms (2 blocks)\tbase + output latency ms");
try {
  for (const frames of [256, 512, 1024, 2048]) {
    const context = await browser.newContext(phone);
    const game = new GamePage(await context.newPage());
    await game.reachTitle(`http://127.0.0.1:${server.address().port}/?audio-block=${frames}`);
    const counts = () => game.page.evaluate(() => ({ blocks: Module.audio.blocks, late: Module.audio.late,
                                                     time: Module.audioContext ? Module.audioContext.currentTime : 0 }));
    // Blocks the output played but the page never filled: the output's time in blocks, less the blocks asked for.
    const missed = (from, to) => Math.max(0, Math.round(((to.time - from.time) * 44100) / frames - (to.blocks - from.blocks)));
    await game.waitFor(async () => (await counts()).blocks > 0, "the sound running");
    const title = await counts();
    await game.playLevel1();  // the level grid's scene and the level's loaded
    const start = await counts();
    await game.page.waitForTimeout(seconds * 1000);
    const end = await game.page.evaluate(() => ({
      blocks: Module.audio.blocks, late: Module.audio.late, rate: Module.audioContext.sampleRate,
      time: Module.audioContext.currentTime,
      latency: (Module.audioContext.baseLatency || 0) + (Module.audioContext.outputLatency || 0),
    }));
    const blockMs = (1000 * frames) / end.rate;
    console.log([frames, blockMs.toFixed(1), `${start.late - title.late} / ${missed(title, start)}`, end.blocks - start.blocks,
                 `${end.late - start.late} / ${missed(start, end)}`, (2 * blockMs).toFixed(1),
                 (1000 * end.latency).toFixed(1)].join("\t"));
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
