// The page of the browser version: the window's elements, its one input
// queue, the boxes and the sounds. The module (web_window.cpp) decides what
// is drawn and when; this file only carries it out, and hands input over in
// the order it came, as a Windows message queue would.
//
// Each call the module makes (page.h, converted in page.cpp) is a function of
// the object `page`, defined once in the section it belongs to. The numbers
// that cross, for input types, keys, modifiers and looks, are the module's
// own: `codes`, which the build writes in front of this file from
// page_codes.h.
//
// The module's build runs this file through an old minifier, which fails on
// optional chaining (`?.`) and silently drops a declaration that takes an
// object apart (`const { a } = o`): neither is used here.
const page = (() => {
    'use strict';

    const page = {};

    // The window's elements, found once the module takes the window over.
    const view = { main: null, client: null, canvas: null, picture: null, buttons: [], boxes: {} };
    let clientWidth = 0;
    let clientHeight = 0;
    let boxOpen = false;
    let ended = false;

    // --- The input queue ---------------------------------------------------------

    // Each input is [type, x, y, key, modifiers, button], as page_codes.h reads it.
    const queue = [];
    let waiting = null;
    let heldPointer = null;

    const post = (type, fields = {}) => {
        if (ended) return;
        const input = [type, fields.x ?? 0, fields.y ?? 0, fields.key ?? 0, fields.modifiers ?? 0, fields.button ?? 0];
        view.main.setAttribute('data-busy', 'true');
        if (waiting) {
            const resolve = waiting;
            waiting = null;
            resolve(input);
        } else if (type === codes.input.pointerMove && queue.length && queue.at(-1)[0] === type) {
            queue[queue.length - 1] = input;  // only the last position of a drag matters
        } else {
            queue.push(input);
        }
    };

    page.nextInput = () => {
        if (queue.length) return Promise.resolve(queue.shift());
        view.main.setAttribute('data-busy', 'false');
        return new Promise((resolve) => { waiting = resolve; });
    };

    // The point in the client area's own pixels, whatever the page's zoom.
    const clientPoint = (e) => {
        const r = view.client.getBoundingClientRect();
        return {
            x: Math.floor((e.clientX - r.left) * clientWidth / r.width),
            y: Math.floor((e.clientY - r.top) * clientHeight / r.height),
        };
    };

    const modifiers = (e) => (e.shiftKey ? codes.modifier.shift : 0) | (e.ctrlKey ? codes.modifier.ctrl : 0) |
        (e.altKey ? codes.modifier.alt : 0);

    // The module's code of a key it acts on, or undefined.
    const keyCode = (e) => (Object.hasOwn(codes.key, e.key) ? codes.key[e.key] : undefined);

    const inClient = (e) => e.target instanceof Node && view.client.contains(e.target);

    // Every event the window answers, as the page's first script hands them
    // over (start.js): those that came before the module had loaded first.
    const handleEvent = (e) => {
        if (ended) return;
        switch (e.type) {
        case 'pointerdown':
            if (!inClient(e)) return;
            wakeAudio();
            e.preventDefault();
            if (!e.isPrimary || e.button !== 0 || heldPointer !== null) return;
            heldPointer = e.pointerId;
            try {
                view.client.setPointerCapture(e.pointerId);
            } catch {
                // a press handed over late
            }
            post(codes.input.pointerDown, clientPoint(e));
            break;
        case 'pointermove':
            if (e.pointerId !== heldPointer) return;
            post(codes.input.pointerMove, clientPoint(e));
            break;
        case 'pointerup':
            wakeAudio();
            if (e.pointerId !== heldPointer) return;
            heldPointer = null;
            post(codes.input.pointerUp, clientPoint(e));
            break;
        case 'pointercancel':
            if (e.pointerId !== heldPointer) return;
            heldPointer = null;
            post(codes.input.pointerCancel);
            break;
        case 'mousedown': {
            // The window takes no focus or selection of the browser's own, and
            // while a box is up a press elsewhere leaves its OK button the focus.
            const onOk = e.target instanceof Element && e.target.closest('dialog button');
            if (boxOpen ? !onOk : view.main.contains(e.target)) e.preventDefault();
            break;
        }
        case 'contextmenu':
        case 'dblclick':
            if (view.main.contains(e.target)) e.preventDefault();
            break;
        case 'click':
            if (e.target instanceof Element && e.target.closest('dialog .close')) {
                e.target.closest('dialog').close();  // a box's close box dismisses it, as OK does
            } else if (e.target instanceof Element && e.target.closest('#close')) {
                post(codes.input.close);
            } else if (inClient(e)) {
                // Mouse and touch clicks come as presses and releases; a click
                // without a pointer (assistive technology) clicks the button itself.
                e.preventDefault();
                const button = view.buttons.indexOf(e.target.closest('button'));
                if (e.detail === 0 && button >= 0) {
                    wakeAudio();  // a gesture like any other, so such a player hears the beep too
                    post(codes.input.invoke, { button });
                }
            }
            break;
        case 'keydown': {
            if (boxOpen) return boxKey(e);
            const key = keyCode(e);
            if (e.isComposing || e.metaKey || key === undefined) return;
            wakeAudio();
            if (e.key !== 'Escape') e.preventDefault();
            post(codes.input.keyDown, { key, modifiers: modifiers(e) });
            break;
        }
        case 'keyup':
            if (boxOpen || e.key !== ' ') return;
            e.preventDefault();
            post(codes.input.keyUp, { key: codes.key[' '] });
            break;
        case 'focus':
        case 'blur':
            if (e.target === window && !boxOpen) post(e.type === 'focus' ? codes.input.activate : codes.input.deactivate);
            break;
        }
    };

    // --- The window --------------------------------------------------------------

    // The window's elements come with the page (page_maker writes them from
    // the same tables); the buttons are listed in tab order.
    page.attachWindow = (width, height, ids) => {
        clientWidth = width;
        clientHeight = height;
        view.main = document.getElementById('window');
        view.client = document.getElementById('client');
        view.canvas = document.getElementById('picture');
        view.picture = view.canvas.getContext('2d');
        view.buttons = ids.split(' ').map((id) => document.getElementById(id));
        view.boxes = { message: document.getElementById('message'), error: document.getElementById('error') };
        const early = window.panyuraEarlyInput ?? [];
        window.panyuraInput = handleEvent;
        early.forEach(handleEvent);
        early.length = 0;
        registerWorker();
    };

    // The worker that makes the picture store and keeps the page's files, once
    // the window is up. Browsers run workers only in a secure context; the page
    // asks only where that is a real origin, not a file.
    const registerWorker = () => {
        const local = ['localhost', '127.0.0.1', '[::1]'].includes(location.hostname);
        const secure = location.protocol === 'https:' || (location.protocol === 'http:' && local);
        if (!secure || !('serviceWorker' in navigator)) return;
        try {
            navigator.serviceWorker.register('worker.js').catch(() => { /* pictures come from the server */ });
        } catch {
            // as above
        }
    };

    page.paintPicture = (pixels, width, height, description) => {
        const canvas = view.canvas;
        if (canvas.width !== width) canvas.width = width;
        if (canvas.height !== height) canvas.height = height;
        if (width && height) {
            const data = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
            view.picture.putImageData(new ImageData(data, width, height), 0, 0);
        }
        canvas.setAttribute('aria-label', description);
    };

    // One look per button, in tab order, as bits of codes.look.
    page.paintButtons = (looks, focused, active) => {
        view.buttons.forEach((b, i) => {
            b.hidden = !(looks[i] & codes.look.visible);
            b.classList.toggle('focused', !!(looks[i] & codes.look.outlined));
            b.classList.toggle('pressed', !!(looks[i] & codes.look.pressed));
            b.classList.toggle('focus-rect', active && i === focused);
        });
        view.main.setAttribute('data-active', active ? 'true' : 'false');
        if (boxOpen || ended) return;
        if (focused >= 0) view.buttons[focused].focus({ preventScroll: true });
        else if (document.activeElement !== view.main) view.main.focus({ preventScroll: true });
    };

    // --- Files -------------------------------------------------------------------

    // The picture being read: its body's reader and the parts read so far.
    let file = null;

    page.pictureAddress = (name) => new URL(`cg/${name}.bmp`, document.baseURI).href;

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
    page.readableAddress = (address) => {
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
    page.closeFile = () => {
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
    page.openFile = async (address) => {
        page.closeFile();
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
    page.readFile = async (bytes) => {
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

    page.copyFile = (into, bytes) => {
        if (!file) return;
        HEAPU8.set(joined(file.chunks, bytes), into);
        file.used = bytes;
    };

    // --- Sounds ------------------------------------------------------------------

    let audio = null;

    // Sound may start only after a gesture of the user's.
    const wakeAudio = () => {
        if (!audio) {
            const Context = window.AudioContext ?? window.webkitAudioContext;
            if (!Context) return;
            audio = new Context();
        }
        if (audio.state === 'suspended') audio.resume();
    };

    // A short, soft tone, well below a system alert's loudness.
    const tone = (frequency, type, seconds, volume) => {
        if (!audio) return;
        const now = audio.currentTime;
        const oscillator = audio.createOscillator();
        const gain = audio.createGain();
        oscillator.type = type;
        oscillator.frequency.value = frequency;
        gain.gain.setValueAtTime(volume, now);
        gain.gain.exponentialRampToValueAtTime(0.001, now + seconds);
        oscillator.connect(gain);
        gain.connect(audio.destination);
        oscillator.start(now);
        oscillator.stop(now + seconds);
    };

    page.beep = () => tone(880, 'sine', 0.18, 0.12);

    // --- Boxes -------------------------------------------------------------------

    // The box `message` or `error`, until it is dismissed.
    page.box = (id, text) => {
        // A picture that failed while the close box was waiting: the window
        // closes instead of asking first.
        if (id === 'error' && queue.some((input) => input[0] === codes.input.close)) return Promise.resolve();
        const dialog = view.boxes[id];
        dialog.querySelector('.text').textContent = text;
        boxOpen = true;
        return new Promise((resolve) => {
            dialog.addEventListener('close', () => {
                boxOpen = false;
                resolve();
            }, { once: true });
            dialog.showModal();
            dialog.querySelector('form > button').focus();
            // The error box sounds as the system's error box does.
            if (id === 'error') tone(330, 'triangle', 0.3, 0.15);
            takeWaitingInput(dialog);
        });
    };

    // In a box the focus stays on its one button, OK, and Enter chooses it
    // wherever the focus is; Space and Esc are the dialog's and the button's own.
    const boxKey = (e) => {
        const dialog = document.querySelector('dialog[open]');
        const ok = dialog && dialog.querySelector('form > button');
        if (!ok || e.isComposing || e.metaKey) return;
        if (['Tab', 'ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown'].includes(e.key)) {
            e.preventDefault();
            ok.focus();
        } else if (e.key === 'Enter' && document.activeElement !== ok) {
            e.preventDefault();
            dialog.close();
        }
    };

    // A box's own loop takes the input that was waiting when it opened, as on
    // Windows: keys go to the box, whose OK button has the focus, and presses
    // on the window behind it are dropped. What comes after the box has closed
    // stays for the window.
    const takeWaitingInput = (dialog) => {
        const down = codes.input.keyDown;
        const up = codes.input.keyUp;
        const key = codes.key;
        let spaceHeld = false;
        while (queue.length && dialog.open) {
            const [type, , , pressed] = queue.shift();
            if (type === down && (pressed === key.Enter || pressed === key.Escape)) dialog.close();
            else if (type === down && pressed === key[' ']) spaceHeld = true;
            else if (type === up && pressed === key[' '] && spaceHeld) dialog.close();
        }
    };

    // --- The end, and the page's address -----------------------------------------

    // What the picture now shows, told once the handler has run. The same
    // text again is a change too (a zero-width space), so it is told again.
    // It is also the window's description, read when the window takes the
    // focus from a button that went.
    page.announce = (text) => {
        const status = document.getElementById('status');
        if (ended || !status) return;
        status.textContent = status.textContent === text ? `${text}\u200b` : text;
    };

    // The ended page is a landmark with its heading, as any page is.
    page.end = () => {
        ended = true;
        view.main.remove();
        const note = document.createElement('main');
        note.id = 'ended';
        const heading = document.createElement('h1');
        heading.textContent = 'ぱにゅらは終了しました。';
        const again = document.createElement('a');
        again.id = 'restart';
        again.href = location.href;
        again.textContent = 'もう一度はじめる';
        note.append(heading, again);
        document.body.prepend(note);
    };

    // The seed of ?seed=N, or -1.
    page.seed = () => {
        const value = new URLSearchParams(location.search).get('seed');
        return value !== null && /^[0-9]{1,10}$/.test(value) && Number(value) <= 4294967295 ? Number(value) : -1;
    };

    return page;
})();
