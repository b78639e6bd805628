// The browser version in headless chromium, served by the project's own
// server, each figure against a reference measured in the same run, rounds
// interleaved, medians taken:
//   - the arrival, from the click to しかる visible, against a bare loop in the
//     same page that waits 10 ms and draws a frame loaded beforehand, 14 times:
//     on the loopback, and on a second visit over Chromium's Slow 3G, where the
//     pictures come from the page's store (and the ratio of the two arrivals);
//   - one frame's read, decode and draw in the arrival, against fetch +
//     createImageBitmap + drawImage of the same file;
//   - from navigation to the first frame that shows the start picture,
//     against a bare page that paints one canvas from an inline script,
//     served the same way: on a first visit, and on a second visit with the
//     network off, where the bare page comes from a minimal worker of its own;
//   - the page's memory after a whole game: its JavaScript heap and the
//     module's memory;
//   - the page, its scripts and its module, gzip-compressed.
//
// In Firefox ESR and WebKitGTK, through the engine tests' drivers: the
// arrival, one frame, and the start-up on a first visit and on a second
// visit with no network, each against its reference in the same engine.
//
//   node bench/web/run.mjs [BUILD_WEB_DIR] [ROUNDS] [ENGINE...]   (default: chromium firefox webkit)
import { chromium } from '@playwright/test';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launchOptions } from '../../tests/web/browser.mjs';
import { createWebServer, listen } from '../../tools/web-server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const web = path.resolve(process.argv[2] ?? path.join(root, 'build/web'));
const rounds = Number(process.argv[3] ?? 30);
const engineNames = process.argv.length > 4 ? process.argv.slice(4) : ['chromium', 'firefox', 'webkit'];

const median = (xs) => {
    const s = [...xs].sort((a, b) => a - b);
    const m = s.length >> 1;
    return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};

// One server for both pages: the bare page from this folder, build/web mounted as /web/.
// `instrumented`: both pages run the instrument first, from an inline script
// (kept with the page by its worker, so it runs offline too), for engines
// whose driver runs no script at each new document.
async function serve({ instrumented = false } = {}) {
    const pages = { '/web/index.html': path.join(web, 'index.html'), '/bare.html': path.join(here, 'bare.html') };
    const server = createWebServer({
        root: here,
        mounts: { '/web/': web },
        onRequest: (request, response, pathname) => {
            if (!instrumented) return false;
            if (!pages[pathname]) return false;
            const page = readFileSync(pages[pathname], 'utf8')
                .replace('<head>', `<head>\n<script>(${instrument})();</script>`);
            response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-cache' });
            response.end(page);
            return true;
        },
    });
    const base = await listen(server);
    return {
        base,
        stop: () => {
            server.closeAllConnections();
            server.close();
        },
    };
}

// In every page: the time of each fetch of a picture or read from the store,
// of each timer, and of each drawing into the picture canvas; and the paint
// that follows a drawing.
function instrument() {
    const log = [];
    window.__bench = log;
    const fetch = window.fetch;
    window.fetch = function (input, init) {
        log.push({ kind: 'fetch', url: String(input?.url ?? input), at: performance.now() });
        return fetch.call(this, input, init);
    };
    if (window.CacheStorage) {
        const match = CacheStorage.prototype.match;
        CacheStorage.prototype.match = function (request, options) {
            log.push({ kind: 'fetch', url: String(request?.url ?? request), at: performance.now() });
            return match.call(this, request, options);
        };
    }
    const setTimeout = window.setTimeout;
    window.setTimeout = function (callback, ms, ...args) {
        const start = performance.now();
        return setTimeout.call(this, (...a) => {
            log.push({ kind: 'timer', ms, start, at: performance.now() });
            return typeof callback === 'function' ? callback(...a) : undefined;
        }, ms, ...args);
    };
    // The first frame that shows the start picture: the page's markup carries
    // it; the bare page draws it into its canvas. Animation frame callbacks
    // run at the start of a frame, before it is laid out and painted.
    const look = () => requestAnimationFrame(() => {
        if (document.getElementById('start-picture') || log.some((e) => e.kind === 'draw')) window.__shown = performance.now();
        else look();
    });
    look();
    // The module's memory, as the page instantiates it.
    for (const name of ['instantiate', 'instantiateStreaming']) {
        const original = WebAssembly[name];
        if (!original) continue;
        WebAssembly[name] = async function (...args) {
            const result = await original.apply(this, args);
            const exports = (result.instance ?? result).exports;
            window.__wasmMemory = Object.values(exports).find((x) => x instanceof WebAssembly.Memory);
            return result;
        };
    }
    for (const name of ['putImageData', 'drawImage', 'fill']) {
        const draw = CanvasRenderingContext2D.prototype[name];
        CanvasRenderingContext2D.prototype[name] = function (...args) {
            const result = draw.apply(this, args);
            if (this.canvas.id === 'picture') {
                log.push({ kind: 'draw', at: performance.now() });
            }
            return result;
        };
    }
}

