// What the web tests share: opening the page, reading its state, the canvas
// pixels and the reference pixels of the program's own bitmap reader, the
// tones counted in the page, and a server of a test's own picture folder.
import { expect } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createWebServer, listen } from '../../tools/web-server.mjs';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const webDir = path.join(root, 'build/web');
export const shippedPictures = path.join(root, 'cg');

// The buttons in tab order, with their captions and the states they name.
export const captions = {
    start_b: 'ムニョロを呼ぶよ',
    sikaru_b: 'しかる',
    yameru_b: '何もしない',
    yasa_b: 'やさしくする',
    re_b: 'もう一度する',
};
export const tabOrder = Object.keys(captions);
export const states = {
    Waiting: ['start_b'],
    Arrived: ['sikaru_b'],
    Scolded: ['yameru_b', 'yasa_b'],
    Answered: ['re_b'],
    Empty: [],
};
export const caption = 'ぱにゅら　ムニョロとあそぼ';
export const title = 'ぱにゅら';
export const frames = Array.from({ length: 14 }, (_, i) => String(i + 1));

// Points of the client area (designed pixels): the middle of each half of the
// button row, and the one column that both answers share.
export const row = { y: 329, left: 75, right: 225, middle: 150, shared: 152 };

// Notes every tone the page starts, with the boxes open at that moment, and
// every AudioContext it makes. Runs in the page before its own scripts, in the
// Chromium tests and in the engine scenarios alike.
export function countTones() {
    window.__tones = [];
    window.__audioContexts = [];
    const start = OscillatorNode.prototype.start;
    OscillatorNode.prototype.start = function (...args) {
        const open = [...document.querySelectorAll('dialog')].filter((d) => d.open).map((d) => d.id);
        window.__tones.push({ at: performance.now(), open });
        return start.apply(this, args);
    };
    for (const name of ['AudioContext', 'webkitAudioContext']) {
        const Real = window[name];
        if (!Real) continue;
        window[name] = class extends Real {
            constructor(...args) {
                super(...args);
                window.__audioContexts.push(this);
            }
        };
    }
}

export async function tones(page) {
    return page.evaluate(() => window.__tones);
}

export async function toneCount(page) {
    return page.evaluate(() => window.__tones.length);
}

// Opens the page with a seed and waits until it is idle in state Waiting.
export async function openGame(page, { seed, base = '' } = {}) {
    await page.addInitScript(countTones);
    const query = seed === undefined ? '' : `?seed=${seed}`;
    await page.goto(`${base}index.html${query}`);
    await idle(page);
    await expectState(page, 'Waiting');
}

export function mainWindow(page) {
    return page.locator('main#window');
}

// Waits until every input is handled and painted.
export async function idle(page) {
    await expect(mainWindow(page)).toHaveAttribute('data-busy', 'false');
}

export async function visibleButtons(page) {
    return page.evaluate((ids) => ids.filter((id) => {
        const b = document.getElementById(id);
        return b && !b.hidden;
    }), tabOrder);
}

export async function expectState(page, state) {
    await expect.poll(() => visibleButtons(page), { message: `state ${state}` }).toEqual(states[state]);
}

// The id of the button that shows the focus, checked against DOM focus.
export async function focusedButton(page) {
    return page.evaluate((ids) => {
        const marked = ids.filter((id) => document.getElementById(id)?.classList.contains('focused'));
        const active = document.activeElement && ids.includes(document.activeElement.id) ? document.activeElement.id : null;
        return { marked, active };
    }, tabOrder);
}

export async function expectFocus(page, id) {
    await expect.poll(() => focusedButton(page), { message: `focus on ${id}` })
        .toEqual(id ? { marked: [id], active: id } : { marked: [], active: null });
}

// A point of the client area in page coordinates, inside the designed pixel.
export async function clientPoint(page, x, y) {
    const box = await page.locator('#client').boundingBox();
    return { x: box.x + x + 0.5, y: box.y + y + 0.5 };
}

