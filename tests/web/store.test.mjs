// The page as an installed web app: its manifest, icons and worker; the
// picture store that answers every showing at once and asks the server again
// behind it; a whole game with the network gone; a new build on the next
// visit; and the arrival on a slow phone link.
import { chromium, test, expect } from '@playwright/test';
import { copyFileSync, readFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import {
    canvasPixels, caption, click, dismissBox, expectBox, expectPicture, expectState, expectStoreFilled, folderServer, frames, idle,
    mainWindow, openGame, pictureFile, pictureFolder, pictureStore, readerPixels, snap, title, webDir,
} from './panyura.mjs';
import { launchOptions } from './browser.mjs';

test.use({ serviceWorkers: 'allow' });

const openFailure = (url) => `ﾌｧｲﾙ ${url} は開けません.`;

// A server of the shipped page with a picture folder of the test's own, sent
// as the project's server sends it.
async function withServer(testInfo, options, body) {
    const folder = pictureFolder(testInfo);
    const server = await folderServer(folder, { cacheControl: 'no-cache', ...options });
    try {
        await body(server, folder);
    } finally {
        await server.close();
    }
}

// Seed 1 doing nothing: once more starts over, back in state Waiting.
async function oneRound(page) {
    for (const id of ['sikaru_b', 'yameru_b', 're_b']) {
        await click(page, id);
        await idle(page);
    }
    await expectState(page, 'Waiting');
}

async function arrive(page) {
    await click(page, 'start_b');
    await idle(page);
}

// Another visit of the page in the same browser, as a user opens it again.
async function visit(page, base) {
    await page.goto(`${base}index.html?seed=1`);
    await idle(page);
    await expectState(page, 'Waiting');
}

function pngSize(bytes) {
    expect(bytes.subarray(0, 8).toString('latin1'), 'a PNG signature').toBe('\x89PNG\r\n\x1a\n');
    return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

// Chromium installs nothing from a private window, which every new context of
// Playwright's is: this test has a browser profile of its own.
test('installable: the manifest, its icons and the worker, as Chromium checks them', async ({ viewport }, testInfo) => {
    const context = await chromium.launchPersistentContext(testInfo.outputPath('profile'), { ...launchOptions, viewport });
    const page = context.pages()[0] ?? await context.newPage();
    try {
        await installable(page, testInfo);
    } finally {
        await context.close();
    }
});

async function installable(page, testInfo) {
    await withServer(testInfo, {}, async (server) => {
        await openGame(page, { base: server.base });
        await expectStoreFilled(page);
        const cdp = await page.context().newCDPSession(page);
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        expect(installabilityErrors).toEqual([]);
        const { url, errors, data } = await cdp.send('Page.getAppManifest');
        expect(url).toBe(`${server.base}manifest.webmanifest`);
        expect(errors).toEqual([]);

        const manifest = JSON.parse(data);
        expect(manifest).toMatchObject({ name: caption, short_name: title, lang: 'ja', start_url: './', scope: './',
            display: 'standalone' });
        // The window's own colours: its caption as the theme, its face behind the page.
        const colours = await page.evaluate(() => {
            const hex = (css) => '#' + css.match(/\d+/g).slice(0, 3).map((n) => Number(n).toString(16).padStart(2, '0'))
                .join('');
            return { theme: hex(getComputedStyle(document.querySelector('#window > .caption')).backgroundColor),
                background: hex(getComputedStyle(document.getElementById('window')).backgroundColor),
                meta: document.querySelector('meta[name="theme-color"]').content };
        });
        expect(manifest.theme_color).toBe(colours.theme);
        expect(colours.meta).toBe(colours.theme);
        expect(manifest.background_color).toBe(colours.background);
        await expect(page.locator('meta[name="description"]')).toHaveAttribute('content', /^[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]+/);

        // Each icon is served, is the PNG it says it is, and one is maskable.
        for (const icon of manifest.icons) {
            const response = await page.request.get(new URL(icon.src, url).href);
            expect(response.status(), icon.src).toBe(200);
            expect(response.headers()['content-type'], icon.src).toBe(icon.type);
            expect(pngSize(await response.body()), icon.src).toBe(icon.sizes);
        }
        expect(manifest.icons.map((i) => i.sizes)).toEqual(expect.arrayContaining(['192x192', '512x512']));
        expect(manifest.icons.some((i) => i.purpose === 'maskable')).toBe(true);
    });
}

// The worker only where the page is served over https: or from the machine
// itself by name: 127.0.0.2 is the loopback too, but plain http there.
test('served over plain http elsewhere, the page plays without a worker', async ({ page }, testInfo) => {
    await withServer(testInfo, { host: '127.0.0.2' }, async (server) => {
        await openGame(page, { seed: 1, base: server.base });
        await arrive(page);
        await expectPicture(page, '14');
        expect(await page.evaluate(async () => (await navigator.serviceWorker.getRegistrations()).length)).toBe(0);
        expect(server.requests).not.toContain('/worker.js');
        expect(server.pictureRequests()).toEqual(frames);
    });
});

// At the top of a host, and below a folder whose name needs escaping.
for (const under of ['/', '/あそび場/ぱにゅら 1.0/']) {
    test(`a whole game with no network after one visit, and a reload with none, under ${under}`, async ({ page, context }, testInfo) => {
        await withServer(testInfo, { under }, async (server) => {
            await openGame(page, { seed: 5, base: server.base });
            await expectStoreFilled(page);
            await offlineGame(page, context, server, testInfo);
        });
    });
}

// The page from the server preloads the module and its script, for a first
// visit over a slow link; the page the worker answers asks for them when its
// first script does, as they come from the store at once.
test('the page from the worker has no preloads, the page from the server has them', async ({ page, context }, testInfo) => {
    await withServer(testInfo, {}, async (server) => {
        const preloads = page.locator('link[rel="preload"]');
        await openGame(page, { seed: 1, base: server.base });
        await expect(preloads, 'from the server').toHaveCount(2);
        await expectStoreFilled(page);
        await visit(page, server.base);
        await expect(preloads, 'from the worker').toHaveCount(0);
        await server.close();
        await context.setOffline(true);
        await page.reload();
        await idle(page);
        await expect(preloads, 'from the worker, offline').toHaveCount(0);
        await arrive(page);
        await expectPicture(page, '14', 'frame 14 offline');
    });
});

// With the server gone and no network: a whole game of seed 5, then a
// reload and an arrival.
async function offlineGame(page, context, server, testInfo) {
    await server.close();
    await context.setOffline(true);

    // Seed 5: kindness, then once more is the farewell.
    await arrive(page);
    await expectState(page, 'Arrived');
    await expectPicture(page, '14');
    for (const [id, state] of [['sikaru_b', 'Scolded'], ['yasa_b', 'Answered']]) {
        await click(page, id);
        await idle(page);
        await expectState(page, state);
    }
    const shown = await canvasPixels(page);
    expect(['warau', 'warau2'].filter((name) => readerPixels(pictureFile(name)).rgb.every((v, i) =>
        shown.rgba[(i / 3 | 0) * 4 + i % 3] === v)), 'a kindness picture').toHaveLength(1);
    await click(page, 're_b');
    await expectBox(page, 'message', 'またアソボ♪');
    await dismissBox(page, 'message');
    await expect(mainWindow(page)).toHaveCount(0);

    await page.reload();
    await idle(page);
    await expectState(page, 'Waiting');
    await arrive(page);
    await expectState(page, 'Arrived');
    await expectPicture(page, '14', 'frame 14 after a reload with no network');
    await snap(page, testInfo, 'offline-reload');
}

test('a picture changed on the server shows by its second showing after the change, unchanged ones cost no bytes', async ({ page }, testInfo) => {
    await withServer(testInfo, {}, async (server, folder) => {
        await openGame(page, { seed: 1, base: server.base });
        await expectStoreFilled(page);
        copyFileSync(pictureFile('warau'), path.join(folder, '14.bmp'));
        server.answers.length = 0;

        await arrive(page);
        await expectState(page, 'Arrived');
        // The first showing after the change may still be the stored file; every
        // frame was asked for again, and only the changed one came again.
        await expect.poll(() => server.answers.filter((a) => a.revalidation).length).toBe(frames.length);
        expect(server.answers.filter((a) => a.status !== 304).map((a) => `${a.name} ${a.status}`)).toEqual(['14 200']);

        await oneRound(page);
        await arrive(page);
        await expectPicture(page, 'warau', 'the changed 14.bmp at its second showing');
        await snap(page, testInfo, 'changed-frame');
    });
});

// How a file can go from the server; each leaves the store.
const gone = [
    { what: 'removed (404)', remove: true },
    { what: 'answered 410 Gone', status: 410 },
    { what: 'answered with a host\'s HTML page', html: true },
];
for (const { what, remove, status, html } of gone) {
    test(`a picture ${what} gives its error text by its second showing`, async ({ page }, testInfo) => {
        let goneNow = false;
        const answer = (request, response, pathname) => {
            if (!goneNow || pathname !== '/cg/14.bmp') return false;
            if (status) response.writeHead(status, { 'Content-Type': 'text/plain' }).end('gone\n');
            else if (html) response.writeHead(200, { 'Content-Type': 'text/html' }).end('<!doctype html><p>Not here');
            else return false;
            return true;
        };
        await withServer(testInfo, { answer }, async (server, folder) => {
            await openGame(page, { seed: 1, base: server.base });
            await expectStoreFilled(page);
            goneNow = true;
            if (remove) rmSync(path.join(folder, '14.bmp'));

            let error = null;
            for (let showing = 1; showing <= 2 && !error; ++showing) {
                await click(page, 'start_b');
                await expect.poll(async () => await page.locator('dialog#error[open]').count() ||
                    (await page.locator('#sikaru_b').isVisible() ? 'arrived' : 0)).toBeTruthy();
                if (await page.locator('dialog#error[open]').count()) {
                    error = showing;
                    await expectBox(page, 'error', openFailure(`${server.base}cg/14.bmp`));
                } else {
                    await idle(page);
                    await expect.poll(() => server.answers.filter((a) => a.name === '14' && a.revalidation).length)
                        .toBe(1);
                    await oneRound(page);
                }
            }
            expect(error, 'the showing that gave the error').not.toBeNull();
            await dismissBox(page, 'error');
            await idle(page);
            await expectState(page, 'Empty');
            await expectPicture(page, '13', 'the last frame shown stays');
        });
    });
}

test('a bad file in the store gives the reader\'s text', async ({ page }, testInfo) => {
    await withServer(testInfo, {}, async (server) => {
        await openGame(page, { seed: 1, base: server.base });
        await expectStoreFilled(page);
        await page.evaluate(async ([address, store]) => {
            await (await caches.open(store)).put(address, new Response('this is not a picture\n',
                { headers: { 'Content-Type': 'image/bmp' } }));
        }, [`${server.base}cg/2.bmp`, pictureStore]);
        await click(page, 'start_b');
        await expectBox(page, 'error', 'ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です.');
        await dismissBox(page, 'error');
        await idle(page);
        await expectState(page, 'Empty');
        await expectPicture(page, '1');
    });
});

test('a stored file that the reader refuses is fetched again without validators, and shows at the next visit', async ({ page }, testInfo) => {
    await withServer(testInfo, {}, async (server) => {
        await openGame(page, { seed: 1, base: server.base });
        await expectStoreFilled(page);
        await page.evaluate(async ([address, store]) => {
            await (await caches.open(store)).put(address, new Response('BM', { headers: { 'Content-Type': 'image/bmp',
                ETag: '"broken"' } }));
        }, [`${server.base}cg/2.bmp`, pictureStore]);
        server.answers.length = 0;
        await click(page, 'start_b');
        await expectBox(page, 'error', 'ｽﾄﾘｰﾑからの読み込みｴﾗｰ.');
        await dismissBox(page, 'error');
        await idle(page);
        await expect.poll(() => server.answers.filter((a) => a.name === '2').map((a) => `${a.status} ${a.revalidation}`))
            .toEqual(['200 false']);
        await visit(page, server.base);
        await arrive(page);
        await expectPicture(page, '14');
    });
});

// The first download of 14.bmp goes wrong after the server has sent its
// headers, with its real ETag and length; nothing of it may be kept.
const brokenDownloads = [
    { what: 'cut after the picture\'s head', sent: 400 },
    { what: 'cut in the middle of its pixels', sent: 12000 },
    { what: 'stalled after the picture\'s head', sent: 400, stall: true },
];
for (const { what, sent, stall } of brokenDownloads) {
    test(`a download ${what} gives the open error and is not kept: the next showing shows the picture`, async ({ page }, testInfo) => {
        test.setTimeout(90_000);
        // Until the page's own download has gone wrong, the worker gets no
        // 14.bmp: its fill after each visit would otherwise race the showing.
        let broken = false;
        const answer = (request, response, pathname) => {
            if (!broken || pathname !== '/cg/14.bmp') return false;
            if (/worker\.js$/.test(request.headers.referer ?? '')) {
                response.writeHead(503, { 'Content-Type': 'text/plain' }).end('busy\n');
                return true;
            }
            broken = false;
            const bytes = readFileSync(pictureFile('14'));
            response.writeHead(200, { 'Content-Type': 'image/bmp', 'Content-Length': String(bytes.length), ETag: '"whole-14"' });
            response.write(bytes.subarray(0, sent), () => { if (!stall) setTimeout(() => request.socket.destroy(), 50); });
            return true;
        };
        await withServer(testInfo, { answer }, async (server) => {
            await openGame(page, { seed: 1, base: server.base });
            await expectStoreFilled(page);
            broken = true;
            await page.evaluate(async ([address, store]) => (await caches.open(store)).delete(address),
                [`${server.base}cg/14.bmp`, pictureStore]);
            await visit(page, server.base);
            await click(page, 'start_b');
            await expect(page.locator('dialog#error')).toHaveJSProperty('open', true, { timeout: 35_000 });
            await expectBox(page, 'error', openFailure(`${server.base}cg/14.bmp`));
            await dismissBox(page, 'error');
            await idle(page);
            // The worker may have fetched the file again since, whole.
            const kept = await page.evaluate(async ([address, store]) => {
                const response = await (await caches.open(store)).match(address);
                return response && { etag: response.headers.get('ETag'), length: (await response.arrayBuffer()).byteLength };
            }, [`${server.base}cg/14.bmp`, pictureStore]);
            if (kept) {
                expect(kept.etag, 'the broken download\'s validator').not.toBe('"whole-14"');
                expect(kept.length, 'what the store holds of 14.bmp').toBe(readFileSync(pictureFile('14')).length);
            }

            await visit(page, server.base);
            await arrive(page);
            await expectPicture(page, '14', 'frame 14 at the next showing');
        });
    });
}

// The store gone (deleted from the browser's tools, an extension or a
// script): the next visit makes it again, and a game plays offline after it.
for (const when of ['between two visits', 'during the arrival']) {
    test(`the picture store deleted ${when} is made again: a whole game offline after the next visit`, async ({ page, context }, testInfo) => {
        await withServer(testInfo, {}, async (server) => {
            await openGame(page, { seed: 1, base: server.base });
            await expectStoreFilled(page);
            const remove = () => page.evaluate((store) => caches.delete(store), pictureStore);
            if (when === 'during the arrival') {
                await click(page, 'start_b');
                await remove();
                await idle(page);
                await expectPicture(page, '14');
            } else {
                await remove();
            }
            await visit(page, server.base);
            await expectStoreFilled(page);
            await page.goto(`${server.base}index.html?seed=5`);
            await idle(page);
            await offlineGame(page, context, server, testInfo);
        });
    });
}

test('a new build is picked up on the next visit, and the old store removed', async ({ page }, testInfo) => {
    const worker = readFileSync(path.join(webDir, 'worker.js'), 'utf8');
    // The build's version, in the minified worker as its store's name.
    const oldVersion = worker.match(/panyura-([0-9a-f]{16})/)[1];
    const page1 = readFileSync(path.join(webDir, 'index.html'), 'utf8');
    let newBuild = false;
    const answer = (request, response, pathname) => {
        if (!newBuild) return false;
        if (pathname === '/worker.js') {
            response.writeHead(200, { 'Content-Type': 'text/javascript', 'Cache-Control': 'no-cache' })
                .end(worker.replace(`panyura-${oldVersion}`, 'panyura-next-build'));
        } else if (pathname === '/' || pathname === '/index.html') {
            response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-cache' })
                .end(page1.replace('<body>', '<body data-build="next">'));
        } else {
            return false;
        }
        return true;
    };
    await withServer(testInfo, { answer }, async (server) => {
        await openGame(page, { seed: 1, base: server.base });
        await expectStoreFilled(page);
        const stores = () => page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('panyura-')).sort());
        expect(await stores()).toEqual([`panyura-${oldVersion}`, pictureStore]);

        newBuild = true;
        await visit(page, server.base);
        await expect.poll(stores, { timeout: 20_000 }).toEqual(['panyura-next-build', pictureStore]);
        await expectStoreFilled(page);

        await visit(page, server.base);
        await expect(page.locator('body')).toHaveAttribute('data-build', 'next');
        await arrive(page);
        await expectPicture(page, '14');
    });
});

