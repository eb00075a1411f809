// server.mjs: a static file server for the built page (build-web/), on localhost only.
import { createReadStream, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize, resolve, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

function fileSize(file) {
  try {
    const stat = statSync(file);
    return stat.isFile() ? stat.size : -1;
  } catch {
    return -1;
  }
}

// Serves the files under root; a path that resolves outside root is not found.
export function serve(root, port = 0) {
  const base = resolve(root);
  const server = createServer((request, response) => {
    let path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(base, path));
    const size = file.startsWith(base + sep) ? fileSize(file) : -1;
    if (size < 0) {
      response.writeHead(404, { "content-type": "text/plain" });
      response.end("not found\n");
      return;
    }
    response.writeHead(200, {
      "content-type": types[extname(file)] ?? "application/octet-stream",
      "content-length": size,
      "cache-control": "no-cache",
    });
    createReadStream(file).pipe(response);
  });
  return new Promise((done) => server.listen(port, "127.0.0.1", () => done(server)));
}

// node server.mjs [ROOT] [PORT]: serves until stopped (make serve).
if (import.meta.url === `file://${process.argv[1]}`) {
  const root = process.argv[2] ?? "build-web";
  const server = await serve(root, Number(process.argv[3] ?? 8000));
  console.log(`Serving ${resolve(root)} at http://localhost:${server.address().port}/ (Ctrl-C stops)`);
}
