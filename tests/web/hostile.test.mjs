// Large, hostile and failing pictures: each gives the picture or one of the
// reader's texts, and the module lives on (the box is dismissed, and the next
// click is handled). The page reads no more of a file than its headers can use.
import { test, expect } from '@playwright/test';
import { createServer } from 'node:http';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import {
    click, dismissBox, expectBox, expectPicture, expectState, idle, openGame, pictureFile, snap, webDir,
} from './panyura.mjs';

const notABitmap = 'ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です.';

// A bitmap's headers and colour table, with `pixels` bytes of pixel data after them.
function bitmap({ width, height, bits, colours = bits <= 8 ? 1 << bits : 0, pixels = 0 }) {
    const offset = 14 + 40 + 4 * colours;
    const b = Buffer.alloc(offset + pixels);
    b.write('BM', 0, 'latin1');
    b.writeUInt32LE(b.length, 2);
    b.writeUInt32LE(offset, 10);
    b.writeUInt32LE(40, 14);
    b.writeInt32LE(width, 18);
    b.writeInt32LE(height, 22);
    b.writeUInt16LE(1, 26);
    b.writeUInt16LE(bits, 28);
    for (let i = 0; i < colours; ++i) b.fill(i % 2 ? 255 : 0, 54 + 4 * i, 54 + 4 * i + 3);
    return b;
}

// Memory that cannot grow once the page has started, as on a phone that has none to give.
function noMoreMemory() {
    WebAssembly.Memory.prototype.grow = function () { throw new RangeError('out of memory'); };
}

const cases = [
    { what: 'a 62-byte bitmap claiming 32768 × 32768 at 1 bit', file: bitmap({ width: 32768, height: 32768, bits: 1 }),
        bytes: 62 },
    { what: 'headers of 23171 × 23171 at 1 bit, 2 GiB once four bytes a pixel',
        file: bitmap({ width: 23171, height: 23171, bits: 1 }) },
    { what: 'a 118-byte bitmap claiming 32768 × 16384 at 4 bits', file: bitmap({ width: 32768, height: 16384, bits: 4 }),
        bytes: 118 },
    { what: 'a 1,078-byte header claiming 16384 × 16384 at 8 bits',
        file: bitmap({ width: 16384, height: 16384, bits: 8 }), bytes: 1078 },
    { what: 'a picture one row larger than the page draws, 4096 × 4097 at 1 bit',
        file: bitmap({ width: 4096, height: 4097, bits: 1 }) },
    { what: 'a picture wider than a canvas may be, 32768 × 1 at 24 bits', file: bitmap({ width: 32768, height: 1, bits: 24 }) },
    { what: 'headers asking for more than the reader\'s bound, 8192 × 8193 at 32 bits',
        file: bitmap({ width: 8192, height: 8193, bits: 32 }) },
    { what: 'memory running out while the file is read', setup: noMoreMemory,
        file: bitmap({ width: 2000, height: 2000, bits: 24, pixels: 2000 * 2000 * 3 }) },
    { what: 'the largest picture the page draws, 4096 × 4096 at 1 bit',
        file: bitmap({ width: 4096, height: 4096, bits: 1, pixels: 4096 * 4096 / 8 }), shows: { width: 4096, height: 4096 } },
];

for (const c of cases) {
    test(`${c.what}: ${c.shows ? 'shows' : 'the invalid-bitmap text'}, and the module lives on`, async ({ page }, testInfo) => {
        if (c.bytes) expect(c.file.length).toBe(c.bytes);
        const errors = [];
        page.on('pageerror', (error) => errors.push(error.message));
        page.on('crash', () => errors.push('the page crashed'));
        // A picture that shows is the arrival's last frame, which stays on show.
        const served = c.shows ? '14' : '1';
        await page.route(`**/cg/${served}.bmp`, (route) => route.fulfill({ body: c.file, contentType: 'image/bmp' }));
        await openGame(page, { seed: 1 });
        if (c.setup) await page.evaluate(c.setup);
        await click(page, 'start_b');
        if (c.shows) {
            await idle(page);
            await expectState(page, 'Arrived');
            expect(await page.evaluate(() => {
                const canvas = document.getElementById('picture');
                return { width: canvas.width, height: canvas.height };
            })).toEqual(c.shows);
        } else {
            await expectBox(page, 'error', notABitmap);
            await snap(page, testInfo, 'error-box');
            await dismissBox(page, 'error');
            await idle(page);
            await expectState(page, 'Empty');
            // The next input is handled: the close box still ends the program.
            await page.locator('#close').click();
            await expect(page.locator('#ended')).toBeVisible();
        }
        expect(errors).toEqual([]);
    });
}