// Chromium's own Slow 3G: 2 s latency, 400 kbit/s each way.
const slow3g = { offline: false, latency: 2000, downloadThroughput: 50_000, uploadThroughput: 50_000 };

// From the press on ムニョロを呼ぶよ to しかる shown, in the page's own clock.
async function arrivalTime(page) {
    await page.evaluate(() => {
        window.__arrival = {};
        addEventListener('pointerdown', (e) => { window.__arrival.pressed ??= e.timeStamp; }, { capture: true, once: true });
        const button = document.getElementById('sikaru_b');
        new MutationObserver(() => { if (!button.hidden) window.__arrival.shown ??= performance.now(); })
            .observe(button, { attributes: true, attributeFilter: ['hidden'] });
    });
    await arrive(page);
    await expectState(page, 'Arrived');
    return page.evaluate(() => window.__arrival.shown - window.__arrival.pressed);
}

test('on Slow 3G, a second visit arrives within 1.5 × its time on the loopback', async ({ page, context }, testInfo) => {
    await withServer(testInfo, {}, async (server) => {
        await openGame(page, { seed: 1, base: server.base });
        await expectStoreFilled(page);
        await page.close();

        const fast = await context.newPage();
        const slow = await context.newPage();
        const cdp = await context.newCDPSession(slow);
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', slow3g);
        const times = { fast: [], slow: [] };
        for (let round = 0; round < 3; ++round) {
            for (const [which, p] of [['fast', fast], ['slow', slow]]) {
                await visit(p, server.base);
                times[which].push(await arrivalTime(p));
            }
        }
        const median = (xs) => [...xs].sort((a, b) => a - b)[1];
        testInfo.annotations.push({ type: 'arrival', description: `loopback ${times.fast.map(Math.round)} ms, ` +
            `Slow 3G ${times.slow.map(Math.round)} ms` });
        expect(median(times.slow), `Slow 3G ${times.slow} ms against loopback ${times.fast} ms`)
            .toBeLessThanOrEqual(1.5 * median(times.fast));
    });
});

