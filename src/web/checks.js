// The checks behind the showings. Each showing of a kept picture asks the
// server for it again, once the handler has run: an unchanged file costs no
// bytes (ETag, Last-Modified); a changed one replaces the stored one and the
// page's copy, for its next showing; one gone from the server (404, 410, a
// host's HTML page) leaves both; with no network the store keeps what it
// holds.
page.checks = (() => {
    'use strict';

    const store = page.store;
    // Why two: a host gives a page six connections at most, and a showing's
    // own read must never wait behind the checks.
    const CHECKS_AT_ONCE = 2;

    // address -> whether to ask without validators: the reader refused what is kept.
    const due = new Map();
    const running = new Set();
    let idle = false;
    // A showing had to go to the server: the store lacks that picture.
    let lacking = false;

    const dueCheck = (address) => { if (!due.has(address)) due.set(address, false); };
    const refused = (address) => { if (due.has(address)) due.set(address, true); };
    const lacks = () => { lacking = true; };

    const check = async (address, fresh) => {
        const kept = fresh ? null : await store.validators(address);
        const headers = {};
        if (kept && kept.etag) headers['If-None-Match'] = kept.etag;
        if (kept && kept.lastModified) headers['If-Modified-Since'] = kept.lastModified;
        const { response, end } = await store.fetchWithinLimit(address, headers);
        try {
            if (store.isGone(response)) {
                await store.drop(address);
            } else if (store.isPicture(response) && response.body) {
                // One longer than the page keeps is read at its next showing, as far as needed.
                const bytes = await store.wholeBody(store.bodyOf(response));
                if (bytes) await store.keep(address, bytes, response.headers);
                else await store.drop(address);
            }
        } finally {
            end();
        }
    };

    // Starts the checks that are due, while the page waits for input.
    const startChecks = () => {
        while (idle && running.size < CHECKS_AT_ONCE) {
            const address = [...due.keys()].find((a) => !running.has(a));
            if (address === undefined) return;
            const fresh = due.get(address);
            due.delete(address);
            running.add(address);
            // With no network, or a body cut short, the store keeps what it holds.
            check(address, fresh).catch(() => {}).finally(() => {
                running.delete(address);
                startChecks();
            });
        }
    };

    // The page waits for input (`now`), or a handler runs.
    const setIdle = (now) => {
        idle = now;
        if (now && lacking) {
            lacking = false;
            store.fillStore();
        }
        startChecks();
    };

    return { dueCheck, refused, lacks, setIdle };
})();