export async function clickAt(page, x, y, options = {}) {
    const p = await clientPoint(page, x, y);
    await page.mouse.click(p.x, p.y, options);
}

export async function click(page, id) {
    await page.locator(`#${id}`).click();
}

// The dialog that is open, if any: its id and its text.
export async function openBox(page) {
    return page.evaluate(() => {
        const d = [...document.querySelectorAll('dialog')].find((e) => e.open);
        return d ? { id: d.id, text: d.querySelector('p.text')?.textContent ?? null } : null;
    });
}

export async function expectBox(page, id, text) {
    await expect.poll(() => openBox(page), { message: `box ${id}` }).toEqual({ id, text });
    await expect(page.locator(`dialog#${id}`)).toHaveJSProperty('open', true);
    expect(await page.locator(`dialog#${id}`).evaluate((d) => d.matches(':modal'))).toBe(true);
}

export async function dismissBox(page, id, how = 'OK') {
    const box = page.locator(`dialog#${id}`);
    if (how === 'OK') await box.getByRole('button', { name: 'OK' }).click();
    else if (how === 'close box') await box.locator('.caption .close').click();
    else await page.keyboard.press(how);
    await expect(box).toHaveJSProperty('open', false);
}

// The picture canvas's own pixels, as RGBA.
export async function canvasPixels(page) {
    const { width, height, base64 } = await page.evaluate(() => {
        const canvas = document.getElementById('picture');
        const { width, height } = canvas;
        if (width === 0 || height === 0) return { width, height, base64: '' };
        const data = canvas.getContext('2d').getImageData(0, 0, width, height).data;
        let text = '';
        for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
        return { width, height, base64: btoa(text) };
    });
    return { width, height, rgba: Buffer.from(base64, 'base64') };
}

// Pixels as the program's own reader decodes a file: the native build's
// picture-dump, as RGB. A failure gives the reader's error text instead.
const dumpTool = process.env.PANYURA_PICTURE_DUMP ?? path.join(root, 'build/native/tools/picture-dump');
const decoded = new Map();