// Serves the page, and every picture as the shipped 1.bmp followed by zeros
// up to `total` bytes, counting what it has written and the pictures it has
// sent whole.
async function paddingServer(total) {
    let written = 0;
    let whole = 0;
    const server = createServer((request, response) => {
        const pathname = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        if (!pathname.startsWith('/cg/')) {
            // No worker: what is measured is the page's own reading of a showing.
            if (pathname.endsWith('/worker.js')) {
                response.writeHead(404);
                response.end();
                return;
            }
            try {
                const body = readFileSync(path.join(webDir, pathname.slice(1) || 'index.html'));
                const type = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                    '.css': 'text/css' }[path.extname(pathname)] ?? 'application/octet-stream';
                response.writeHead(200, { 'Content-Type': type });
                response.end(body);
            } catch {
                response.writeHead(404);
                response.end();
            }
            return;
        }
        const picture = readFileSync(pictureFile('1'));
        response.writeHead(200, { 'Content-Type': 'image/bmp', 'Content-Length': String(total) });
        // The padding goes out a piece a millisecond (about 60 MiB/s), so that
        // what is counted is how soon the page stops reading, not how fast the
        // loopback is or how long the browser's cancel takes on a busy machine.
        const zeros = Buffer.alloc(1 << 16);
        let sent = 0;
        const send = () => {
            if (response.destroyed) return;
            if (sent >= total) {
                ++whole;
                response.end();
                return;
            }
            const part = sent === 0 ? picture : zeros.subarray(0, Math.min(zeros.length, total - sent));
            sent += part.length;
            written += part.length;
            if (response.write(part)) setTimeout(send, 1);
            else response.once('drain', () => setTimeout(send, 1));
        };
        send();
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        base: `http://127.0.0.1:${server.address().port}/`,
        written: () => written,
        whole: () => whole,
        close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
    };
}

test('a valid picture followed by 2 GiB of padding shows at once, its padding never downloaded', async ({ page }) => {
    const total = 2 ** 31;
    const server = await paddingServer(total);
    try {
        await openGame(page, { seed: 1, base: server.base });
        await click(page, 'start_b');
        await idle(page);
        await expectState(page, 'Arrived');
        await expectPicture(page, '1', 'the picture before its padding');
        // Fourteen showings of 2 GiB each, every one stopped soon after its
        // picture's own bytes (the rest is what the connection had buffered).
        expect(server.whole(), 'pictures sent whole').toBe(0);
        expect(server.written()).toBeLessThan(256 * 2 ** 20);
    } finally {
        await server.close();
    }
});

test('the open error shows the address with its path decoded', async ({ page, baseURL }) => {
    const folder = 'ぱにゅら の部屋';
    const prefix = `${baseURL}${encodeURIComponent(folder)}/`;
    await page.route(`${prefix}**`, (route) => {
        const rest = decodeURIComponent(new URL(route.request().url()).pathname).split(`/${folder}/`)[1] || 'index.html';
        if (rest.startsWith('cg/')) return route.fulfill({ status: 404, body: 'not found' });
        return route.fulfill({ path: path.join(webDir, rest) });
    });
    await openGame(page, { seed: 1, base: prefix });
    await click(page, 'start_b');
    await expectBox(page, 'error', `ﾌｧｲﾙ ${baseURL}${folder}/cg/1.bmp は開けません.`);
});
