// The page as the engine scenarios see it, through any engine's driver: a
// server of build/web with a picture folder of the scenario's own, and the
// game's state, focus, boxes, canvas and tones read in the page itself.
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createWebServer, listen } from '../../../tools/web-server.mjs';
import { canvasPixels, countTones, differences, shippedPictures, states, tabOrder, webDir } from '../panyura.mjs';

// Runs first in the page, before its own scripts, in every engine alike
// (WebDriver classic has no script that runs at each new document): the
// tones and AudioContexts as the Chromium tests count them, and the pointer
// types that came.
function countPointers() {
    window.__pointers = [];
    addEventListener('pointerdown', (e) => window.__pointers.push(e.pointerType), true);
}

const probeTag = '<script src="engine-probe.js"></script>';

// Serves build/web with the probe loaded first, `pictures` (a folder) as cg/,
// and the style sheet as `sheet` (a function of its text) changes it.
export async function pageServer(pictures = shippedPictures, sheet = null) {
    const page = readFileSync(path.join(webDir, 'index.html'), 'utf8').replace('<head>', `<head>\n${probeTag}`);
    const style = sheet && sheet(readFileSync(path.join(webDir, 'panyura.css'), 'utf8'));
    const server = createWebServer({
        root: webDir,
        mounts: { '/cg/': pictures, '/': webDir },
        onRequest: (request, response, pathname) => {
            if (pathname === '/' || pathname === '/index.html') {
                response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-cache' });
                response.end(page);
                return true;
            }
            if (style && pathname === '/panyura.css') {
                response.writeHead(200, { 'Content-Type': 'text/css; charset=utf-8', 'Cache-Control': 'no-cache' });
                response.end(style);
                return true;
            }
            if (pathname === '/engine-probe.js') {
                response.writeHead(200, { 'Content-Type': 'text/javascript', 'Cache-Control': 'no-cache' });
                response.end(`(${countTones})();\n(${countPointers})();\n`);
                return true;
            }
            return false;
        },
    });
    const base = await listen(server);
    return {
        base,
        stop: () => new Promise((resolve) => {
            server.closeAllConnections();
            server.close(resolve);
        }),
    };
}

// A copy of the shipped pictures in a folder of its own, to change.
export function pictureFolder() {
    const folder = mkdtempSync(path.join(tmpdir(), 'panyura-engines-'));
    for (const file of readdirSync(shippedPictures)) copyFileSync(path.join(shippedPictures, file), path.join(folder, file));
    return { folder, remove: () => rmSync(folder, { recursive: true, force: true }) };
}

export function check(condition, message) {
    if (!condition) throw new Error(message);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Asks `read` again until `ok` holds of its answer; fails with the last one.
export async function poll(read, ok, message, timeout = 10_000) {
    const end = Date.now() + timeout;
    let value;
    for (;;) {
        value = await read();
        if (ok(value)) return value;
        if (Date.now() > end) throw new Error(`${message}: got ${JSON.stringify(value)}`);
        await sleep(25);
    }
}

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// What the page shows, read in one go.
function readState(ids) {
    const window_ = document.getElementById('window');
    const visible = ids.filter((id) => {
        const b = document.getElementById(id);
        return b && !b.hidden;
    });
    const marked = ids.filter((id) => document.getElementById(id)?.classList.contains('focused'));
    const active = document.activeElement && ids.includes(document.activeElement.id) ? document.activeElement.id : null;
    const open = [...document.querySelectorAll('dialog')].find((d) => d.open);
    const ended = document.getElementById('ended');
    return {
        present: Boolean(window_),
        busy: window_?.dataset.busy ?? null,
        visible,
        focus: { marked, active },
        box: open ? { id: open.id, text: open.querySelector('p.text')?.textContent ?? null } : null,
        ended: Boolean(ended && !ended.hidden && ended.getClientRects().length > 0),
    };
}

// The geometry of the window and every control shown, in CSS pixels of the
// viewport: the window's scale as drawn, and whether it is upright.
function readGeometry() {
    const main = document.getElementById('window');
    const rect = (e) => {
        const r = e.getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    };
    const box = main.getBoundingClientRect();
    const caption = main.querySelector('.caption');
    const client = document.getElementById('client');
    const controls = [...main.querySelectorAll('button')].filter((b) => !b.hidden && b.getClientRects().length > 0)
        .map((b) => ({ id: b.id, ...rect(b) }));
    return {
        viewport: { width: innerWidth, height: innerHeight },
        scale: { x: box.width / main.offsetWidth, y: box.height / main.offsetHeight },
        upright: rect(caption).top < rect(client).top && rect(caption).left <= rect(document.getElementById('close')).left,
        window: rect(main),
        controls,
    };
}

function centre(id) {
    const r = document.getElementById(id)?.getBoundingClientRect();
    return r ? { x: r.left + r.width / 2, y: r.top + r.height / 2 } : null;
}

function boxButton(id) {
    const r = document.querySelector(`dialog#${id} button`).getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
}

// One page of the game in one engine.
export class Game {
    constructor(page) {
        this.page = page;
    }

    state() {
        return this.page.evaluate(readState, tabOrder);
    }

    geometry() {
        return this.page.evaluate(readGeometry);
    }

    // Waits until every input is handled and painted, or a box waits for an answer.
    settle() {
        return poll(() => this.state(), (s) => !s.present || s.busy === 'false' || s.box !== null, 'the page settles');
    }

    async open(url) {
        await this.page.goto(url);
        await poll(() => this.state(), (s) => s.busy === 'false', 'the page is ready', 20_000);
        await this.expectState('Waiting');
    }

    async expectState(name) {
        await poll(() => this.state(), (s) => same(s.visible, states[name]), `state ${name}`);
    }

    async expectFocus(id) {
        const wanted = id ? { marked: [id], active: id } : { marked: [], active: null };
        await poll(() => this.state(), (s) => same(s.focus, wanted), `focus on ${id}`);
    }

    async expectBox(id, text) {
        await poll(() => this.state(), (s) => same(s.box, { id, text }), `box ${id} "${text}"`);
    }

    async expectNoBox() {
        await poll(() => this.state(), (s) => s.box === null, 'no box open');
    }

    async expectEnded() {
        await poll(() => this.state(), (s) => !s.present && s.ended, 'the window closed and the end page shown');
    }

    async at(id, how = 'click') {
        const p = await this.page.evaluate(centre, id);
        check(p, `no control ${id}`);
        await this.page[how](p.x, p.y);
        await this.settle();
    }

    async click(id) {
        await this.at(id, 'click');
    }

    async tap(id) {
        await this.at(id, 'tap');
    }

    async press(key) {
        await this.page.press(key);
        await this.settle();
    }

    async dismissBox(id) {
        const p = await this.page.evaluate(boxButton, id);
        await this.page.click(p.x, p.y);
        await this.expectNoBox();
        await this.settle();
    }

    canvas() {
        return canvasPixels(this.page);
    }

    tones() {
        return this.page.evaluate(() => window.__tones.length);
    }
}

export async function expectCanvas(game, reference, what) {
    const pixels = await game.canvas();
    const { count } = differences(pixels, reference);
    check(count === 0, `${what}: ${count} of ${reference.width * reference.height} pixels differ from the reader's`);
    return pixels;
}
