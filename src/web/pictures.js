// A showing's read of its picture file: from the page's memory or its
// picture store at once, or from the server when the store lacks it, within
// the time limit. A body from the server is read only as far as the
// picture's headers can use, and is kept only when it was read whole.
page.pictures = (() => {
    'use strict';

    const store = page.store;
    // How far past the bytes the module took a body from the server is read
    // to find its end. Why: a file is kept only when it came whole, and a
    // host may send any amount after the picture.
    const TAIL_BYTES = 1 << 16;

    const addressOf = (name) => new URL(`cg/${name}.bmp`, document.baseURI).href;

    // The picture's address with its path decoded, for the open error; as it
    // is when it does not decode.
    const readableAddress = (name) => {
        const address = addressOf(name);
        try {
            return decodeURI(address);
        } catch {
            return address;
        }
    };

    // The picture being read: { address, bytes } when it is at hand, or
    // { address, body, fromServer, headers, end } while it comes.
    let file = null;
    // The address of the picture read last, which the reader may refuse.
    let last = null;

    const atHand = (bytes) => (file.bytes ? Math.min(file.bytes.length, bytes) : Math.min(file.body.length, bytes));

    // Ends the read of the body. A body read whole is kept: in the store and
    // in memory when it came from the server, in memory when from the store.
    const finish = async (reading) => {
        if (!reading || reading.bytes) return;
        try {
            const bytes = await store.wholeBody(reading.body, reading.body.length + TAIL_BYTES);
            if (!bytes || !reading.headers) return;
            if (reading.fromServer) await store.keep(reading.address, bytes, reading.headers);
            else store.remember(reading.address, bytes, reading.headers);
        } catch {
            // nothing is kept
        } finally {
            if (reading.end) reading.end();
        }
    };

    const close = () => {
        const reading = file;
        file = null;
        if (reading && reading.body) {
            reading.body.reader.cancel().catch(() => {});
            if (reading.end) reading.end();
        }
    };

    const openSlowly = async (address, headBytes, copy) => {
        const kept = await copy;
        if (kept) {
            file = { address, bytes: kept.bytes };
            page.checks.dueCheck(address);
            return atHand(headBytes);
        }
        const stored = await store.stored(address);
        if (stored && stored.body) {
            file = { address, body: store.bodyOf(stored), fromServer: false, headers: stored.headers };
            page.checks.dueCheck(address);
        } else {
            page.checks.lacks();
            let fetched;
            try {
                fetched = await store.fetchWithinLimit(address);
            } catch {
                return -1;
            }
            const { response, end } = fetched;
            if (!response.ok || store.isHtml(response) || !response.body) {
                end();
                return -1;
            }
            file = { address, body: store.bodyOf(response), fromServer: true, end,
                headers: store.isPicture(response) ? response.headers : null };
        }
        const reading = file;
        try {
            await store.readTo(reading.body, headBytes);
        } catch {
            close();
            return -1;
        }
        return reading === file ? atHand(headBytes) : -1;
    };

    // Opens the picture and reads its first `headBytes`: returns how many are
    // at hand, at most `headBytes`, or -1 when the file cannot be had; at
    // once when the page holds it.
    const open = (name, headBytes) => {
        close();
        const address = addressOf(name);
        last = address;
        const copy = store.copy(address);
        if (copy && !(copy instanceof Promise)) {
            file = { address, bytes: copy.bytes };
            page.checks.dueCheck(address);
            return atHand(headBytes);
        }
        return openSlowly(address, headBytes, copy);
    };

    // Reads on until `bytes` are at hand or the file ends: returns how many
    // are at hand, at most `bytes`, or -1 when the body fails or runs out of
    // time.
    const read = (bytes) => {
        const reading = file;
        if (!reading) return -1;
        if (reading.bytes) return atHand(bytes);
        return store.readTo(reading.body, bytes).then(() => atHand(bytes), () => {
            close();
            return -1;
        });
    };

    // Copies the first bytes at hand into `into`, as many as it holds.
    const copy = (into) => {
        if (!file) return;
        into.set(file.bytes ? file.bytes.subarray(0, into.length) : store.joined(file.body, into.length));
    };

    // The same, and ends the read: the module has all it takes of the file.
    const take = (into) => {
        copy(into);
        const reading = file;
        file = null;
        finish(reading);
    };

    // Ends a read that the module gives up; `refused` when the reader refused
    // the picture, whose stored copy is then asked for afresh.
    const giveUp = (refused) => {
        close();
        if (refused && last) page.checks.refused(last);
    };

    return { open, read, copy, take, giveUp, readableAddress };
})();