// What the measurements need of a page, in every engine: a function run in
// the page (its argument as JSON), a click at a point of the viewport, a
// navigation. Chromium's pages are Playwright's; the other engines' come from
// the engine tests' drivers.
function playwrightPage(page) {
    return {
        goto: (url) => page.goto(url),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        click: (x, y) => page.mouse.click(x, y),
    };
}

async function waitFor(page, condition, timeout = 30_000) {
    const end = Date.now() + timeout;
    while (!await page.evaluate(condition)) {
        if (Date.now() > end) throw new Error(`timed out waiting for ${condition}`);
        await new Promise((resolve) => setTimeout(resolve, 10));
    }
}

const ready = () => document.querySelector('main#window[data-busy="false"]') !== null;

// The arrival: click to the moment the frame showing しかる begins.
async function arrival(page) {
    await page.evaluate(() => {
        window.__arrival = {};
        const button = document.getElementById('sikaru_b');
        new MutationObserver(() => {
            if (!button.hidden && !window.__arrival.visible) {
                window.__arrival.visible = performance.now();
                requestAnimationFrame(() => { window.__arrival.painted = performance.now(); });
            }
        }).observe(button, { attributes: true, attributeFilter: ['hidden'] });
        addEventListener('pointerdown', (e) => { window.__arrival.clicked ??= e.timeStamp; }, { capture: true, once: true });
    });
    const box = await page.evaluate(() => {
        const r = document.getElementById('start_b').getBoundingClientRect();
        return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    });
    await page.click(box.x, box.y);
    await waitFor(page, () => window.__arrival.painted !== undefined);
    const a = await page.evaluate(() => window.__arrival);
    return a.painted - a.clicked;
}

// The bare loop in the same page, started by a click the same way.
async function bareLoop(page) {
    await page.evaluate(async () => {
        const canvas = document.createElement('canvas');
        canvas.width = 150;
        canvas.height = 150;
        canvas.style.cssText = 'position: fixed; right: 0; bottom: 0; width: 300px; height: 300px; image-rendering: pixelated';
        const shown = document.createElement('button');
        shown.hidden = true;
        shown.textContent = 'しかる';
        const go = document.createElement('button');
        go.textContent = 'go';
        go.style.cssText = 'position: fixed; right: 0; top: 0; width: 80px; height: 40px';
        document.body.append(canvas, shown, go);
        const frame = await createImageBitmap(await (await fetch('cg/14.bmp', { cache: 'no-store' })).blob());
        const context = canvas.getContext('2d');
        window.__bare = {};
        go.addEventListener('pointerdown', (e) => { window.__bare.clicked = e.timeStamp; });
        go.addEventListener('click', async () => {
            for (let n = 0; n < 14; ++n) {
                await new Promise((resolve) => setTimeout(resolve, 10));
                context.drawImage(frame, 0, 0);
            }
            shown.hidden = false;
            requestAnimationFrame(() => { window.__bare.painted = performance.now(); });
        });
        window.__bareGo = go;
    });
    const box = await page.evaluate(() => {
        const r = window.__bareGo.getBoundingClientRect();
        return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    });
    await page.click(box.x, box.y);
    await waitFor(page, () => window.__bare.painted !== undefined);
    return page.evaluate(() => window.__bare.painted - window.__bare.clicked);
}

