// The keyboard focus: the game's focus and the DOM focus are one, whichever
// of the two moves it.
page.focus = (() => {
    'use strict';

    const view = page.window.view;

    // The focus the window last placed: a button's tab index, or -1 for the window itself.
    let placed = -1;

    // The browser moved the DOM focus by itself (a key it handled, a screen
    // reader): the game's focus follows, to a button or to the window.
    const moved = (target) => {
        const button = view.buttons.indexOf(target);
        if (button >= 0 ? button === placed : target !== view.main || placed < 0) return;
        page.input.post(codes.input.focusMoved, { button });
    };

    // The DOM focus went to no element while the page kept it (a press on the
    // page around the window): as the window's own when no button has it.
    const lost = () => {
        const nowhere = document.activeElement === document.body || document.activeElement === null;
        if (view.ended || page.boxes.open() || !nowhere || !document.hasFocus()) return;
        if (placed >= 0) page.input.post(codes.input.focusMoved, { button: -1 });
        else view.main.focus({ preventScroll: true });
    };

    // The game's focus is the DOM focus: the focused button (a tab index) or,
    // with none, the window itself. A box keeps the focus while it is up.
    const place = (focused) => {
        placed = focused;
        if (page.boxes.open() || view.ended) return;
        if (focused >= 0) view.buttons[focused].focus({ preventScroll: true });
        else if (document.activeElement !== view.main) view.main.focus({ preventScroll: true });
    };

    return { place, moved, lost };
})();
