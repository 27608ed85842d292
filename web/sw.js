// The service worker: the game's files kept for offline play. The build stamps the version
// below from the files' contents, so a new build replaces the old files at once.
'use strict';
const VERSION = '@VERSION@';
const CACHE = 'tessarine-' + VERSION;
const FILES = ['./', 'index.html', 'page.js', 'tessarine.js', 'tessarine.wasm', 'tessarine.data',
  'manifest.webmanifest', 'tessarine.svg', 'icon-192.png', 'icon-512.png', 'icon-maskable-192.png',
  'icon-maskable-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('tessarine-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The kept copy first (the files of one build belong together), the network for the rest.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((c) =>
    c.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
