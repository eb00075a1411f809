// server.mjs: a static file server for the site folder (build-web/site), on localhost only. A file is sent as its
// precompressed .br or .gz copy when the browser takes that encoding. The names carry no version, so every file is
// checked with the server before a cached copy is used (a 304 when it has not changed).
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

function statFile(file) {
  try {
    const stat = statSync(file);
    return stat.isFile() ? stat : null;
  } catch {
    return null;
  }
}

// The precompressed copies the request takes, best first: [encoding, suffix].
function encodings(request) {
  const taken = new Set();
  for (const part of String(request.headers["accept-encoding"] ?? "").split(",")) {
    const [name, ...params] = part.split(";").map((item) => item.trim());
    const q = params.find((param) => param.startsWith("q="));
    if (!q || Number(q.slice(2)) > 0) taken.add(name.toLowerCase());
  }
  return [["br", ".br"], ["gzip", ".gz"]].filter(([encoding]) => taken.has(encoding));
}

// Serves the files under root; a path that resolves outside root is not found.
export function serve(root, port = 0) {
  const base = resolve(root);
  const server = createServer((request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    } catch {
      path = "\0";
    }
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(base, path));
    const stat = file.startsWith(base + sep) && !path.includes("\0") ? statFile(file) : null;
    if (!stat || (request.method !== "GET" && request.method !== "HEAD")) {
      response.writeHead(stat ? 405 : 404, { "content-type": "text/plain" });
      response.end(stat ? "only GET and HEAD\n" : "not found\n");
      return;
    }
    const headers = {
      "content-type": types[extname(file)] ?? "application/octet-stream",
      "cache-control": "no-cache",
      "last-modified": stat.mtime.toUTCString(),
      "x-content-type-options": "nosniff",
      vary: "Accept-Encoding",
    };
    const since = Date.parse(request.headers["if-modified-since"] ?? "");
    if (since && Math.floor(stat.mtimeMs / 1000) * 1000 <= since) {
      response.writeHead(304, headers);
      response.end();
      return;
    }
    let sent = file, size = stat.size;
    for (const [encoding, suffix] of encodings(request)) {
      const copy = statFile(file + suffix);
      if (!copy) continue;
      sent = file + suffix;
      size = copy.size;
      headers["content-encoding"] = encoding;
      break;
    }
    response.writeHead(200, { ...headers, "content-length": size });
    if (request.method === "HEAD") return response.end();
    createReadStream(sent).pipe(response);
  });
  return new Promise((done) => server.listen(port, "127.0.0.1", () => done(server)));
}

// node server.mjs [ROOT] [PORT]: serves until stopped (make serve).
if (import.meta.url === `file://${process.argv[1]}`) {
  const root = process.argv[2] ?? "build-web/site";
  const server = await serve(root, Number(process.argv[3] ?? 8000));
  console.log(`Serving ${resolve(root)} at http://localhost:${server.address().port}/ (Ctrl-C stops)`);
}
