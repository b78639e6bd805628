// The page of the browser version: the window's elements, its one input
// queue, the boxes and the sounds. The module (web_window.cpp) decides what
// is drawn and when; this file only carries it out, and hands input over in
// the order it came, as a Windows message queue would.
var page = (function () {
  'use strict';

  // Input types and keys, as page.h numbers them.
  var POINTER_DOWN = 0, POINTER_MOVE = 1, POINTER_UP = 2, POINTER_CANCEL = 3, KEY_DOWN = 4, KEY_UP = 5,
      ACTIVATE = 6, DEACTIVATE = 7, INVOKE = 8, CLOSE = 9;
  var KEYS = { 'Enter': 1, ' ': 2, 'Tab': 3, 'ArrowLeft': 4, 'ArrowUp': 5, 'ArrowRight': 6, 'ArrowDown': 7,
               'Escape': 8 };
  var ENTER = 1, SPACE = 2, TAB = 3, LEFT = 4, DOWN = 7, ESCAPE = 8;

  var main, client, canvas, picture, fonts = 'sans-serif', clientWidth = 0, clientHeight = 0;
  var buttons = [];
  var boxes = {};
  var queue = [];
  var waiting = null;
  var heldPointer = null;
  var boxOpen = false;
  var ended = false;
  var file = null;
  var audio = null;

  function element(tag, attributes, parent) {
    var e = document.createElement(tag);
    for (var name in attributes) e.setAttribute(name, attributes[name]);
    if (parent) parent.appendChild(e);
    return e;
  }

  // --- The input queue -----------------------------------------------------

  function post(type, x, y, key, modifiers, button) {
    if (ended) return;
    var input = [type, x || 0, y || 0, key || 0, modifiers || 0, button || 0];
    main.setAttribute('data-busy', 'true');
    if (waiting) {
      var resolve = waiting;
      waiting = null;
      resolve(input);
    } else if (type === POINTER_MOVE && queue.length && queue[queue.length - 1][0] === POINTER_MOVE) {
      queue[queue.length - 1] = input;  // only the last position of a drag matters
    } else {
      queue.push(input);
    }
  }

  function nextInput() {
    if (queue.length) return Promise.resolve(queue.shift());
    main.setAttribute('data-busy', 'false');
    return new Promise(function (resolve) { waiting = resolve; });
  }

  // The point in the client area's own pixels, whatever the page's zoom.
  function clientPoint(e) {
    var r = client.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * clientWidth / r.width),
            Math.floor((e.clientY - r.top) * clientHeight / r.height)];
  }

  function modifiers(e) { return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0); }

  // Sound may start only after a gesture of the user's.
  function wakeAudio() {
    if (!audio) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      audio = new Context();
    }
    if (audio.state === 'suspended') audio.resume();
  }

  function inClient(e) { return e.target instanceof Node && client.contains(e.target); }

  // Every event the window answers, as the page's first script hands them
  // over (index.html): those that came before the module had loaded first.
  function handleEvent(e) {
    if (ended) return;
    var p;
    switch (e.type) {
    case 'pointerdown':
      if (!inClient(e)) return;
      wakeAudio();
      e.preventDefault();
      if (!e.isPrimary || e.button !== 0 || heldPointer !== null) return;
      heldPointer = e.pointerId;
      try { client.setPointerCapture(e.pointerId); } catch (gone) { /* a press handed over late */ }
      p = clientPoint(e);
      post(POINTER_DOWN, p[0], p[1]);
      break;
    case 'pointermove':
      if (e.pointerId !== heldPointer) return;
      p = clientPoint(e);
      post(POINTER_MOVE, p[0], p[1]);
      break;
    case 'pointerup':
      wakeAudio();
      if (e.pointerId !== heldPointer) return;
      heldPointer = null;
      p = clientPoint(e);
      post(POINTER_UP, p[0], p[1]);
      break;
    case 'pointercancel':
      if (e.pointerId !== heldPointer) return;
      heldPointer = null;
      post(POINTER_CANCEL);
      break;
    case 'mousedown':
      // The window takes no focus or selection of the browser's own, and
      // while a box is up a press elsewhere leaves its OK button the focus.
      if (boxOpen ? !(e.target.closest && e.target.closest('dialog button')) : main.contains(e.target))
        e.preventDefault();
      break;
    case 'contextmenu':
    case 'dblclick':
      if (main.contains(e.target)) e.preventDefault();
      break;
    case 'click':
      if (e.target instanceof Element && e.target.closest('dialog .close')) {
        e.target.closest('dialog').close();  // a box's close box dismisses it, as OK does
      } else if (e.target instanceof Element && e.target.closest('#close')) {
        post(CLOSE);
      } else if (inClient(e)) {
        // Mouse and touch clicks come as presses and releases; a click
        // without a pointer (assistive technology) clicks the button itself.
        e.preventDefault();
        var i = buttons.indexOf(e.target.closest('button'));
        if (e.detail === 0 && i >= 0) post(INVOKE, 0, 0, 0, 0, i);
      }
      break;
    case 'keydown':
      if (boxOpen) return boxKey(e);
      if (e.isComposing || e.metaKey || !KEYS[e.key]) return;
      wakeAudio();
      if (KEYS[e.key] !== ESCAPE) e.preventDefault();
      post(KEY_DOWN, 0, 0, KEYS[e.key], modifiers(e));
      break;
    case 'keyup':
      if (boxOpen || KEYS[e.key] !== SPACE) return;
      e.preventDefault();
      post(KEY_UP, 0, 0, SPACE);
      break;
    case 'focus':
    case 'blur':
      if (e.target === window && !boxOpen) post(e.type === 'focus' ? ACTIVATE : DEACTIVATE);
      break;
    }
  }

  // --- The window ----------------------------------------------------------

  // The window's elements come with the page (page_maker writes them from
  // the same tables); the buttons are listed in tab order.
  function attachWindow(width, height, fontFamilies, ids) {
    fonts = fontFamilies;
    clientWidth = width;
    clientHeight = height;
    main = document.getElementById('window');
    client = document.getElementById('client');
    canvas = document.getElementById('picture');
    picture = canvas.getContext('2d');
    buttons = ids.split(' ').map(function (id) { return document.getElementById(id); });
    boxes = { message: document.getElementById('message'), error: document.getElementById('error') };
    var early = window.panyuraEarlyInput || [];
    window.panyuraInput = handleEvent;
    early.forEach(handleEvent);
    early.length = 0;
    registerWorker();
  }

  // The worker that keeps the picture store and the page's files, once the
  // window is up. Browsers run workers only in a secure context; the page
  // asks only where that is a real origin, not a file.
  function registerWorker() {
    var local = location.hostname === 'localhost' || location.hostname === '127.0.0.1' || location.hostname === '[::1]';
    if (!('serviceWorker' in navigator) || !(location.protocol === 'https:' || location.protocol === 'http:' && local))
      return;
    try {
      navigator.serviceWorker.register('worker.js').catch(function () { /* pictures come from the server */ });
    } catch (refused) {
      // as above
    }
  }

  function paintPicture(pixels, width, height, description) {
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    if (width && height) {
      var data = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
      picture.putImageData(new ImageData(data, width, height), 0, 0);
    }
    canvas.setAttribute('aria-label', description);
  }

  function paintButtons(looks, focused, active) {
    for (var i = 0; i < buttons.length; ++i) {
      var look = HEAP32[(looks >> 2) + i], b = buttons[i];
      b.hidden = !(look & 1);
      b.classList.toggle('focused', !!(look & 2));
      b.classList.toggle('pressed', !!(look & 4));
      b.classList.toggle('focus-rect', active && i === focused);
    }
    main.setAttribute('data-active', active ? 'true' : 'false');
    if (boxOpen || ended) return;
    if (focused >= 0) buttons[focused].focus({ preventScroll: true });
    else if (document.activeElement !== main) main.focus({ preventScroll: true });
  }

  // --- The picture's stamp -------------------------------------------------

  // Text as the system draws it without smoothing: each pixel is ink or paper.
  function stamp(pixels, width, height, text, size, ink, paper) {
    var scratch = document.createElement('canvas'), g = scratch.getContext('2d', { willReadFrequently: true });
    var font = size + 'px ' + fonts;
    g.font = font;
    var m = g.measureText(text);
    var ascent = Math.round(m.fontBoundingBoxAscent);
    var w = Math.min(Math.round(m.width), width), h = Math.min(ascent + Math.round(m.fontBoundingBoxDescent), height);
    if (w <= 0 || h <= 0) return;
    scratch.width = w;
    scratch.height = h;
    g.font = font;
    g.fillText(text, 0, ascent);
    var alpha = g.getImageData(0, 0, w, h).data;
    for (var y = 0; y < h; ++y) {
      for (var x = 0; x < w; ++x) {
        var colour = alpha[(y * w + x) * 4 + 3] >= 128 ? ink : paper, at = pixels + (y * width + x) * 4;
        HEAPU8[at] = colour >> 16 & 255;
        HEAPU8[at + 1] = colour >> 8 & 255;
        HEAPU8[at + 2] = colour & 255;
      }
    }
  }

  // --- Files, sounds, boxes, the end -----------------------------------------

  function pictureAddress(name) { return new URL('cg/' + name + '.bmp', document.baseURI).href; }

  // A fetch from the server that has not completed in this time fails, as a
  // host that never answers would otherwise keep the game busy for good.
  var FETCH_LIMIT_MS = 30000;
  // The page's picture store, which its worker makes and fills (worker.js).
  var PICTURE_STORE = 'panyura-pictures';
  var asking = {};

  // A host's own HTML page in place of a file (single-page-app hosts answer
  // every address with one) is no picture: the file is not there.
  function isHtml(response) { return /^\s*text\/html/i.test(response.headers.get('Content-Type') || ''); }
  function isPicture(response) { return response.status === 200 && !isHtml(response); }

  // The stored response of a picture, or null. Never makes the store: where
  // no worker has made it, every picture comes from the server.
  function stored(address) {
    if (!window.caches) return Promise.resolve(null);
    return caches.match(address, { cacheName: PICTURE_STORE }).then(function (r) { return r || null; },
                                                                     function () { return null; });
  }

  function intoStore(address, response) {
    return caches.has(PICTURE_STORE).then(function (made) {
      if (made) return caches.open(PICTURE_STORE).then(function (store) { return store.put(address, response); });
    });
  }

  // Asks the server again for a picture read from the store, behind the
  // showing: an unchanged file costs no bytes (ETag, Last-Modified); a changed
  // one replaces the stored one, for its next showing; one gone from the
  // server (404, 410, a host's HTML page) leaves the store; with no network
  // the store keeps what it holds.
  function revalidate(address, kept) {
    if (asking[address]) return;
    var headers = {};
    if (kept.get('ETag')) headers['If-None-Match'] = kept.get('ETag');
    if (kept.get('Last-Modified')) headers['If-Modified-Since'] = kept.get('Last-Modified');
    var controller = new AbortController();
    var timer = setTimeout(function () { controller.abort(); }, FETCH_LIMIT_MS);
    asking[address] = fetch(address, { cache: 'no-store', headers: headers, signal: controller.signal }).then(function (answer) {
      if (answer.status === 404 || answer.status === 410 || answer.ok && isHtml(answer))
        return caches.open(PICTURE_STORE).then(function (store) { return store.delete(address); });
      if (isPicture(answer)) return intoStore(address, answer);
    }).catch(function () { /* no network: the store keeps what it holds */ }).then(function () {
      clearTimeout(timer);
      delete asking[address];
    });
  }

  // From the server, as the page did before it had a store, within the time
  // limit; kept in the store, where there is one, once it has come.
  function fromServer(address) {
    var controller = new AbortController();
    var timer = setTimeout(function () { controller.abort(); }, FETCH_LIMIT_MS);
    return fetch(address, { cache: 'no-store', signal: controller.signal }).then(function (response) {
      if (!response.ok || isHtml(response)) return null;
      var copy = isPicture(response) && window.caches ? response.clone() : null;
      return response.arrayBuffer().then(function (bytes) {
        if (copy) intoStore(address, copy).catch(function () {});
        return bytes;
      });
    }).catch(function () { return null; }).then(function (bytes) {
      clearTimeout(timer);
      return bytes;
    });
  }

  // Each showing reads the picture from the page's store at once, and a
  // picture not in the store from the server. The length, or -1 when it
  // cannot be had.
  function fetchFile(address) {
    return stored(address).then(function (response) {
      if (!response) return fromServer(address);
      revalidate(address, response.headers);
      return response.arrayBuffer().catch(function () { return fromServer(address); });
    }).then(function (bytes) {
      if (!bytes) return -1;
      file = new Uint8Array(bytes);
      return file.length;
    });
  }

  function takeFile(into) {
    HEAPU8.set(file, into);
    file = null;
  }

  // A short, soft tone, well below a system alert's loudness.
  function tone(frequency, type, seconds, volume) {
    if (!audio) return;
    var now = audio.currentTime, oscillator = audio.createOscillator(), gain = audio.createGain();
    oscillator.type = type;
    oscillator.frequency.value = frequency;
    gain.gain.setValueAtTime(volume, now);
    gain.gain.exponentialRampToValueAtTime(0.001, now + seconds);
    oscillator.connect(gain);
    gain.connect(audio.destination);
    oscillator.start(now);
    oscillator.stop(now + seconds);
  }

  function beep() { tone(880, 'sine', 0.18, 0.12); }

  function closeWaiting() {
    return queue.some(function (input) { return input[0] === CLOSE; });
  }

  function box(id, text) {
    // A picture that failed while the close box was waiting: the window
    // closes instead of asking first.
    if (id === 'error' && closeWaiting()) return Promise.resolve();
    var dialog = boxes[id];
    dialog.querySelector('.text').textContent = text;
    boxOpen = true;
    return new Promise(function (resolve) {
      dialog.addEventListener('close', function () {
        boxOpen = false;
        resolve();
      }, { once: true });
      dialog.showModal();
      dialog.querySelector('form > button').focus();
      // The error box sounds as the system's error box does.
      if (id === 'error') tone(330, 'triangle', 0.3, 0.15);
      takeWaitingInput(dialog);
    });
  }

  // In a box the focus stays on its one button, OK, and Enter chooses it
  // wherever the focus is; Space and Esc are the dialog's and the button's own.
  function boxKey(e) {
    var dialog = document.querySelector('dialog[open]'), ok = dialog && dialog.querySelector('form > button');
    if (!ok || e.isComposing || e.metaKey) return;
    var key = KEYS[e.key];
    if (key === TAB || key >= LEFT && key <= DOWN) {
      e.preventDefault();
      ok.focus();
    } else if (key === ENTER && document.activeElement !== ok) {
      e.preventDefault();
      dialog.close();
    }
  }

  // A box's own loop takes the input that was waiting when it opened, as on
  // Windows: keys go to the box, whose OK button has the focus, and presses
  // on the window behind it are dropped. What comes after the box has closed
  // stays for the window.
  function takeWaitingInput(dialog) {
    var spaceHeld = false;
    while (queue.length && dialog.open) {
      var input = queue.shift(), type = input[0], key = input[3];
      if (type === KEY_DOWN && (key === ENTER || key === ESCAPE)) dialog.close();
      else if (type === KEY_DOWN && key === SPACE) spaceHeld = true;
      else if (type === KEY_UP && key === SPACE && spaceHeld) dialog.close();
    }
  }

  function end() {
    ended = true;
    main.remove();
    var note = element('p', { 'id': 'ended' });
    note.textContent = 'ぱにゅらは終了しました。';
    var again = element('a', { 'id': 'restart', 'href': location.href }, note);
    again.textContent = 'もう一度はじめる';
    document.body.insertBefore(note, document.body.firstChild);
  }

  function seed() {
    var value = new URLSearchParams(location.search).get('seed');
    return value !== null && /^[0-9]{1,10}$/.test(value) && +value <= 4294967295 ? +value : -1;
  }

  return {
    attachWindow: attachWindow, paintPicture: paintPicture, paintButtons: paintButtons,
    stamp: stamp, pictureAddress: pictureAddress, fetchFile: fetchFile, takeFile: takeFile, beep: beep, box: box,
    end: end, seed: seed, nextInput: nextInput
  };
})();
