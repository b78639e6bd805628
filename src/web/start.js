// The page's first script. It runs once the window's markup is in place
// (index.html loads it async, after all of it): the window and its start
// picture are on screen with the style sheet alone, and need not wait for it.
'use strict';

// --- Input before the module has loaded ---------------------------------------
// Kept until the module has loaded, which then answers it in order (input.js,
// handleEvent).
{
    const early = [];
    window.panyuraEarlyInput = early;
    // A click on a button, by pointer or key, shows at once that it was taken:
    // the button goes, as its handler's first step hides it once the module
    // has come (that hide then changes nothing). The pointer stays as it is.
    let pressed = null;
    let spaceOn = null;
    const buttonAt = (x, y) => document.elementFromPoint(x, y)?.closest('#client button:not([hidden])') ?? null;
    const focusedButton = () => document.querySelector('#client button.focused:not([hidden])');
    const plainKey = (e) => !e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey && !e.isComposing;
    const showTaken = (e) => {
        switch (e.type) {
        case 'pointerdown':
            pressed = e.isPrimary && e.button === 0 ? buttonAt(e.clientX, e.clientY) : null;
            break;
        case 'pointerup':
            // Where the pointer is let go, as the module judges it: a touch's
            // events all go to where it began.
            if (pressed && buttonAt(e.clientX, e.clientY) === pressed) pressed.hidden = true;
            pressed = null;
            break;
        case 'pointercancel':
            pressed = null;
            break;
        case 'keydown':
            if (e.key === 'Enter' && plainKey(e)) {
                const button = focusedButton();
                if (button) button.hidden = true;
            } else if (e.key === ' ') {
                spaceOn = focusedButton();
            }
            break;
        case 'keyup':
            if (e.key === ' ' && spaceOn) spaceOn.hidden = true;
            spaceOn = null;
            break;
        }
    };
    const forward = (e) => {
        if (window.panyuraInput) return window.panyuraInput(e);
        early.push(e);
        showTaken(e);
        const pressOnWindow = (e.type === 'mousedown' || e.type === 'pointerdown') && e.target.closest?.('#window');
        const plainKey = e.type === 'keydown' && !e.ctrlKey && !e.altKey && !e.metaKey;
        if (pressOnWindow || plainKey) e.preventDefault();
    };
    for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'mousedown', 'contextmenu',
        'dblclick', 'click', 'keydown', 'keyup', 'focus', 'blur'])
        addEventListener(type, forward, true);
}

// --- Boxes where the engine has no <dialog> ------------------------------------
// Engines from before <dialog> (Safari before 15.4) know the boxes as plain
// elements; they get the parts of it the page uses. A box is open by its
// attribute, over a cover that takes every press meant for the window behind,
// and closes by OK (its form's submission), Esc, or the page, telling its
// listeners as a dialog does.
if (typeof HTMLDialogElement !== 'function' || typeof HTMLDialogElement.prototype.showModal !== 'function') {
    document.documentElement.classList.add('no-dialog');
    const cover = document.createElement('div');
    cover.className = 'dialog-cover';
    cover.hidden = true;
    document.body.append(cover);
    for (const dialog of document.querySelectorAll('dialog')) {
        Object.defineProperty(dialog, 'open', { get: () => dialog.hasAttribute('open'), configurable: true });
        dialog.showModal = () => {
            cover.hidden = false;
            dialog.setAttribute('open', '');
        };
        dialog.close = () => {
            if (!dialog.hasAttribute('open')) return;
            dialog.removeAttribute('open');
            cover.hidden = true;
            dialog.dispatchEvent(new Event('close'));
        };
        dialog.addEventListener('submit', (e) => {
            e.preventDefault();
            dialog.close();
        });
        dialog.addEventListener('keydown', (e) => {
            if (e.key === 'Escape') dialog.close();
        });
    }
}

