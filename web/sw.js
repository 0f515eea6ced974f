// Offline copy of the game. Each build has its own cache, named after a hash of its files and
// filled whole at install (addAll fails if any file fails), and this worker only serves from
// its own cache: a page gets all its files from one build, never a mix. A new build's worker
// waits until no tab runs the old one, then deletes the old caches.
'use strict';
var CACHE = 'tankgame-@TANK_BUILD_ID@';
var FILES = ['./', 'index.html', 'page.css', 'bridge.js', 'page.js', 'store.js', 'manifest.webmanifest', 'icons/icon-192.png',
             'icons/icon-512.png', 'tankgame.js', 'tankgame.wasm', 'tankgame.data'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: 'reload' }); }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('tankgame-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: request.mode === 'navigate' }).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