// From the press on ムニョロを呼ぶよ to しかる shown, against a loop of 14 ×
// (10 ms, draw) in the same page and one fetch of a picture.
async function bareLoopTime(page) {
    return page.evaluate(async () => {
        const canvas = document.createElement('canvas');
        const context = canvas.getContext('2d');
        const start = performance.now();
        for (let n = 0; n < 14; ++n) {
            await new Promise((resolve) => setTimeout(resolve, 10));
            context.fillRect(0, 0, 1, 1);
        }
        return performance.now() - start;
    });
}

test('with a slow host, the checks never hold up a picture missing from the store', async ({ page, context }, testInfo) => {
    test.setTimeout(90_000);
    // Every check is answered after 3 s; a plain request at once.
    const answer = (request, response) => {
        if (request.headers['if-none-match'] === undefined && request.headers['if-modified-since'] === undefined) return false;
        setTimeout(() => response.writeHead(304).end(), 3000);
        return true;
    };
    await withServer(testInfo, { answer }, async (server) => {
        await openGame(page, { seed: 1, base: server.base });
        await expectStoreFilled(page);
        // The checks of a whole arrival on their way in this page, and 14.bmp
        // gone from the store before another page of the same host opens.
        await visit(page, server.base);
        await arrive(page);
        await page.evaluate(async ([address, store]) => (await caches.open(store)).delete(address),
            [`${server.base}cg/14.bmp`, pictureStore]);
        const other = await context.newPage();
        await visit(other, server.base);
        const arrival = await arrivalTime(other);
        const loop = await bareLoopTime(other);
        const get = await other.evaluate(async (address) => {
            const start = performance.now();
            await (await fetch(address, { cache: 'no-store' })).arrayBuffer();
            return performance.now() - start;
        }, `${server.base}cg/14.bmp`);
        testInfo.annotations.push({ type: 'arrival', description: `${Math.round(arrival)} ms; bare loop ${Math.round(loop)} ms, ` +
            `one GET ${Math.round(get)} ms` });
        expect(arrival, `bare loop ${loop} ms, one GET ${get} ms`).toBeLessThanOrEqual(loop + get + 100);
        await expectPicture(other, '14');
    });
});
