// The modal boxes, and the page once the program has ended.
page.boxes = (() => {
    'use strict';

    const view = page.window.view;
    let isOpen = false;

    // The box `message` or `error`, until it is dismissed.
    const show = (id, text) => {
        // A picture that failed while the close box was waiting: the window
        // closes instead of asking first.
        if (id === 'error' && page.input.closeWaits()) return Promise.resolve();
        const dialog = document.getElementById(id);
        dialog.querySelector('.text').textContent = text;
        isOpen = true;
        return new Promise((resolve) => {
            dialog.addEventListener('close', () => {
                isOpen = false;
                resolve();
            }, { once: true });
            dialog.showModal();
            dialog.querySelector('form > button').focus();
            if (id === 'error') page.sound.errorTone();
            page.input.giveWaitingTo(dialog);
        });
    };

    // In a box the focus stays on its one button, OK, and Enter chooses it
    // wherever the focus is; Space and Esc are the dialog's and the button's own.
    const key = (e) => {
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

    // The window goes; the ended page is a landmark with its heading, as any
    // page is.
    const end = () => {
        view.ended = true;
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

    return { show, key, end, open: () => isOpen };
})();
