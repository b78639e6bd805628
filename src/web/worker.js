// The browser version's service worker: the page's own picture store, and
// the page, its script, its module and its icons kept beside it, so that a
// page opened once opens and plays with no network.
//
// A picture in the store is answered at once, and the server is asked for it
// again in the background with the store's ETag or Last-Modified: an
// unchanged file costs no bytes, a changed one replaces the stored one (so it
// shows from its next showing on), one that is gone (404, 410, or a host's
// HTML page in its place) leaves the store, and without a network the store
// keeps what it holds. A picture not in the store comes from the server as
// the page asked for it, and is kept once it has come.
//
// Each build has a version of its own (the build writes it below from the
// page's, script's, module's and icons' bytes): a new build installs a new
// store, filled afresh, and removes the old one.
'use strict';

const version = '@VERSION@';
const storeName = `panyura-${version}`;
// Relative to the worker's scope, which is the page's folder.
const kept = [@KEPT@];
const pictures = [@PICTURES@];

const scope = new URL(self.registration.scope);
const address = (relative) => new URL(relative, scope).href;

function isHtml(response) {
    return /^\s*text\/html/i.test(response.headers.get('Content-Type') ?? '');
}

// What may stand in the store as a picture: a whole file, not a host's page.
function isPicture(response) {
    return response.status === 200 && response.type === 'basic' && !isHtml(response);
}

// The page and its files must all be had, or this build is not installed; a
// picture that cannot be had now is fetched when it is shown. `no-cache`
// lets the browser's HTTP cache answer with what it already holds, once the
// server has said it is current.
async function fill() {
    const store = await caches.open(storeName);
    await store.addAll(kept.map((relative) => new Request(address(relative), { cache: 'no-cache' })));
    await Promise.all(pictures.map(async (relative) => {
        try {
            const response = await fetch(address(relative), { cache: 'no-cache' });
            if (isPicture(response)) await store.put(address(relative), response);
        } catch {
            // no network for this one: it is fetched when it is shown
        }
    }));
}

self.addEventListener('install', (event) => {
    event.waitUntil(fill().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys()) {
            if (name.startsWith('panyura-') && name !== storeName) await caches.delete(name);
        }
        await self.clients.claim();
    })());
});

// One question to the server per picture at a time.
const asking = new Map();

async function revalidate(store, key, stored) {
    const headers = new Headers();
    const tag = stored.headers.get('ETag');
    const modified = stored.headers.get('Last-Modified');
    if (tag) headers.set('If-None-Match', tag);
    if (modified) headers.set('If-Modified-Since', modified);
    let response;
    try {
        response = await fetch(key, { headers, cache: 'no-store' });
    } catch {
        return;  // no network: the store keeps what it holds
    }
    if (response.status === 404 || response.status === 410 || (response.ok && isHtml(response))) {
        await store.delete(key);
    } else if (isPicture(response)) {
        await store.put(key, response);
    }
}

async function picture(event, key) {
    const store = await caches.open(storeName);
    const stored = await store.match(key);
    if (stored) {
        if (!asking.has(key)) {
            const question = revalidate(store, key, stored).finally(() => asking.delete(key));
            asking.set(key, question);
            event.waitUntil(question);
        }
        return stored;
    }
    // The page's own request: its cache mode and its time limit.
    const response = await fetch(event.request);
    if (isPicture(response)) event.waitUntil(store.put(key, response.clone()).catch(() => {}));
    return response;
}

async function keptFile(request, relative) {
    const store = await caches.open(storeName);
    return (await store.match(address(relative))) ?? fetch(request);
}

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET') return;
    const url = new URL(request.url);
    if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
    const relative = url.pathname.slice(scope.pathname.length);
    if (pictures.includes(relative)) {
        event.respondWith(picture(event, address(relative)));
    } else if (request.mode === 'navigate' && (relative === '' || relative === 'index.html')) {
        // The page whatever its query (?seed=N).
        event.respondWith(keptFile(request, 'index.html'));
    } else if (kept.includes(relative) && !url.search) {
        event.respondWith(keptFile(request, relative));
    }
});