// The frames of the last arrival but the first, each from the drawing of the
// frame before it: its read and decoding, up to the pause that follows, and
// its drawing after that pause. A read from the page's memory calls nothing
// that could be timed on its own.
async function frameLoads(page) {
    const log = await page.evaluate(() => window.__bench);
    const times = [];
    let drawn = null;
    let pause = null;
    for (const e of log) {
        if (e.kind === 'timer' && e.ms === 10 && drawn) {
            pause = { read: e.start - drawn.at, end: e.at };
            drawn = null;
        } else if (e.kind === 'draw') {
            if (pause) times.push(pause.read + e.at - pause.end);
            pause = null;
            drawn = e;
        }
    }
    return times;
}

// The reference: the same files fetched, decoded by the browser, drawn.
async function referenceLoads(page) {
    return page.evaluate(async () => {
        const canvas = document.createElement('canvas');
        canvas.width = 150;
        canvas.height = 150;
        const context = canvas.getContext('2d');
        const times = [];
        for (let n = 1; n <= 14; ++n) {
            const start = performance.now();
            const response = await fetch(`cg/${n}.bmp`, { cache: 'no-store' });
            const blob = await response.blob();
            const fetched = performance.now();
            const bitmap = await createImageBitmap(blob);
            context.drawImage(bitmap, 0, 0);
            times.push({ all: performance.now() - start, fetch: fetched - start });
            bitmap.close();
        }
        return times;
    });
}

// Rounds of the arrival and the bare loop, interleaved, in one page; and the
// frames of each arrival, against the browser's own fetch and decode.
async function arrivalRounds(page, game) {
    const arrivals = [];
    const bares = [];
    const frames = [];
    const references = [];
    for (let i = 0; i < rounds; ++i) {
        await page.goto(game);
        await waitFor(page, ready);
        const order = i % 2 ? ['bare', 'game'] : ['game', 'bare'];
        for (const which of order) {
            if (which === 'game') {
                await page.evaluate(() => { window.__bench.length = 0; });
                arrivals.push(await arrival(page));
                await waitFor(page, ready);
                frames.push(...await frameLoads(page));
            } else {
                bares.push(await bareLoop(page));
            }
        }
        references.push(...await referenceLoads(page));
    }
    return { arrivals, bares, frames, references };
}

// The parts of a start-up, read in the page once its first frame showed the start picture.
function startUpParts() {
    const parts = { painted: window.__shown };
    parts.drawn = window.__bench.find((e) => e.kind === 'draw').at;
    for (const r of performance.getEntriesByType('resource')) parts[r.name.split('/').pop()] = r.responseEnd;
    parts['index.html'] = performance.getEntriesByType('navigation')[0].responseEnd;
    return parts;
}

const shown = () => window.__shown !== undefined && window.__bench.some((e) => e.kind === 'draw');

// Navigation to the first frame that shows the start picture. In a fresh
// context each time (nothing cached), or in a new page of a context given.
async function startUp(browser, url, given = null) {
    const context = given ?? await browser.newContext();
    try {
        const page = await context.newPage();
        await page.addInitScript(instrument);
        await page.goto(url);
        await page.waitForFunction(shown);
        return await page.evaluate(startUpParts);
    } finally {
        if (given) await Promise.all(context.pages().map((p) => p.close()));
        else await context.close();
    }
}

// Chromium's own Slow 3G: 2 s latency, 400 kbit/s each way.
const slow3g = { offline: false, latency: 2000, downloadThroughput: 50_000, uploadThroughput: 50_000 };

// The page's worker runs and its store holds every picture.
async function storeFilled() {
    if (!navigator.serviceWorker.controller) return false;
    if (!await caches.has('panyura-pictures')) return false;
    const keys = await (await caches.open('panyura-pictures')).keys();
    return keys.filter((r) => /\/cg\/\w+\.bmp$/.test(r.url)).length === 21;
}

