// page.mjs: the game's page in Debian's chromium through playwright-core, seen as a phone held sideways, with
// helpers that find objects in the running game and touch them.
import { accessSync, constants, mkdirSync } from "node:fs";
import { delimiter, dirname, join, resolve } from "node:path";
import { after, before } from "node:test";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

import { serve } from "./server.mjs";

// The site folder under test (make web's build-web/site), and where screenshots go: beside it, never in it.
const here = dirname(fileURLToPath(import.meta.url));
export const siteRoot = resolve(process.env.THWACKERY_WEB_ROOT ?? join(here, "../../build-web/site"));
export const artifacts = resolve(process.env.THWACKERY_WEB_ARTIFACTS ?? join(siteRoot, "../test-artifacts"));

// Debian's chromium, found on PATH.
export function findChromium() {
  for (const dir of (process.env.PATH ?? "").split(delimiter)) {
    const candidate = join(dir, "chromium");
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  throw new Error("chromium is not on PATH: install Debian's chromium package");
}

// Seconds any one wait may take before it fails: frames on a software GPU on a busy machine are slow.
export const patience = Number(process.env.THWACKERY_WEB_PATIENCE) || 120;

export const levelBlock1 = "Canvas/LevelsPanel/LevelsContainer/LevelBlock";

export const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

export async function launch() {
  const args = ["--use-gl=swiftshader", "--enable-unsafe-swiftshader"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // chromium's sandbox refuses root
  return chromium.launch({ executablePath: findChromium(), args });
}

// One test file's site server and browser, started before its tests and stopped after them. newGame(init, options)
// opens the game's phone in a context of its own, with an optional script run before the page's own and options of
// the context's: another device's descriptor, or serviceWorkers: "block", which keeps every request the page's,
// for a test's routes to answer.
export function suite() {
  const it = {};
  before(async () => {
    mkdirSync(artifacts, { recursive: true });
    it.server = await serve(siteRoot);
    it.url = `http://127.0.0.1:${it.server.address().port}/`;
    it.browser = await launch();
  });
  after(async () => {
    await it.browser?.close();
    it.server?.close();
  });
  it.newGame = async (init, options = {}) => {
    const context = await it.browser.newContext({ ...phone, ...options });
    context.setDefaultTimeout(patience * 1000);
    if (init) await context.addInitScript(init);
    return new GamePage(await context.newPage());
  };
  return it;
}

// One tab of the game with its console lines kept in order.
export class GamePage {
  constructor(page) {
    this.page = page;
    this.lines = [];
    this.errors = [];
    page.on("console", (message) => this.lines.push(message.text()));
    page.on("pageerror", (error) => this.errors.push(error.message));
  }

  // A script error (a trap in the game's WebAssembly among them) ends the game's frames: waiting on is no use.
  checkAlive() {
    if (this.errors.length > 0) throw new Error(`the page failed: ${this.errors.join("; ")}`);
  }

  // The running scene tree (SceneDump's JSON), or null before the game runs.
  // A page on its way to another load has no scene either.
  async dump() {
    try {
      return await this.page.evaluate(() => {
        if (!window.Module || !Module.calledRun || !Module._thwackery_scene_dump) return null;
        return JSON.parse(UTF8ToString(Module._thwackery_scene_dump()));
      });
    } catch (error) {
      if (/Execution context was destroyed|navigat/.test(error.message)) return null;
      throw error;
    }
  }

  async scene() {
    const dump = await this.dump();
    return dump ? dump.scene : null;
  }

  // Asks `probe()` every 50 ms until it gives something other than undefined, null or false, and returns that.
  // Waits end as soon as the game is there, so their limits only bound a failure: a busy machine makes the game
  // slower, not the test red.
  async waitFor(probe, what, seconds = patience) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      this.checkAlive();
      const result = await probe();
      if (result !== undefined && result !== null && result !== false) return result;
      await this.page.waitForTimeout(50);
    }
    const dump = await this.dump();
    throw new Error(`${what} did not come within ${seconds} s; the game is at ${dump ? `scene ${dump.scene}, frame ${dump.frame}` : "no scene"}`);
  }

  // The same with a test of the scene dump.
  async waitForDump(test, what, seconds = patience) {
    return this.waitFor(async () => {
      const dump = await this.dump();
      return dump ? test(dump) : undefined;
    }, what, seconds);
  }

  async waitForScene(name, seconds = patience) {
    await this.waitForDump((dump) => dump.scene === name, `scene ${name}`, seconds);
  }

  async object(path) {
    const dump = await this.dump();
    return dump?.objects.find((o) => o.path === path) ?? null;
  }

  async waitForObject(path, seconds = patience) {
    return this.waitForDump((dump) => dump.objects.find((o) => o.path === path && o.activeInHierarchy),
                            `${path} shown`, seconds);
  }

  async waitForHidden(path, seconds = patience) {
    await this.waitForDump((dump) => dump.objects.some((o) => o.path === path && !o.activeInHierarchy),
                           `${path} hidden`, seconds);
  }

  // Waits until `count` more frames have run.
  async waitForFrames(count, seconds = patience) {
    const from = (await this.dump()).frame;
    await this.waitForDump((dump) => dump.frame >= from + count, `${count} frames after frame ${from}`, seconds);
  }

  // Waits until the console has shown the debug log line (console messages come on their own, after the frame).
  async waitForLine(line, seconds = patience) {
    await this.waitFor(() => this.lines.includes(line), `the debug log line "${line}"`, seconds);
  }

  // The browser's back step, the phone's back key: once the page's own history entry is on top again (the page
  // puts it back after each back step), so the step is the game's and does not leave the page.
  async backStep() {
    await this.page.waitForFunction(() => history.state && history.state.thwackery === true, null,
                                    { timeout: patience * 1000 });
    await this.page.goBack();
  }

  // A screen point (pixels at the device's ratio, origin bottom-left) in CSS pixels of the page: the game's screen
  // is the whole canvas, whose backing store is its CSS size times the ratio (platform/web/WebBackend.cpp). The
  // page's size is asked once: the context's viewport stays, and a touch is one round trip less behind the frame
  // it was aimed in.
  async toPage(gx, gy) {
    const [cssW, cssH, ratio] = (this.view ??= await this.page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio]));
    const dw = Math.max(1, Math.round(cssW * ratio)), dh = Math.max(1, Math.round(cssH * ratio));
    return { x: (gx * cssW) / dw, y: cssH - (gy * cssH) / dh };
  }

  async touchAt(x, y) {
    const p = await this.toPage(x, y);
    await this.page.touchscreen.tap(p.x, p.y);
  }

  // Several fingers down at once on game-area points, then all lifted.
  async touchTogether(points) {
    const cdp = (this.cdp ??= await this.page.context().newCDPSession(this.page));
    const touchPoints = [];
    for (const [index, [x, y]] of points.entries()) touchPoints.push({ ...(await this.toPage(x, y)), id: index + 1 });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  // Touches the middle of a UI object, once it is shown.
  async touch(path, seconds = patience) {
    const o = await this.waitForObject(path, seconds);
    const [x, y, w, h] = o.rect;
    await this.touchAt(x + w / 2, y + h / 2);
  }

  // The screen points of the risen moles worth a punch.
  async moles() {
    return this.page.evaluate(() => JSON.parse(UTF8ToString(Module._thwackery_mole_targets())));
  }

  // A file of the game's data folder (IndexedDB), as an array of bytes; null when there is none.
  async dataFile(name) {
    return this.page.evaluate((file) => {
      try {
        return Array.from(Module.FS.readFile("/data/" + file));
      } catch {
        return null;
      }
    }, name);
  }

  // A file as IndexedDB holds it (IDBFS keeps one database per mount point, one record per path), or null.
  async storedFile(name) {
    return this.page.evaluate(
      (path) =>
        new Promise((resolve, reject) => {
          const open = indexedDB.open("/data");
          open.onerror = () => reject(open.error);
          open.onsuccess = () => {
            const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get(path);
            get.onerror = () => reject(get.error);
            get.onsuccess = () => {
              const bytes = get.result && get.result.contents;  // a typed array, signed or not
              resolve(bytes ? Array.from(new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength)) : null);
            };
          };
        }),
      "/data/" + name,
    );
  }

  // The GPU taken from the page and given back, as phones do with pages in the background.
  async loseAndRestoreContext() {
    await this.page.evaluate(async () => {
      const lose = Module.canvas.getContext("webgl").getExtension("WEBGL_lose_context");
      const restored = new Promise((resolve) => Module.canvas.addEventListener("webglcontextrestored", resolve, { once: true }));
      lose.loseContext();
      await new Promise((resolve) => setTimeout(resolve, 200));
      lose.restoreContext();
      await restored;
    });
  }

  // The page as the browser sees it when the phone shows another app (hidden) and when it comes back.
  async setHidden(hidden) {
    await this.page.evaluate((value) => {
      Object.defineProperty(document, "hidden", { value, configurable: true });
      Object.defineProperty(document, "visibilityState", { value: value ? "hidden" : "visible", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  }

  // From navigation to the title, skipping the intro with a touch.
  async reachTitle(url) {
    await this.page.goto(url);
    await this.waitForScene("Intro");
    await this.touch("Canvas/SafeArea/SkipButton");
    await this.waitForScene("Start");
    await this.waitForObject("Canvas/SafeArea/PlayButton");
  }

  // From the title into level 1, its tutorial balloon closed: the countdown runs.
  async playLevel1() {
    await this.touch("Canvas/SafeArea/PlayButton");
    await this.waitForScene("LevelSelectionScene");
    await this.touch(levelBlock1);
    await this.waitForScene("Main_screen");
    await this.touch("Canvas/TutorialPanel/PlayButton");
    await this.waitForHidden("Canvas/TutorialPanel");
  }

  // Waits until the browser has drawn `count` more animation frames (whether or not the game ran in them).
  async browserFrames(count) {
    await this.page.evaluate((n) => new Promise((resolve) => {
      const next = () => (--n <= 0 ? resolve() : requestAnimationFrame(next));
      requestAnimationFrame(next);
    }), count);
  }

  // Whether every save so far has reached IndexedDB, once the page's copies are done; a copy that never ends
  // fails the wait like any other.
  async storageSettled(seconds = patience) {
    let timer;
    const late = new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`the page's storage did not settle within ${seconds} s`)), seconds * 1000);
    });
    try {
      return await Promise.race([this.page.evaluate(() => Module.storage.settled()), late]);
    } finally {
      clearTimeout(timer);
    }
  }
}
