// Keeps the game for playing with no network. The build writes its version and its files
// in here (web/make-offline), so a new build is a new worker with a cache of its own.
//
// Nothing is kept while the page first loads: the page asks for the copy once the game has
// loaded whole, so a weak link carries the game once more only from the browser's own
// cache, and the copy is made in one go, so a download cut off half way leaves no half of
// a game to be served.
'use strict';

const VERSION = '@VERSION@';
const FILES = ['@FILES@'];
const CACHE = 'longwayhome-' + VERSION;

self.addEventListener('install', () => {
  // The page's first visit has no worker to wait for; a new build waits until no page of
  // the old one is open, so that no page meets files of two builds.
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('longwayhome-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

async function keep(leaveOut) {
  const wanted = FILES.filter((f) => !leaveOut.includes(f));
  const cache = await caches.open(CACHE);
  const have = await Promise.all(wanted.map((f) => cache.match(f)));
  if (have.every(Boolean)) return 'kept';
  // addAll keeps all of them or none: a copy cut off half way is never there to be served.
  await cache.addAll(wanted.map((f) => new Request(f, { cache: 'no-cache' })));
  return 'kept';
}

// 'keep', or { keep: true, leaveOut: [files the page does not load] }.
self.addEventListener('message', (event) => {
  const ask = event.data;
  if (ask !== 'keep' && !(ask && ask.keep)) return;
  const port = event.ports[0];
  event.waitUntil(keep((ask && ask.leaveOut) || []).then(
    (how) => port && port.postMessage(how),
    (e) => port && port.postMessage('failed: ' + e.message)));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(event.request, { ignoreSearch: true });
    return hit || fetch(event.request);
  })());
});