export function readerPixels(file) {
    const key = `${file}:${statSync(file).mtimeMs}`;
    if (decoded.has(key)) return decoded.get(key);
    if (!existsSync(dumpTool)) throw new Error(`${dumpTool} is missing: build the native preset first`);
    const dir = mkdtempSync(path.join(tmpdir(), 'panyura-dump-'));
    try {
        const out = path.join(dir, 'out.ppm');
        let result;
        try {
            execFileSync(dumpTool, [file, out], { stdio: ['ignore', 'ignore', 'pipe'] });
            result = parsePpm(readFileSync(out));
        } catch (error) {
            if (error.status !== 1) throw error;
            result = { error: error.stderr.toString('utf8').trim() };
        }
        decoded.set(key, result);
        return result;
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}

function parsePpm(bytes) {
    // "P6\nW H\n255\n" then RGB rows, top first.
    const header = bytes.subarray(0, 32).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
    if (!header) throw new Error('not a PPM from picture-dump');
    return { width: Number(header[1]), height: Number(header[2]), rgb: bytes.subarray(header[0].length) };
}

// The built-in start picture, from the data the program is built with.
export function startPicturePixels() {
    const source = readFileSync(path.join(root, 'src/pictures/start_picture.inc'), 'utf8');
    const width = Number(source.match(/width = (\d+);/)[1]);
    const height = Number(source.match(/height = (\d+);/)[1]);
    const colours = [...source.match(/colours\[\d+\]\[3\] = \{(.*)\};/)[1].matchAll(/\{(\d+), (\d+), (\d+)\}/g)]
        .map((m) => [Number(m[1]), Number(m[2]), Number(m[3])]);
    const indices = source.slice(source.indexOf('indices')).match(/\{[\d, ]+\}/g).slice(0, height)
        .map((r) => r.slice(1, -1).split(',').map(Number));
    const rgb = Buffer.alloc(width * height * 3);
    indices.forEach((r, y) => r.forEach((index, x) => {
        const c = colours[index] ?? [0, 0, 0];
        rgb.set(c, (y * width + x) * 3);
    }));
    return { width, height, rgb };
}

// A copy of the shipped picture folder in the test's output, to change.
export function pictureFolder(testInfo) {
    const folder = testInfo.outputPath('cg');
    mkdirSync(folder, { recursive: true });
    for (const file of readdirSync(shippedPictures)) copyFileSync(path.join(shippedPictures, file), path.join(folder, file));
    return folder;
}

export function pictureFile(name, folder = shippedPictures) {
    return path.join(folder, `${name}.bmp`);
}

// The pixels that differ between the canvas and a reference, as a bounding box.
export function differences(canvas, reference) {
    let box = null;
    let count = 0;
    for (let y = 0; y < reference.height; ++y) {
        for (let x = 0; x < reference.width; ++x) {
            const c = (y * reference.width + x) * 4;
            const r = (y * reference.width + x) * 3;
            const same = canvas.rgba[c] === reference.rgb[r] && canvas.rgba[c + 1] === reference.rgb[r + 1] &&
                canvas.rgba[c + 2] === reference.rgb[r + 2] && canvas.rgba[c + 3] === 255;
            if (same) continue;
            ++count;
            box = box ? { left: Math.min(box.left, x), top: Math.min(box.top, y), right: Math.max(box.right, x + 1),
                bottom: Math.max(box.bottom, y + 1) } : { left: x, top: y, right: x + 1, bottom: y + 1 };
        }
    }
    return { box, count };
}

// RGBA pixels ({ width, height, rgba }) equal a reference's RGB, opaque.
export function expectPixelsEqual(pixels, reference, what) {
    expect({ width: pixels.width, height: pixels.height }, `${what}: size`)
        .toEqual({ width: reference.width, height: reference.height });
    const { box, count } = differences(pixels, reference);
    expect(count, `${what}: pixels that differ from the reader's, within ${JSON.stringify(box)}`).toBe(0);
}

export async function expectCanvasEquals(page, reference, what) {
    expectPixelsEqual(await canvasPixels(page), reference, `${what}: canvas`);
}

// A reference stretched by a whole factor, each pixel a square block.
export function stretchedPixels(reference, scale) {
    const width = reference.width * scale;
    const height = reference.height * scale;
    const rgb = Buffer.alloc(width * height * 3);
    for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
            const from = (Math.floor(y / scale) * reference.width + Math.floor(x / scale)) * 3;
            reference.rgb.copy(rgb, (y * width + x) * 3, from, from + 3);
        }
    }
    return { width, height, rgb };
}

// The canvas shows the shipped picture of that name.
export async function expectPicture(page, name, what = name) {
    await expectCanvasEquals(page, readerPixels(pictureFile(name)), what);
}

// The stamp's mask, from the data the program is built with: the pixels the
// Windows program draws under Wine, '#' for ink.
export function stampMask() {
    const source = readFileSync(path.join(root, 'src/pictures/stamp_mask.inc'), 'utf8');
    const rows = [...source.slice(source.indexOf('rows[]')).matchAll(/"([#.]+)"/g)].map((m) => m[1]);
    return { width: rows[0].length, height: rows.length, rows };
}

// The picture as the reader decodes it, with the stamp "コラ！" at the top
// left: the mask's ink black on an opaque white box, every other pixel unchanged.
export function stampedPixels(reference) {
    const mask = stampMask();
    const rgb = Buffer.from(reference.rgb);
    for (let y = 0; y < Math.min(mask.height, reference.height); ++y)
        for (let x = 0; x < Math.min(mask.width, reference.width); ++x)
            rgb.fill(mask.rows[y][x] === '#' ? 0 : 255, (y * reference.width + x) * 3, (y * reference.width + x) * 3 + 3);
    return { width: reference.width, height: reference.height, rgb };
}

