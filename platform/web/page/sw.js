// Keeps the game for offline play: the page, the program and the title's
// package of the one picture set the page loads (named in the worker's
// address: sw.js?set=N) are cached on install; the set's other packages are
// kept as the page fetches them through the worker, and those fetched before
// the worker took the page over are added when the page says all have come
// (its message 'keep'), mostly from the browser's HTTP cache. Everything is answered
// from the cache first, and old caches go when a new build arrives.
importScripts('cache_list.js');

const pictureSet = self.SALON_SETS[new URL(self.location).searchParams.get('set')] || self.SALON_SETS[1];

// A new build is fetched past the browser's HTTP cache, which may still hold
// the old files for a while when the server names no cache rule.
self.addEventListener('install', (event) => {
  const fresh = [...self.SALON_FILES, ...pictureSet.slice(0, 2)].map((f) => new Request(f, { cache: 'reload' }));
  event.waitUntil(caches.open(self.SALON_CACHE).then((cache) => cache.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((k) => k.startsWith('salon-') && k !== self.SALON_CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// A page opened for tests (?driver, ?frame) and every file it asks for (its
// address is their referrer) come from the server: a test runs the build it
// was given, never a cached one. The test flag itself is a cookie the page
// reads, never a cached file.
const forTests = (address) => ['driver', 'frame'].some((p) => new URL(address).searchParams.has(p));

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  if (forTests(url) || (event.request.referrer && forTests(event.request.referrer))) return;
  event.respondWith(caches.open(self.SALON_CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request).then((answer) => {
      if (answer.ok && pictureSet.includes(url.pathname.split('/').pop())) event.waitUntil(cache.put(event.request, answer.clone()));
      return answer;
    }))));
});

self.addEventListener('message', (event) => {
  if (event.data !== 'keep') return;
  event.waitUntil(caches.open(self.SALON_CACHE).then(async (cache) => {
    for (const file of pictureSet) {
      if (!(await cache.match(file))) await cache.add(file).catch(() => { /* the next visit tries again */ });
    }
    event.source?.postMessage('kept');
  }));
});
