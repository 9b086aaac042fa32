// Keeps every file of the page in one cache named after their contents, so
// the page opens and computes without a network. A new version is fetched
// whole into a cache of its own and waits; the page tells the user and
// switches when they agree, so no old version is served silently forever.
// The page is kept once, as './' (its index.html answers to the same), and
// each file is asked for with 'no-cache': what the first visit has just
// fetched comes from the browser's cache once the server says it is
// unchanged, so a first visit transfers each file once.
const VERSION = '@VERSION@';
const CACHE = `zelcalc-${VERSION}`;
const FILES = [
  './',
  '@FILES@',
];

self.addEventListener('install', (event) => {
    event.waitUntil(
        caches.open(CACHE).then((cache) =>
            cache.addAll(FILES.map((f) => new Request(f, {cache: 'no-cache'})))));
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys())
            if (name.startsWith('zelcalc-') && name !== CACHE) await caches.delete(name);
        await self.clients.claim();
    })());
});

self.addEventListener('message', (event) => {
    if (event.data === 'activate') self.skipWaiting();
    if (event.data === 'version') event.source.postMessage({version: VERSION});
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith((async () => {
        const cache = await caches.open(CACHE);
        const page = request.mode === 'navigate' ||
            new URL(request.url).pathname.endsWith('/index.html');
        const hit = await cache.match(request, {ignoreSearch: true}) ||
            (page ? await cache.match('./') : undefined);
        return hit || fetch(request);
    })());
});
