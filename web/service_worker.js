// Dravio's service worker: the whole page is kept for offline play after the first visit, and
// every answer it gives carries the cross-origin isolation headers the game's threads need, so
// that a static host which cannot send them still serves a working page from the second load
// on. tools/web_page.py writes the build's own copy of this file into build-web/, with the
// cache's name (from a hash of every file of the build) and the list of files filled in: a new
// build is a new worker with a new cache, and the old cache goes once the new one is complete.
'use strict';

const CACHE = 'dravio-@DRAVIO_BUILD_ID@';
const FILES = @DRAVIO_FILES@;

const ISOLATION = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
  'Cross-Origin-Resource-Policy': 'same-origin',
};

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past any HTTP cache: the files of this build, not of the last one.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('dravio-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

function isolated(response) {
  if (!response || response.type === 'opaque' || response.type === 'opaqueredirect' || response.status === 0)
    return response;
  const headers = new Headers(response.headers);
  for (const [k, v] of Object.entries(ISOLATION)) headers.set(k, v);
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  // Other sites (the remote configuration, the promotions' pictures) answer for themselves, and
  // the game keeps its own copy of what they sent.
  if (url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page itself under any address of its folder (index.html?script=..., the bare folder).
    const scope = new URL(self.registration.scope);
    let key = request;
    if (request.mode === 'navigate' && (url.pathname === scope.pathname || url.pathname.endsWith('/index.html')))
      key = new URL('index.html', scope).href;
    const kept = await cache.match(key, { ignoreSearch: true });
    if (kept) return isolated(kept);
    try {
      return isolated(await fetch(request));
    } catch (e) {
      return new Response('offline, and not kept: ' + url.pathname, { status: 503, headers: ISOLATION });
    }
  })());
});
