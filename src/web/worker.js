// The browser version's service worker. It keeps the page, its script, its
// module and its icons, so that a page opened once opens and plays with no
// network; and it makes and fills the page's picture store, which the page
// reads itself (pictures.js): every showing at once from the store, the server
// asked again behind it.
//
// Each build has a version of its own (the build writes it below from the
// page's, script's, module's and icons' bytes): a new build installs a store
// of its own for those files and removes the old one. The pictures are no
// part of a build: the page keeps each one current as it shows it, so the
// picture store outlives builds.
'use strict';

const version = '@VERSION@';
const filesStore = `panyura-${version}`;
const pictureStore = 'panyura-pictures';
// Relative to the worker's scope, which is the page's folder.
const kept = [@KEPT@];
const pictures = [@PICTURES@];

const scope = new URL(self.registration.scope);
const address = (relative) => new URL(relative, scope).href;

// A whole picture file, not a host's page in its place.
function isPicture(response) {
    return response.status === 200 && !/^\s*text\/html/i.test(response.headers.get('Content-Type') ?? '');
}

// The pictures that the store lacks, each fetched whole; what cannot be had
// now is fetched when it is shown.
async function fillPictures() {
    const store = await caches.open(pictureStore);
    await Promise.all(pictures.map(async (relative) => {
        if (await store.match(address(relative))) return;
        try {
            const response = await fetch(address(relative), { cache: 'no-cache' });
            // The store takes the body only when it is read to its end.
            if (isPicture(response)) await store.put(address(relative), response);
        } catch {
            // no network for this one, or a body cut short
        }
    }));
}

// A stored answer's headers, without those of the body as it came over the
// network: the body stored is the decoded one, of another length.
const storedHeaders = (response) => [...response.headers]
    .filter(([name]) => name !== 'content-length' && name !== 'content-encoding');

// The page as this worker answers it: without the preloads of the module and
// its script. They save a first visit over a slow link a round trip; from
// this worker's store the files come at once when the page asks, and the
// preloads' answers would only lie on the way to the first frame.
async function storePageWithoutPreloads(files) {
    const page = await files.match(address('index.html'));
    const markup = (await page.text()).replace(/<link rel="preload"[^>]*>\n?/g, '');
    const { status, statusText } = page;
    await files.put(address('index.html'), new Response(markup, { status, statusText, headers: storedHeaders(page) }));
}

// The page and its files must all be had, or this build is not installed.
// `no-cache` lets the browser's HTTP cache answer with what it already
// holds, once the server has said it is current.
async function fill() {
    const files = await caches.open(filesStore);
    await files.addAll(kept.map((relative) => new Request(address(relative), { cache: 'no-cache' })));
    await storePageWithoutPreloads(files);
    await fillPictures();
}

self.addEventListener('install', (event) => {
    event.waitUntil(fill().then(() => self.skipWaiting()));
});

// The page asks when it finds the picture store gone (a user or a script
// may delete it): made and filled again, a page opened once plays offline.
self.addEventListener('message', (event) => {
    if (event.data === 'fill pictures') event.waitUntil(fillPictures());
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys()) {
            if (name.startsWith('panyura-') && name !== filesStore && name !== pictureStore) await caches.delete(name);
        }
        await self.clients.claim();
    })());
});

// One round trip to the browser process a file: matched in this build's
// store by name, not opened first.
async function keptFile(request, relative) {
    return (await caches.match(address(relative), { cacheName: filesStore })) ?? fetch(request);
}

// The page's own files, matched in the store as soon as the page is asked
// for, each taken by the page's first request for it. Why: the page asks for
// them only once its markup has come and been read, and in some engines each
// match is a slow turn to the disk.
const early = new Map();
function matchPageFiles() {
    early.clear();
    for (const relative of kept) {
        if (relative !== 'index.html') early.set(relative, caches.match(address(relative), { cacheName: filesStore }));
    }
}

async function pageFile(request, relative) {
    const matched = early.get(relative);
    early.delete(relative);
    return (await matched) ?? keptFile(request, relative);
}

// The page's files from this build's store. Pictures are not answered here:
// the page reads them from the store itself, and what is not in the store
// goes to the server as the page asked for it.
self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET') return;
    const url = new URL(request.url);
    if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
    const relative = url.pathname.slice(scope.pathname.length);
    if (request.mode === 'navigate' && (relative === '' || relative === 'index.html')) {
        // The page whatever its query (?seed=N).
        event.respondWith(keptFile(request, 'index.html'));
        matchPageFiles();
    } else if (kept.includes(relative) && !url.search) {
        event.respondWith(pageFile(request, relative));
    }
});
