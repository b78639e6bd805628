// The picture files: each showing reads its picture from the page's picture
// store at once, or from the server when it is not there, and asks the
// server again behind the showing. The worker makes and fills the store
// (worker.js).
page.pictures = (() => {
    'use strict';

    // The picture being read: its body's reader and the parts read so far.
    let file = null;

    const pictureAddress = (name) => new URL(`cg/${name}.bmp`, document.baseURI).href;

    // A fetch from the server that has not completed in this time fails, as a
    // host that never answers would otherwise keep the game busy for good.
    const FETCH_LIMIT_MS = 30000;
    // The page's picture store, which its worker makes and fills (worker.js).
    const PICTURE_STORE = 'panyura-pictures';

    // A host's own HTML page in place of a file (single-page-app hosts answer
    // every address with one) is no picture: the file is not there.
    const isHtml = (response) => /^\s*text\/html/i.test(response.headers.get('Content-Type') ?? '');
    const isPicture = (response) => response.status === 200 && !isHtml(response);

    // A fetch and what `use` does with its answer, body included, within the limit.
    const withinLimit = async (address, options, use) => {
        const controller = new AbortController();
        const timer = setTimeout(() => controller.abort(), FETCH_LIMIT_MS);
        try {
            return await use(await fetch(address, Object.assign({ cache: 'no-store', signal: controller.signal }, options)));
        } finally {
            clearTimeout(timer);
        }
    };

    // The stored response of a picture, or null. It never makes the store:
    // where no worker has made it, every picture comes from the server.
    const stored = async (address) => {
        if (!window.caches) return null;
        try {
            return (await caches.match(address, { cacheName: PICTURE_STORE })) ?? null;
        } catch {
            return null;
        }
    };

    const intoStore = async (address, response) => {
        if (await caches.has(PICTURE_STORE)) await (await caches.open(PICTURE_STORE)).put(address, response);
    };

    // Asks the server again for a picture read from the store, behind the
    // showing: an unchanged file costs no bytes (ETag, Last-Modified); a
    // changed one replaces the stored one, for its next showing; one gone from
    // the server (404, 410, a host's HTML page) leaves the store; with no
    // network the store keeps what it holds.
    const asking = new Set();
    const revalidate = async (address, kept) => {
        if (asking.has(address)) return;
        asking.add(address);
        const headers = {};
        if (kept.get('ETag')) headers['If-None-Match'] = kept.get('ETag');
        if (kept.get('Last-Modified')) headers['If-Modified-Since'] = kept.get('Last-Modified');
        try {
            await withinLimit(address, { headers }, async (answer) => {
                if (answer.status === 404 || answer.status === 410 || (answer.ok && isHtml(answer)))
                    await (await caches.open(PICTURE_STORE)).delete(address);
                else if (isPicture(answer)) await intoStore(address, answer);
            });
        } catch {
            // no network: the store keeps what it holds
        } finally {
            asking.delete(address);
        }
    };

    // The address with its path decoded for the open error; as it is when it
    // does not decode.
    const readableAddress = (address) => {
        try {
            return decodeURI(address);
        } catch {
            return address;
        }
    };

    const joined = (chunks, length) => {
        const bytes = new Uint8Array(length);
        let at = 0;
        for (const chunk of chunks) {
            if (at >= length) break;
            const n = Math.min(chunk.length, length - at);
            bytes.set(n === chunk.length ? chunk : chunk.subarray(0, n), at);
            at += n;
        }
        return bytes;
    };

    // Stops reading the body, which is not downloaded further, and ends its
    // time limit. A picture from the server goes into the store as the bytes
    // the module took of it: all the reader can use, never the padding after.
    const closeFile = () => {
        const reading = file;
        file = null;
        if (!reading) return;
        clearTimeout(reading.timer);
        if (!reading.done) reading.reader.cancel().catch(() => {});
        if (reading.keep && reading.used !== undefined && window.caches) {
            const headers = new Headers(reading.keep);
            headers.delete('Content-Length');
            const response = new Response(joined(reading.chunks, reading.used), { status: 200, headers });
            intoStore(reading.address, response).catch(() => {});
        }
    };

    // Each showing reads the picture from the page's store at once, or, when
    // it is not there, from the server, within the time limit. Its body is
    // read only as far as the module asks (readFile): the bytes a picture's
    // headers can use. 1 when the file is there, 0 when it cannot be had.
    const openFile = async (address) => {
        closeFile();
        const kept = await stored(address);
        if (kept && kept.body) {
            revalidate(address, kept.headers);
            file = { address, reader: kept.body.getReader(), chunks: [], length: 0, done: false, timer: 0, keep: null };
            return 1;
        }
        const controller = new AbortController();
        const timer = setTimeout(() => controller.abort(), FETCH_LIMIT_MS);
        try {
            const response = await fetch(address, { cache: 'no-store', signal: controller.signal });
            if (!response.ok || isHtml(response) || !response.body) throw new Error('no picture');
            const keep = isPicture(response) ? response.headers : null;
            file = { address, reader: response.body.getReader(), chunks: [], length: 0, done: false, timer, keep };
            return 1;
        } catch {
            clearTimeout(timer);
            return 0;
        }
    };

    // Reads on until `bytes` are at hand or the body ends: how many are at
    // hand, at most `bytes`; -1 when the body fails or runs out of time.
    const readFile = async (bytes) => {
        const reading = file;
        if (!reading) return -1;
        try {
            while (reading.length < bytes && !reading.done) {
                const part = await reading.reader.read();
                if (part.done) {
                    reading.done = true;
                } else {
                    reading.chunks.push(part.value);
                    reading.length += part.value.length;
                }
            }
            return Math.min(reading.length, bytes);
        } catch {
            return -1;
        }
    };

    // Copies the first bytes at hand into `into`, as many as it holds.
    const copyFile = (into) => {
        if (!file) return;
        into.set(joined(file.chunks, into.length));
        file.used = into.length;
    };
    return { pictureAddress, readableAddress, openFile, readFile, copyFile, closeFile };
})();
