// The service worker: keeps the whole site in a cache named after its
// version at the first visit, so that later visits play offline. A new
// version (web/make_site.mjs names it after every file's contents) fills a
// cache of its own at the next load and then removes the old one; the page
// then loaded is the new version's from the load after.
'use strict';
const kVersion = '@VERSION@';
const kFiles = ['@FILES@'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kVersion)
    .then((cache) => cache.addAll(kFiles.map((file) => new Request(file, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('zwerk-day-') && name !== kVersion)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The site's own files from the cache (the page under any query: ?play=
// and ?stop-at= are read by the page itself); anything else, such as a key
// script, from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin) return;
  const navigation = request.mode === 'navigate';
  const own = navigation || kFiles.some((file) => new URL(file, scope).pathname === url.pathname);
  if (!own) return;
  event.respondWith(caches.open(kVersion)
    .then((cache) => cache.match(navigation ? new URL('./', scope).href : request, { ignoreSearch: true }))
    .then((cached) => cached || fetch(request)));
});
