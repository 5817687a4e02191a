// SPDX-License-Identifier: MIT
// Keeps the game for offline play: everything the page loads is cached on install; requests go
// to the network first (a new build arrives at once) and fall back to the cache when it is off.
'use strict';
const CACHE = 'irorov-@VERSION@';
const FILES = ['./', 'index.html', 'irorov-page.js', 'irorov.js', 'irorov.wasm', 'irorov.data',
               'manifest.webmanifest', 'irorov_128.png', 'irorov_256.png', 'irorov_512.png'];
// The threaded build, where it was built.
const THREADED = ['irorov-mt.js', 'irorov-mt.wasm', 'irorov-mt.data', 'irorov-mt.worker.js'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => Promise.all([
    c.addAll(FILES), ...THREADED.map((f) => c.add(f).catch(() => null))])).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(fetch(event.request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((c) => c.put(event.request, copy));
    }
    return response;
  }).catch(() => caches.match(event.request, { ignoreSearch: true })));
});
