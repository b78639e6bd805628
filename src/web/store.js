// The page's picture store, which its worker makes and fills (worker.js),
// and the copy of each stored picture's bytes that the page keeps in its
// memory, so that a showing reads it without a round trip to the browser
// process. Only a body read to its end is kept. The checks behind the
// showings keep both current (checks.js).
page.store = (() => {
    'use strict';

    const STORE = 'panyura-pictures';
    // A fetch from the server that has not completed in this time fails, as a
    // host that never answers would otherwise keep the game busy for good.
    const FETCH_LIMIT_MS = 30000;
    // The most the page keeps of one picture. Why: a larger body is no picture
    // the page can draw, and is read at its showing only as far as needed.
    const KEEP_LIMIT = 1 << 24;

    // address -> { bytes, validators }, as whole files.
    const copies = new Map();
    // address -> the promise of its copy, while the store is read at start.
    const loading = new Map();
    // The addresses kept or dropped since the page opened: what the store
    // held at start is no longer their copy.
    const replaced = new Set();

    // A host's own HTML page in place of a file (single-page-app hosts answer
    // every address with one) is no picture: the file is not there.
    const isHtml = (response) => /^\s*text\/html/i.test(response.headers.get('Content-Type') ?? '');
    const isPicture = (response) => response.status === 200 && !isHtml(response);
    const isGone = (response) =>
        response.status === 404 || response.status === 410 || (response.ok && isHtml(response));
    const validatorsOf = (headers) => ({ etag: headers.get('ETag'), lastModified: headers.get('Last-Modified') });

    // A body read as a stream, as far as asked.
    const bodyOf = (response) => ({ reader: response.body.getReader(), chunks: [], length: 0, done: false });
    // Reads on until `bytes` are at hand or the body ends; throws when it fails.
    const readTo = async (body, bytes) => {
        while (body.length < bytes && !body.done) {
            const part = await body.reader.read();
            if (part.done) {
                body.done = true;
            } else {
                body.chunks.push(part.value);
                body.length += part.value.length;
            }
        }
    };
    // The first `length` bytes of the body in one array.
    const joined = (body, length) => {
        const bytes = new Uint8Array(length);
        let at = 0;
        for (const chunk of body.chunks) {
            if (at >= length) break;
            const n = Math.min(chunk.length, length - at);
            bytes.set(n === chunk.length ? chunk : chunk.subarray(0, n), at);
            at += n;
        }
        return bytes;
    };
    // The whole body, or null when it is longer than `limit`; throws when it
    // fails.
    const wholeBody = async (body, limit = KEEP_LIMIT) => {
        await readTo(body, limit + 1);
        if (body.done) return joined(body, body.length);
        body.reader.cancel().catch(() => {});
        return null;
    };

    // A fetch from the server, not from the browser's HTTP cache, that is
    // aborted when it has not completed in time; `end` ends its time limit.
    const fetchWithinLimit = async (address, headers = {}) => {
        const controller = new AbortController();
        const timer = setTimeout(() => controller.abort(), FETCH_LIMIT_MS);
        const end = () => clearTimeout(timer);
        try {
            const response = await fetch(address, { cache: 'no-store', signal: controller.signal, headers });
            return { response, end };
        } catch (error) {
            end();
            throw error;
        }
    };

    // The store is the worker's: where no worker controls the page, the page
    // never makes it, and every picture comes from the server.
    const worker = () => (navigator.serviceWorker ? navigator.serviceWorker.controller : null);
    const storeHere = async () => !!window.caches && (!!worker() || await caches.has(STORE));

    // The stored response of a picture, or null.
    const stored = async (address) => {
        if (!window.caches) return null;
        try {
            return (await caches.match(address, { cacheName: STORE })) ?? null;
        } catch {
            return null;
        }
    };

    const remember = (address, bytes, headers) => copies.set(address, { bytes, validators: validatorsOf(headers) });

    // Keeps a whole file, in the store and in memory, where there is a store.
    const keep = async (address, bytes, headers) => {
        if (!await storeHere()) return;
        replaced.add(address);
        const kept = new Headers(headers);
        kept.delete('Content-Length');
        kept.delete('Content-Encoding');
        await (await caches.open(STORE)).put(address, new Response(bytes, { status: 200, headers: kept }));
        remember(address, bytes, kept);
    };
    const drop = async (address) => {
        replaced.add(address);
        copies.delete(address);
        if (window.caches && await caches.has(STORE)) await (await caches.open(STORE)).delete(address);
    };

    // The validators of what the page keeps of a picture, or null.
    const validators = async (address) => {
        if (copies.has(address)) return copies.get(address).validators;
        const response = await stored(address);
        return response && validatorsOf(response.headers);
    };

    // Asks the worker to fetch what the store lacks, and to make it again
    // when it is gone (a user or a script may delete it).
    const fillStore = () => {
        if (worker()) worker().postMessage('fill pictures');
    };

    // Reads what the store holds into memory, once the window is up.
    const load = async () => {
        fillStore();
        if (!window.caches) return;
        try {
            if (!await caches.has(STORE)) return;
            const store = await caches.open(STORE);
            for (const request of await store.keys()) {
                loading.set(request.url, (async () => {
                    const response = await store.match(request);
                    const bytes = response && response.body ? await wholeBody(bodyOf(response)) : null;
                    if (bytes && !replaced.has(request.url)) {
                        remember(request.url, bytes, response.headers);
                    }
                })().catch(() => {}).finally(() => loading.delete(request.url)));
            }
        } catch {
            // each picture is read at its showing
        }
    };

    // The copy of a picture, once it is known whether there is one.
    const copy = (address) => {
        if (copies.has(address) || !loading.has(address)) return copies.get(address) ?? null;
        return loading.get(address).then(() => copies.get(address) ?? null);
    };

    return {
        load, copy, stored, keep, remember, drop, validators, fillStore,
        bodyOf, readTo, joined, wholeBody, fetchWithinLimit, isHtml, isPicture, isGone,
    };
})();
