// The page's side of the browser version. The module (web_window.cpp)
// decides what is drawn and when; these scripts carry it out, and hand input
// over in the order it came, as a Windows message queue would.
//
// Each file adds one concern to `page`: the window and its painting (here),
// the input queue and the focus (input.js), the picture files (pictures.js),
// their store (store.js) and the checks behind their showings (checks.js),
// sound (sound.js), the boxes and the end (boxes.js).
// The module reaches them through its imports (imports.js); the numbers that
// cross are the module's own `codes`, written in front of these files from
// page_codes.h.
const page = {};

page.window = (() => {
    'use strict';

    // The window's elements, found once the module takes the window over.
    const view = { main: null, client: null, canvas: null, picture: null, buttons: [], width: 0, height: 0,
        ended: false };

    // The window's elements come with the page (page_maker writes them from
    // the same tables); the buttons are listed in tab order.
    const attach = (width, height, ids) => {
        view.width = width;
        view.height = height;
        view.main = document.getElementById('window');
        view.client = document.getElementById('client');
        view.canvas = document.getElementById('picture');
        view.picture = view.canvas.getContext('2d');
        view.buttons = ids.split(' ').map((id) => document.getElementById(id));
        page.input.takeOver();
        registerWorker();
        page.store.load();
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

    // `rgba` holds the picture's pixels, top row first, four bytes each.
    const paintPicture = (rgba, width, height, description) => {
        const canvas = view.canvas;
        if (canvas.width !== width) canvas.width = width;
        if (canvas.height !== height) canvas.height = height;
        if (width && height) {
            const data = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
            view.picture.putImageData(new ImageData(data, width, height), 0, 0);
        }
        canvas.setAttribute('aria-label', description);
    };

    // One look per button, in tab order, as bits of codes.look.
    const paintButtons = (looks, focused, active) => {
        view.buttons.forEach((b, i) => {
            b.hidden = !(looks[i] & codes.look.visible);
            b.classList.toggle('focused', !!(looks[i] & codes.look.outlined));
            b.classList.toggle('pressed', !!(looks[i] & codes.look.pressed));
            b.classList.toggle('focus-rect', active && i === focused);
        });
        view.main.setAttribute('data-active', active ? 'true' : 'false');
        page.focus.place(focused);
    };

    // What the picture now shows, told once the handler has run. The same
    // text again is a change too (a zero-width space), so it is told again.
    // It is also the window's description, read when the window takes the
    // focus from a button that went.
    const announce = (text) => {
        const status = document.getElementById('status');
        if (view.ended || !status) return;
        status.textContent = status.textContent === text ? `${text}\u200b` : text;
    };

    // The seed of ?seed=N, or -1.
    const seed = () => {
        const value = new URLSearchParams(location.search).get('seed');
        return value !== null && /^[0-9]{1,10}$/.test(value) && Number(value) <= 4294967295 ? Number(value) : -1;
    };

    return { view, attach, paintPicture, paintButtons, announce, seed };
})();
