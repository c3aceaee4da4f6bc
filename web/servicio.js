// The page's service worker: it keeps every file of the page and of its programs, so that after
// one visit the page opens and plays with no network. The page registers it once its first
// program shows its first picture (pagina.js), so that it takes nothing from that program's
// load; it keeps what the first program needs first, then the rest. The build writes in the
// files and a version made from their contents: a new build is a new cache, which replaces the
// old one.
'use strict';
const cache_nombre = 'brol-@VERSION@';
const primeros = '@PRIMEROS@'.split(' ');
const resto = '@RESTO@'.split(' ');

self.addEventListener('install', e => {
    e.waitUntil(caches.open(cache_nombre)
                    .then(c => c.addAll(primeros).then(() => c.addAll(resto)))
                    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', e => {
    e.waitUntil(caches.keys()
                    .then(
                        nombres => Promise.all(
                            nombres.filter(n => n.startsWith('brol-') && n !== cache_nombre)
                                .map(n => caches.delete(n))))
                    .then(() => self.clients.claim()));
});

// The page's own files from the cache; the page itself whatever its query (?programa=brol1).
self.addEventListener('fetch', e => {
    if (e.request.method !== 'GET') return;
    const pagina = e.request.mode === 'navigate';
    e.respondWith(caches.open(cache_nombre)
                      .then(c => c.match(pagina ? './' : e.request, {ignoreSearch: pagina}))
                      .then(r => r || fetch(e.request)));
});