// --- The start picture ---------------------------------------------------------
// The page's markup carries it, so that the first frame shows it before this
// script has come; drawn into the canvas, it is what the module draws over.
// Each of its paths is one colour's whole-pixel rectangles: filled in order at
// the canvas's own size, they give the same pixels, unsmoothed. Drawn with the
// texts, in the second frame: the first shows the markup, and needs none of it.
const drawStartPicture = () => {
    const canvas = document.getElementById('picture');
    const markup = document.getElementById('start-picture');
    const g = canvas.getContext('2d');
    for (const path of markup.children) {
        g.fillStyle = path.getAttribute('fill');
        g.fill(new Path2D(path.getAttribute('d')));
    }
    markup.remove();
};

// --- The texts, then the module ------------------------------------------------
// The texts follow in the next frame, as a window's controls paint after it
// (the first layout of Japanese text takes longer than the rest of the page).
// Each caption is centred in whole pixels, an odd pixel to the left and the
// top, as the Windows program centres them.
{
    // A minimum font size draws the window's text larger than designed; the
    // window then grows by as much (the style sheet's --text-scale), so that
    // every text fits as designed. An inline block one line high is as tall
    // as the font size the browser uses.
    const scaleWithText = () => {
        const window = document.getElementById('window');
        const probe = document.createElement('span');
        probe.style.cssText = 'position: absolute; visibility: hidden; display: inline-block; ' +
            'font: var(--form-font) var(--font); line-height: 1';
        probe.textContent = '0';
        window.append(probe);
        const designed = parseFloat(getComputedStyle(window).getPropertyValue('--form-font'));
        const drawn = probe.offsetHeight;
        probe.remove();
        if (drawn > designed) document.documentElement.style.setProperty('--text-scale', String(drawn / designed));
    };
    const showTexts = () => {
        document.documentElement.classList.add('texts');
        scaleWithText();
        // All shown, then all measured, then all placed: one layout for the
        // five, as each button has its own place and size.
        const buttons = [...document.querySelectorAll('#client button')];
        const hidden = buttons.map((button) => button.hidden);
        for (const button of buttons) button.hidden = false;
        // Layout sizes, which the window's fit-to-screen scale leaves alone.
        const spares = buttons.map((button) => [button.offsetWidth - button.firstChild.offsetWidth,
            button.offsetHeight - button.firstChild.offsetHeight]);
        buttons.forEach((button, i) => {
            const [spareX, spareY] = spares[i];
            button.firstChild.style.left = `${spareX - Math.floor(spareX / 2)}px`;
            button.firstChild.style.top = `${spareY - Math.floor(spareY / 2)}px`;
            button.hidden = hidden[i];
        });
    };
    // Instead of a button that would do nothing, the window says why.
    const showNote = (id) => {
        for (const button of document.querySelectorAll('#client button')) button.hidden = true;
        document.getElementById(id).hidden = false;
    };
    // Until the module has taken the window, a script that does not load or
    // run, or a module that does not compile, means the game cannot start.
    const loadFailed = (e) => {
        if (window.panyuraInput) return;
        const error = e.type === 'unhandledrejection' ? e.reason : e.error;
        const wasm = typeof WebAssembly === 'object' && (error instanceof WebAssembly.CompileError ||
            error instanceof WebAssembly.LinkError || error instanceof WebAssembly.RuntimeError);
        const script = e.type === 'error' && (e.target !== window || /\/panyura\.js$/.test(e.filename ?? ''));
        if (wasm || script) showNote('load-note');
    };
    addEventListener('error', loadFailed);
    addEventListener('unhandledrejection', loadFailed);
    // The module, fetched since the page's head (or from the worker's store, at
    // once), runs once the window is on screen.
    const startModule = () => {
        const script = document.createElement('script');
        script.src = 'panyura.js';
        script.addEventListener('error', loadFailed);
        document.head.append(script);
    };
    requestAnimationFrame(() => requestAnimationFrame(() => {
        drawStartPicture();
        showTexts();
        // As a file, the browser lets the page fetch neither its module nor its pictures.
        if (location.protocol === 'file:') showNote('file-note');
        else startModule();
    }));
}