export async function expectStamped(page, reference, what) {
    await expectCanvasEquals(page, stampedPixels(reference), `${what} with the stamp`);
}

// Holds the page's first request of one picture until released.
export async function holdPicture(page, name) {
    let release;
    const released = new Promise((resolve) => { release = resolve; });
    let requested;
    const held = new Promise((resolve) => { requested = resolve; });
    let first = true;
    await page.route(`**/cg/${name}.bmp`, async (route) => {
        if (first) {
            first = false;
            requested();
            await released;
        }
        await route.continue();
    });
    return { held, release };
}

// Saves a screenshot of the page with the test's output.
export async function snap(page, testInfo, name) {
    const file = testInfo.outputPath(`${name}.png`);
    await page.screenshot({ path: file });
    await testInfo.attach(name, { path: file, contentType: 'image/png' });
}

// A server of the page from build/web with a picture folder of the test's
// own, read from disk at every request, by the project's own server. Without
// a service worker, everything is sent cacheable for an hour, so that only
// the page's own no-store keeps a picture fresh; with one, as the project's
// server sends it. It keeps the paths requested, in order, and the answers
// given to pictures (status, and whether the request was a revalidation).
// `answer` may answer a request itself: (request, response, pathname) => true.
// `under` serves it all below a folder of that path instead of at the top;
// `host` is another loopback address to listen on.
export async function folderServer(pictures,
    { answer, cacheControl = 'public, max-age=3600', under = '/', host = '127.0.0.1' } = {}) {
    const requests = [];
    const answers = [];
    const server = createWebServer({
        root: webDir,
        mounts: { [`${under}cg/`]: pictures, [under]: webDir },
        cacheControl,
        onRequest: (request, response, pathname) => {
            requests.push(pathname);
            const picture = pathname.match(/\/cg\/(\w+)\.bmp$/);
            if (picture) {
                const revalidation = request.headers['if-none-match'] !== undefined;
                response.on('finish', () => answers.push({ name: picture[1], status: response.statusCode, revalidation }));
            }
            return answer ? answer(request, response, pathname) : false;
        },
    });
    const base = new URL(encodeURI(under), await listen(server, { host })).href;
    return {
        base,
        requests,
        answers,
        pictureRequests: () => requests.filter((p) => p.startsWith('/cg/')).map((p) => p.slice(4, -4)),
        close: () => new Promise((resolve) => {
            server.closeAllConnections();
            server.close(resolve);
        }),
    };
}

// The page's picture store, which its worker makes.
export const pictureStore = 'panyura-pictures';

// Waits until the page's worker controls it, has kept the page's files, and
// its picture store holds every picture.
export async function expectStoreFilled(page) {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await expect.poll(() => page.evaluate(async (pictures) => {
        if (!navigator.serviceWorker.controller) return 'the page has no worker yet';
        const names = (await caches.keys()).filter((n) => n.startsWith('panyura-') && n !== pictures);
        if (names.length !== 1) return `stores of the page's files: ${names.join(', ')}`;
        if (!await caches.has(pictures)) return 'no picture store';
        const keys = await (await caches.open(pictures)).keys();
        return keys.filter((r) => /\/cg\/\w+\.bmp$/.test(r.url)).length;
    }, pictureStore), { message: 'the store holds the 21 pictures', timeout: 20_000 }).toBe(21);
}

// Seed 80 as the rules play it, answering kindly, then doing nothing, then
// kindly: three rounds, a scold message in the first, the farewell at the end.
export const seededGame = {
    seed: 80,
    rounds: [
        { reaction: 'naku3', message: 'ムニョロのほっぺに涙がボロボロこぼれた', answer: 'yasa_b', picture: 'warau' },
        { reaction: 'naku', message: null, answer: 'yameru_b', picture: '1' },
        { reaction: 'komaru', message: null, answer: 'yasa_b', picture: 'warau2', farewell: true },
    ],
};
