// Keeps the game for offline play: the page, the program, the common assets
// and the one picture set the page loaded (named in the worker's address:
// sw.js?set=N) are cached on install, answered from the cache first, and old
// caches go when a new build arrives.
importScripts('cache_list.js');

const pictureSet = self.SALON_SETS[new URL(self.location).searchParams.get('set')] || self.SALON_SETS[1];

// A new build is fetched past the browser's HTTP cache, which may still hold
// the old files for a while when the server names no cache rule.
self.addEventListener('install', (event) => {
  const fresh = [...self.SALON_FILES, ...pictureSet].map((f) => new Request(f, { cache: 'reload' }));
  event.waitUntil(caches.open(self.SALON_CACHE).then((cache) => cache.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((k) => k.startsWith('salon-') && k !== self.SALON_CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith(caches.open(self.SALON_CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
