// sw.js: the page's service worker. The game's files are cached under the build's version (written in by
// tools/web/site.mjs), so that the second visit plays with the network gone; a new build's worker fetches its
// files whole, takes over and drops the old cache, and the page says that a reload plays the new version.
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "thwackery-" + VERSION;

self.addEventListener("install", (event) => {
  // Fresh from the server, not the HTTP cache: a cached older file would be kept under the new version.
  const requests = FILES.map((file) => new Request(file, { cache: "reload" }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

// A running page has downloaded everything it needs at its start, so the new files may replace the old at once.
self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key.startsWith("thwackery-") && key !== CACHE)
                                    .map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

// The build's files from the cache; anything else from the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((cached) => cached || fetch(request)));
});
