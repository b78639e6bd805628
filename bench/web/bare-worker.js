// The bare page's own worker, the reference for a start-up with no network:
// it keeps the bare page and answers its navigation from its store, and does
// nothing else.
'use strict';

const store = 'bare';

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(store).then((files) => files.add('bare.html')).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
    if (event.request.mode === 'navigate') event.respondWith(caches.match('bare.html', { cacheName: store }));
});