// A context whose page has been visited once: its worker runs and its store
// holds every picture.
async function visitedContext(browser, url) {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const page = await context.newPage();
    await page.goto(url);
    // Polled: waitForFunction would take an async predicate's promise for a true value.
    await waitFor(page, storeFilled);
    await page.close();
    return context;
}

// A context whose bare page has been opened once, so that its own worker
// controls it and keeps it.
async function bareVisitedContext(browser, url) {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { polling: 50, timeout: 30_000 });
    await page.close();
    return context;
}

// Start-up with no network: the page's second visit against the bare page's,
// each from its own worker, in rounds of alternating order.
async function offlineStartUps(browser, game, bare) {
    const visited = await visitedContext(browser, game);
    const bareVisited = await bareVisitedContext(browser, bare);
    await visited.setOffline(true);
    await bareVisited.setOffline(true);
    const page = [];
    const reference = [];
    for (let i = 0; i < rounds; ++i) {
        const order = i % 2 ? ['bare', 'game'] : ['game', 'bare'];
        for (const which of order) {
            if (which === 'game') page.push(await startUp(browser, game, visited));
            else reference.push(await startUp(browser, bare, bareVisited));
        }
    }
    await visited.close();
    await bareVisited.close();
    return { page, reference };
}

// The page's memory after a whole game to its end (seed 5: kindness, then
// the farewell), on a second visit: the JavaScript heap after a collection,
// the array buffers outside it, and the module's memory.
async function memoryAfterGame(browser, game) {
    const context = await visitedContext(browser, game);
    try {
        const page = await context.newPage();
        await page.addInitScript(instrument);
        await page.goto(game.replace(/seed=\d+/, 'seed=5'));
        await page.waitForSelector('main#window[data-busy="false"]');
        for (const id of ['start_b', 'sikaru_b', 'yasa_b', 're_b']) {
            await page.locator(`#${id}`).click();
            if (id !== 're_b') await page.waitForSelector('main#window[data-busy="false"]');
        }
        await page.locator('dialog#message form > button').click();
        await page.waitForSelector('#ended');
        const cdp = await context.newCDPSession(page);
        await cdp.send('HeapProfiler.collectGarbage');
        const { usedSize, backingStorageSize } = await cdp.send('Runtime.getHeapUsage');
        const module = await page.evaluate(() => window.__wasmMemory?.buffer.byteLength ?? 0);
        return { heap: usedSize, buffers: backingStorageSize, module };
    } finally {
        await context.close();
    }
}

