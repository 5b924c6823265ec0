// Keeps one build of the page for offline play: every file of the build in one cache, named by
// the build, so a page is always served from a single build. A new build is fetched in the
// background while the old one plays and is used from the next start; its content-named
// files that an older build already holds are taken from there, not downloaded again.
'use strict';
const BUILD = '/*BUILD*/';
const FILES = /*FILES*/[];
const CACHE = 'tritile-' + BUILD;
const contentNamed = (name) => /\.[0-9a-f]{16}\.[a-z]+$/.test(name);

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const name of FILES) {
      const url = new URL(name, self.registration.scope).href;
      let response = contentNamed(name) ? await caches.match(url) : undefined;
      if (!response) {
        // The server's validators keep unchanged files from being sent again.
        response = await fetch(url, { cache: 'no-cache' });
        if (!response.ok) throw new Error(name + ': ' + response.status);
      }
      await cache.put(url, response);
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('tritile-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page at any address of the site (?seed=7, ?lang=...) is this build's page.
    const key = request.mode === 'navigate' ? new URL('./', self.registration.scope).href : request;
    const kept = await cache.match(key, { ignoreSearch: request.mode === 'navigate' });
    return kept || fetch(request);
  })());
});
