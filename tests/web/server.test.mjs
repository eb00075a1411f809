// server.test.mjs: make serve's server on a small site folder of its own: a file goes out as the precompressed copy
// the browser takes, with its type; nothing outside the folder is served.
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from "node:zlib";

import { serve } from "./server.mjs";

const wasm = Buffer.from("\0asm pretend code ".repeat(50));
let folder, server;

before(async () => {
  folder = mkdtempSync(join(tmpdir(), "thwackery-serve-"));
  mkdirSync(join(folder, "site"));
  writeFileSync(join(folder, "site", "game.wasm"), wasm);
  writeFileSync(join(folder, "site", "game.wasm.br"), brotliCompressSync(wasm));
  writeFileSync(join(folder, "site", "game.wasm.gz"), gzipSync(wasm));
  writeFileSync(join(folder, "site", "index.html"), "<title>page</title>");
  writeFileSync(join(folder, "CMakeCache.txt"), "beside the site, never served");
  server = await serve(join(folder, "site"));
});

after(() => {
  server?.close();
  rmSync(folder, { recursive: true, force: true });
});

// The raw answer to one GET (no decoding on the way), as { status, headers, body }.
function get(path, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = request({ host: "127.0.0.1", port: server.address().port, path, headers }, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    req.on("error", reject);
    req.end();
  });
}

const encodings = [
  { accept: "gzip, deflate, br", encoding: "br", decode: brotliDecompressSync },
  { accept: "br;q=0, gzip", encoding: "gzip", decode: gunzipSync },
  { accept: "identity", encoding: undefined, decode: (body) => body },
  { accept: undefined, encoding: undefined, decode: (body) => body },
];

for (const { accept, encoding, decode } of encodings) {
  test(`Accept-Encoding ${accept ?? "absent"}: the file goes out ${encoding ?? "as it is"}`, async () => {
    const answer = await get("/game.wasm", accept ? { "accept-encoding": accept } : {});
    assert.equal(answer.status, 200);
    assert.equal(answer.headers["content-type"], "application/wasm");
    assert.equal(answer.headers["content-encoding"], encoding);
    assert.equal(answer.headers.vary, "Accept-Encoding");
    assert.equal(Number(answer.headers["content-length"]), answer.body.length);
    assert.deepEqual(decode(answer.body), wasm);
  });
}

test("the folder's page at its root; nothing outside the folder", async () => {
  const page = await get("/");
  assert.equal(page.status, 200);
  assert.equal(page.headers["content-type"], "text/html; charset=utf-8");
  for (const path of ["/../CMakeCache.txt", "/%2e%2e/CMakeCache.txt", "/CMakeCache.txt", "/%E0%A4%A"])
    assert.equal((await get(path)).status, 404, path);
});

test("an unchanged file is a 304 to a browser that has it", async () => {
  const first = await get("/index.html");
  assert.equal(first.headers["cache-control"], "no-cache");
  const again = await get("/index.html", { "if-modified-since": first.headers["last-modified"] });
  assert.equal(again.status, 304);
});
