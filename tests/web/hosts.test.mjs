// Hosts that answer badly: a picture that never comes, a script or module
// that is missing or is not what it should be, and the page opened as a
// file. The window says what happened instead of waiting or leaving a button
// that does nothing.
import { test, expect } from '@playwright/test';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import {
    click, dismissBox, expectBox, expectPicture, expectState, folderServer, idle, mainWindow, openGame, shippedPictures,
    snap, webDir,
} from './panyura.mjs';

const openFailure = (url) => `ﾌｧｲﾙ ${url} は開けません.`;
const notLoaded = 'ゲームを読み込めませんでした。ページを読み込み直してください。';

async function withServer(answer, body) {
    const server = await folderServer(shippedPictures, { answer });
    try {
        await body(server);
    } finally {
        await server.close();
    }
}

// Two ways for the third frame to hang: no answer at all, or the start of
// one and then nothing more, on a connection that stays open.
const hangs = [
    { what: 'never answers', answer: () => true },
    {
        what: 'stops after its first bytes',
        answer: (request, response) => {
            response.writeHead(200, { 'Content-Type': 'image/bmp', 'Content-Length': '23078' });
            response.write(readFileSync(path.join(shippedPictures, '3.bmp')).subarray(0, 1000));
            return true;
        },
    },
];
for (const { what, answer } of hangs) {
    test(`a picture that ${what} gives the open error within 30 s`, async ({ page }) => {
        test.setTimeout(90_000);
        await withServer((request, response, pathname) => pathname === '/cg/3.bmp' && answer(request, response),
            async (server) => {
                await openGame(page, { seed: 1, base: server.base });
                await click(page, 'start_b');
                await expect(page.locator('dialog#error')).toHaveJSProperty('open', true, { timeout: 35_000 });
                await expectBox(page, 'error', openFailure(`${server.base}cg/3.bmp`));
                await dismissBox(page, 'error');
                await idle(page);
                await expectState(page, 'Empty');
                await expectPicture(page, '2', 'the last frame shown stays');
            });
    });
}

test('the close box clicked while a picture never answers closes the window within 30 s', async ({ page }) => {
    test.setTimeout(90_000);
    await withServer((request, response, pathname) => pathname === '/cg/3.bmp', async (server) => {
        await openGame(page, { seed: 1, base: server.base });
        await click(page, 'start_b');
        await expect.poll(() => server.requests.includes('/cg/3.bmp')).toBe(true);
        await page.locator('#close').click();
        await expect(mainWindow(page)).toHaveCount(0, { timeout: 35_000 });
        await expect(page.locator('#ended')).toBeVisible();
        expect(await page.locator('dialog[open]').count(), 'no error box on the way').toBe(0);
    });
});

// The script or the module, missing or not what it should be.
const file = (name) => readFileSync(path.join(webDir, name));
const brokenLoads = [
    { what: 'a missing script', path: '/panyura.js', status: 404 },
    { what: 'a missing module', path: '/panyura.wasm', status: 404 },
    { what: 'an HTML page in place of the script', path: '/panyura.js', html: true },
    { what: 'an HTML page in place of the module', path: '/panyura.wasm', html: true },
    { what: 'the script gzip-compressed with no Content-Encoding', path: '/panyura.js', gzip: 'text/javascript' },
    { what: 'the module gzip-compressed with no Content-Encoding', path: '/panyura.wasm', gzip: 'application/wasm' },
];
for (const { what, path: target, status, html, gzip } of brokenLoads) {
    test(`${what} makes the window say that the game could not be loaded`, async ({ page }, testInfo) => {
        const answer = (request, response, pathname) => {
            if (pathname !== target) return false;
            if (status) response.writeHead(status, { 'Content-Type': 'text/plain' }).end('not found\n');
            else if (html) response.writeHead(200, { 'Content-Type': 'text/html' }).end('<!doctype html><p>Welcome</p>\n');
            else response.writeHead(200, { 'Content-Type': gzip }).end(gzipSync(file(target.slice(1))));
            return true;
        };
        await withServer(answer, async (server) => {
            await page.goto(`${server.base}index.html?seed=1`);
            const note = page.locator('#load-note');
            await expect(note).toBeVisible();
            await expect(note).toHaveText(notLoaded);
            await expect(page.locator('#start_b'), 'no button that does nothing').toBeHidden();
            await snap(page, testInfo, 'not-loaded');
        });
    });
}

test('opened as a file, the window says the page must come from a web server', async ({ page }, testInfo) => {
    await page.goto(`file://${path.join(webDir, 'index.html')}`);
    const note = page.locator('#file-note');
    await expect(note).toBeVisible();
    await expect(note).toContainText('Web サーバーから開いてください');
    await expect(note).toContainText('README');
    await expect(page.locator('#start_b')).toBeHidden();
    await expect(page.locator('#load-note')).toBeHidden();
    await snap(page, testInfo, 'file');
});