function sizes() {
    const files = readdirSync(web).filter((f) => statSync(path.join(web, f)).isFile() && /\.(html|js|mjs|css|wasm)$/.test(f));
    return files.map((f) => {
        const bytes = readFileSync(path.join(web, f));
        return { file: f, bytes: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
    });
}

const row = (cells) => `| ${cells.join(' | ')} |`;

// The parts of start-ups of the page and the bare page, medians from navigation.
function startUpLine(page, bare) {
    const parts = (list) => Object.keys(list[0]).filter((k) => k !== 'painted')
        .map((k) => [k, median(list.map((x) => x[k] ?? NaN))]).sort((x, y) => x[1] - y[1])
        .map(([k, v]) => `${k} ${v.toFixed(2)}`).join(', ');
    return `page: ${parts(page)}, frame ${median(page.map((x) => x.painted)).toFixed(2)} ms; `
        + `bare page: ${parts(bare)}, frame ${median(bare.map((x) => x.painted)).toFixed(2)} ms`;
}
const ms = (x) => x.toFixed(2);

// Chromium: every figure, with its network emulation through CDP.
async function chromiumFigures() {
    const server = await serve();
    const browser = await chromium.launch(launchOptions);
    try {
        const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
        const page = await context.newPage();
        await page.addInitScript(instrument);
        const game = `${server.base}web/index.html?seed=1`;
        const { arrivals, bares, frames, references } = await arrivalRounds(playwrightPage(page), game);
        await context.close();

        // A second visit over Slow 3G: the arrival and the bare loop in the same page.
        const visited = await visitedContext(browser, game);
        const slow = await visited.newPage();
        await slow.addInitScript(instrument);
        const cdp = await visited.newCDPSession(slow);
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', slow3g);
        const slowArrivals = [];
        const slowBares = [];
        for (let i = 0; i < rounds; ++i) {
            await slow.goto(game);
            await slow.waitForSelector('main#window[data-busy="false"]');
            const order = i % 2 ? ['bare', 'game'] : ['game', 'bare'];
            for (const which of order) {
                if (which === 'game') {
                    slowArrivals.push(await arrival(playwrightPage(slow)));
                    await slow.waitForSelector('main#window[data-busy="false"]');
                } else {
                    slowBares.push(await bareLoop(playwrightPage(slow)));
                }
            }
        }
        await slow.close();

        // Once, for scale: the same link with no store, where every showing is a fetch.
        const bare = await browser.newContext({ viewport: { width: 800, height: 600 }, serviceWorkers: 'block' });
        const unstored = await bare.newPage();
        const bareCdp = await bare.newCDPSession(unstored);
        await bareCdp.send('Network.enable');
        await unstored.goto(game);
        await unstored.waitForSelector('main#window[data-busy="false"]');
        await bareCdp.send('Network.emulateNetworkConditions', slow3g);
        const unstoredArrival = await arrival(playwrightPage(unstored));
        await bare.close();

        // A second visit with no network, against the bare page opened the same way.
        await visited.close();
        const offline = await offlineStartUps(browser, game, `${server.base}bare.html?worker`);
        const memory = await memoryAfterGame(browser, game);

        const starts = [];
        const bareStarts = [];
        for (let i = 0; i < rounds; ++i) {
            const order = i % 2 ? ['bare', 'game'] : ['game', 'bare'];
            for (const which of order) {
                if (which === 'game') starts.push(await startUp(browser, `${server.base}web/index.html?seed=1`));
                else bareStarts.push(await startUp(browser, `${server.base}bare.html`));
            }
        }

        const a = median(arrivals);
        const b = median(bares);
        const f = median(frames);
        const r = median(references.map((x) => x.all));
        const rf = median(references.map((x) => x.fetch));
        const s = median(starts.map((x) => x.painted));
        const t = median(bareStarts.map((x) => x.painted));
        console.log(`Headless chromium ${await browser.version()}; medians of ${rounds} interleaved rounds`);
        console.log();
        console.log(row(['', 'page', 'reference', 'ratio', 'target']));
        console.log(row(['---', '---:', '---:', '---:', '---:']));
        console.log(row(['arrival: click to しかる painted; ref.: bare loop of 14 × (10 ms, draw)', `${ms(a)} ms`,
            `${ms(b)} ms`, (a / b).toFixed(3), '≤ 1.05']));
        console.log(row([`one frame: read, decode, draw (${frames.length} frames); ref.: fetch + createImageBitmap + drawImage`,
            `${ms(f)} ms`, `${ms(r)} ms`, (f / r).toFixed(3), '≤ 0.5']));
        const sa = median(slowArrivals);
        const sb = median(slowBares);
        console.log(row(['arrival, second visit on Slow 3G; ref.: bare loop in the same page', `${ms(sa)} ms`,
            `${ms(sb)} ms`, (sa / sb).toFixed(3), '≤ 1.05']));
        console.log(row(['arrival, second visit on Slow 3G; ref.: the arrival on the loopback', `${ms(sa)} ms`,
            `${ms(a)} ms`, (sa / a).toFixed(3), '≤ 1.5']));
        console.log(row(['arrival on Slow 3G with no store (a fetch at every showing, 1 round); ref.: the same with the store',
            `${ms(unstoredArrival)} ms`, `${ms(sa)} ms`, (unstoredArrival / sa).toFixed(1), '']));
        console.log(row(['navigation to the first frame showing the start picture; ref.: bare page with one canvas', `${ms(s)} ms`,
            `${ms(t)} ms`, (s / t).toFixed(3), '≤ 1.1']));
        const os = median(offline.page.map((x) => x.painted));
        const ob = median(offline.reference.map((x) => x.painted));
        console.log(row(['the same, second visit with no network; ref.: bare page from a minimal worker of its own, offline',
            `${ms(os)} ms`, `${ms(ob)} ms`, (os / ob).toFixed(3), '≤ 1.1']));
        const list = sizes();
        const total = list.reduce((n, x) => n + x.gzip, 0);
        console.log(row([`page, scripts and module, gzip -9 (${list.map((x) => `${x.file} ${(x.gzip / 1024).toFixed(1)}`)
            .join(', ')})`, `${(total / 1024).toFixed(1)} KB`, '100 KB', (total / 102400).toFixed(3), '≤ 1.0']));
        console.log();
        const parts = Object.keys(starts[0]).filter((k) => k !== 'painted')
            .map((k) => [k, median(starts.map((x) => x[k] ?? NaN))]).sort((x, y) => x[1] - y[1]);
        console.log(`Start-up of the page, medians from navigation: ${parts.map(([k, v]) => `${k} done ${ms(v)} ms`)
            .join(', ')}, painted ${ms(s)} ms; bare page: index.html done ${ms(median(bareStarts.map((x) => x['index.html'])))} ms, `
            + `drawn ${ms(median(bareStarts.map((x) => x.drawn)))} ms, painted ${ms(t)} ms`);
        const offlineParts = Object.keys(offline.page[0]).filter((k) => k !== 'painted')
            .map((k) => [k, median(offline.page.map((x) => x[k] ?? NaN))]).sort((x, y) => x[1] - y[1]);
        console.log(`Start-up with no network, medians from navigation: ${offlineParts.map(([k, v]) => `${k} done ${ms(v)} ms`)
            .join(', ')}, painted ${ms(os)} ms; bare page: bare.html done ${ms(median(offline.reference.map((x) => x['index.html'])))} ms, `
            + `drawn ${ms(median(offline.reference.map((x) => x.drawn)))} ms, painted ${ms(ob)} ms`);
        const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;
        console.log(`Memory after a whole game: JavaScript heap ${kb(memory.heap)}, the page's array buffers `
            + `${kb(memory.buffers)}, the module's memory ${kb(memory.module)}`);
        console.log(`One frame, 90th percentile: page ${ms(percentile(frames, 0.9))} ms, reference ${ms(percentile(references.map((x) => x.all), 0.9))} ms; `
            + `the reference's fetch alone (to the whole body): median ${ms(rf)} ms, 14 of them ${ms(14 * rf)} ms`);
    } finally {
        await browser.close();
        server.stop();
    }
}

// A new profile's first visit of a page, to the first frame that shows the start picture.
async function freshStartUp(engine, url) {
    const page = await engine.open({ viewport: { width: 800, height: 600 } });
    try {
        await page.goto(url);
        await waitFor(page, shown);
        return await page.evaluate(startUpParts);
    } finally {
        await page.close();
    }
}

// Another engine, through the engine tests' driver: the arrival and one frame
// against the bare loop and the reference in the same engine, and the first
// visit's start-up against the bare page. Each start-up opens a new profile,
// a new browser in some engines, so they take fewer rounds.
async function engineFigures(name) {
    const server = await serve({ instrumented: true });
    const engine = await (await import(`../../tests/web/engines/${name}.mjs`)).start();
    try {
        const page = await engine.open({ viewport: { width: 800, height: 600 } });
        const version = page.version ?? engine.version;
        const game = `${server.base}web/index.html?seed=1`;
        const { arrivals, bares, frames, references } = await arrivalRounds(page, game);
        await page.close();
        const startRounds = Math.max(5, Math.ceil(rounds / 3));
        const starts = [];
        const bareStarts = [];
        for (let i = 0; i < startRounds; ++i) {
            const order = i % 2 ? ['bare', 'game'] : ['game', 'bare'];
            for (const which of order) {
                if (which === 'game') starts.push(await freshStartUp(engine, game));
                else bareStarts.push(await freshStartUp(engine, `${server.base}bare.html`));
            }
        }
        // A second visit with no network, each page from its own worker: a
        // profile visits the page until its store is filled, another the bare
        // page until its worker controls it, and their server stops.
        const own = await serve({ instrumented: true });
        const offlineGame = `${own.base}web/index.html?seed=1`;
        const offlineBare = `${own.base}bare.html?worker`;
        const visited = await engine.open({ viewport: { width: 800, height: 600 } });
        await visited.goto(offlineGame);
        await waitFor(visited, storeFilled);
        const bareVisited = await engine.open({ viewport: { width: 800, height: 600 } });
        await bareVisited.goto(offlineBare);
        await waitFor(bareVisited, () => navigator.serviceWorker.controller !== null);
        own.stop();
        const offlineStarts = [];
        const offlineBareStarts = [];
        for (let i = 0; i < startRounds; ++i) {
            const order = i % 2 ? ['bare', 'game'] : ['game', 'bare'];
            for (const which of order) {
                const [page, url, list] = which === 'game' ? [visited, offlineGame, offlineStarts]
                    : [bareVisited, offlineBare, offlineBareStarts];
                await page.goto(url);
                await waitFor(page, shown);
                list.push(await page.evaluate(startUpParts));
            }
        }
        await visited.close();
        await bareVisited.close();
        const a = median(arrivals);
        const b = median(bares);
        // Means: a clock that counts whole milliseconds (WebKit's) gives a
        // frame of a few of them a median of whole numbers too.
        const mean = (xs) => xs.reduce((sum, x) => sum + x, 0) / xs.length;
        const f = mean(frames);
        const r = mean(references.map((x) => x.all));
        const st = median(starts.map((x) => x.painted));
        const bt = median(bareStarts.map((x) => x.painted));
        console.log(`${name} ${String(version).replace(/^firefox\//, '')}; medians of ${rounds} interleaved rounds, start-up of ${startRounds}`);
        console.log();
        console.log(row(['', 'page', 'reference', 'ratio', 'target']));
        console.log(row(['---', '---:', '---:', '---:', '---:']));
        console.log(row(['arrival: click to しかる painted; ref.: bare loop of 14 × (10 ms, draw)', `${ms(a)} ms`,
            `${ms(b)} ms`, (a / b).toFixed(3), '≤ 1.05']));
        console.log(row([`one frame, mean: fetch, decode, draw (${frames.length} frames); ref.: fetch + createImageBitmap + drawImage`,
            `${ms(f)} ms`, `${ms(r)} ms`, (f / r).toFixed(3), '≤ 0.5']));
        console.log(row(['navigation to the first frame showing the start picture; ref.: bare page with one canvas',
            `${ms(st)} ms`, `${ms(bt)} ms`, (st / bt).toFixed(3), '≤ 1.1']));
        const os = median(offlineStarts.map((x) => x.painted));
        const ob = median(offlineBareStarts.map((x) => x.painted));
        console.log(row(['the same, second visit with no network; ref.: bare page from a minimal worker of its own, offline',
            `${ms(os)} ms`, `${ms(ob)} ms`, (os / ob).toFixed(3), '≤ 1.1']));
        console.log();
        for (const [what, page, bare] of [['Start-up, first visit', starts, bareStarts],
            ['Start-up, second visit with no network', offlineStarts, offlineBareStarts]])
            console.log(`${what}: ${startUpLine(page, bare)}`);
    } finally {
        await engine.stop();
        server.stop();
    }
}

// Each engine's figures apart, Chromium's first.
async function main() {
    for (const [i, name] of engineNames.entries()) {
        if (i) console.log();
        if (name === 'chromium') await chromiumFigures();
        else await engineFigures(name);
    }
}

function percentile(xs, p) {
    const s = [...xs].sort((x, y) => x - y);
    return s[Math.min(s.length - 1, Math.floor(p * s.length))];
}

await main();
