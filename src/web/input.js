// The window's one input queue. Input that comes
// while a handler runs waits here, in the order it came, until the module
// asks for it.
page.input = (() => {
    'use strict';

    const view = page.window.view;

    // Each input is [type, x, y, key, modifiers, button], as page_codes.h reads it.
    const queue = [];
    let waiting = null;
    let heldPointer = null;

    const post = (type, fields = {}) => {
        if (view.ended) return;
        const input = [type, fields.x ?? 0, fields.y ?? 0, fields.key ?? 0, fields.modifiers ?? 0, fields.button ?? 0];
        view.main.setAttribute('data-busy', 'true');
        if (waiting) {
            const resolve = waiting;
            waiting = null;
            page.checks.setIdle(false);
            resolve(input);
        } else if (type === codes.input.pointerMove && queue.length && queue.at(-1)[0] === type) {
            queue[queue.length - 1] = input;  // only the last position of a drag matters
        } else {
            queue.push(input);
        }
    };

    // Resolves to the next input; says the page is idle while it waits.
    const next = () => {
        if (queue.length) return Promise.resolve(queue.shift());
        view.main.setAttribute('data-busy', 'false');
        page.checks.setIdle(true);
        return new Promise((resolve) => { waiting = resolve; });
    };

    // The point in the client area's own pixels, whatever the page's zoom.
    const clientPoint = (e) => {
        const r = view.client.getBoundingClientRect();
        return {
            x: Math.floor((e.clientX - r.left) * view.width / r.width),
            y: Math.floor((e.clientY - r.top) * view.height / r.height),
        };
    };

    const modifiers = (e) => (e.shiftKey ? codes.modifier.shift : 0) | (e.ctrlKey ? codes.modifier.ctrl : 0) |
        (e.altKey ? codes.modifier.alt : 0);

    // The module's code of a key it acts on, or undefined. Some engines name
    // Shift+Tab by its code only (WebKitGTK: key "Unidentified", code "Tab").
    const keyName = (e) => (e.key === 'Unidentified' && e.code === 'Tab' ? 'Tab' : e.key);
    const keyCode = (e) => {
        const name = keyName(e);
        return Object.hasOwn(codes.key, name) ? codes.key[name] : undefined;
    };

    const inClient = (e) => e.target instanceof Node && view.client.contains(e.target);

    // Every event the window answers, as the page's first script hands them
    // over (start.js): those that came before the module had loaded first.
    const handleEvent = (e) => {
        if (view.ended) return;
        const boxes = page.boxes;
        switch (e.type) {
        case 'pointerdown':
            if (!inClient(e)) return;
            page.sound.wake();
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
            page.sound.wake();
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
            if (boxes.open() ? !onOk : view.main.contains(e.target)) e.preventDefault();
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
                    page.sound.wake();  // a gesture like any other, so such a player hears the beep too
                    post(codes.input.invoke, { button });
                }
            }
            break;
        case 'keydown': {
            if (boxes.open()) return boxes.key(e);
            const key = keyCode(e);
            if (e.isComposing || e.metaKey || key === undefined) return;
            page.sound.wake();
            if (key !== codes.key.Escape) e.preventDefault();
            post(codes.input.keyDown, { key, modifiers: modifiers(e) });
            break;
        }
        case 'keyup':
            if (boxes.open() || e.key !== ' ') return;
            e.preventDefault();
            post(codes.input.keyUp, { key: codes.key[' '] });
            break;
        case 'focus':
        case 'blur':
            if (boxes.open()) return;
            if (e.target === window) post(e.type === 'focus' ? codes.input.activate : codes.input.deactivate);
            else if (e.type === 'focus') page.focus.moved(e.target);
            else if (!e.relatedTarget) setTimeout(page.focus.lost);
            break;
        }
    };

    // From now on the page's first script hands every event here.
    const takeOver = () => {
        const early = window.panyuraEarlyInput ?? [];
        window.panyuraInput = handleEvent;
        early.forEach(handleEvent);
        early.length = 0;
    };

    // Whether a close of the window waits in the queue.
    const closeWaits = () => queue.some((input) => input[0] === codes.input.close);

    // A box's own loop takes the input that was waiting when it opened, as on
    // Windows: keys go to the box, whose OK button has the focus, and presses
    // on the window behind it are dropped. What comes after the box has closed
    // stays for the window.
    const giveWaitingTo = (dialog) => {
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

    return { post, next, takeOver, closeWaits, giveWaitingTo };
})();
