// The module's imports: each call of page.h, defined once here, turns the
// module's values (addresses in its memory, UTF-8 texts) into the page's and
// hands them to the page's scripts, which the build puts in front of the
// runtime. A call that waits resolves through Asyncify, which unwinds the
// module's stack around the wait; one whose answer is at hand resolves at once.
//
// This file goes through the module build's own optimizer, which takes only
// older syntax (no `?.`, no `??`, no destructuring): check_imports.mjs fails
// the build on anything else.
mergeInto(LibraryManager.library, {
    // Hands `result` to `wakeUp`, at once when it is no promise.
    $pageAnswer: function (result, wakeUp) {
        if (result instanceof Promise) result.then(wakeUp);
        else wakeUp(result);
    },

    // A text for the module in its own memory, which the module frees; 0 when
    // there is no room for it.
    $pageText__deps: ['malloc'],
    $pageText: function (text) {
        var size = lengthBytesUTF8(text) + 1;
        var into = _malloc(size);
        if (into) stringToUTF8(text, into, size);
        return into;
    },

    panyura_attach_window: function (width, height, ids) {
        page.window.attach(width, height, UTF8ToString(ids));
    },
    panyura_has_focus: function () {
        return document.hasFocus() ? 1 : 0;
    },
    panyura_seed: function () {
        return page.window.seed();
    },
    panyura_paint_picture: function (rgba, width, height, description) {
        page.window.paintPicture(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
            UTF8ToString(description));
    },
    panyura_paint_buttons: function (looks, count, focused, active) {
        page.window.paintButtons(HEAP32.subarray(looks >> 2, (looks >> 2) + count), focused, active !== 0);
    },
    panyura_announce: function (text) {
        page.window.announce(UTF8ToString(text));
    },

    panyura_readable_address__deps: ['$pageText'],
    panyura_readable_address: function (name) {
        return pageText(page.pictures.readableAddress(UTF8ToString(name)));
    },
    panyura_open_picture__deps: ['$pageAnswer'],
    panyura_open_picture: function (name, head, capacity) {
        return Asyncify.handleSleep(function (wakeUp) {
            pageAnswer(page.pictures.open(UTF8ToString(name), capacity), function (length) {
                if (length > 0) page.pictures.copy(HEAPU8.subarray(head, head + length));
                wakeUp(length);
            });
        });
    },
    panyura_read_picture__deps: ['$pageAnswer'],
    panyura_read_picture: function (into, capacity) {
        return Asyncify.handleSleep(function (wakeUp) {
            pageAnswer(page.pictures.read(capacity), function (length) {
                if (length >= 0) page.pictures.take(HEAPU8.subarray(into, into + length));
                wakeUp(length);
            });
        });
    },
    panyura_close_picture: function (refused) {
        page.pictures.giveUp(refused !== 0);
    },

    panyura_beep: function () {
        page.sound.beep();
    },
    panyura_pause: function (milliseconds) {
        return Asyncify.handleSleep(function (wakeUp) {
            setTimeout(wakeUp, milliseconds);
        });
    },
    panyura_box__deps: ['$pageAnswer'],
    panyura_box: function (id, text) {
        return Asyncify.handleSleep(function (wakeUp) {
            pageAnswer(page.boxes.show(UTF8ToString(id), UTF8ToString(text)), wakeUp);
        });
    },
    panyura_end: function () {
        page.boxes.end();
    },
    panyura_next_input__deps: ['$pageAnswer'],
    panyura_next_input: function (into) {
        return Asyncify.handleSleep(function (wakeUp) {
            pageAnswer(page.input.next().then(function (input) {
                HEAP32.set(input, into >> 2);
            }), wakeUp);
        });
    },
});
