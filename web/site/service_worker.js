// The hosted page's service worker: it keeps the site's files in a cache
// of their own, so an installed copy (a school tablet's) opens offline.
// The build puts `const Site = {version, files}` before this text: the
// version is a hash of every file, so a new build is a new worker, which
// takes over at once and drops the caches of older builds. The page is one
// file with everything inside, so no old and new parts can ever mix.
const CachePrefix = `demon ${self.registration.scope} `;
const CacheName = CachePrefix + Site.version;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CacheName).then((cache) => cache.addAll(Site.files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(CachePrefix) && name !== CacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The site's files from the cache; a link's parameters (?policy=, ?lang=)
// are read by the page itself, so they do not make another file.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const cache = await caches.open(CacheName);
    return (await cache.match(event.request, { ignoreSearch: true })) ?? fetch(event.request);
  })());
});
