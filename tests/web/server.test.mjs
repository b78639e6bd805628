// The project's own server (tools/web-server.mjs), asked as a browser and a
// revalidating store ask it: compression by what the request accepts, the
// module's type, tags and dates that give 304, and nothing outside its folder.
import { test, expect } from '@playwright/test';
import { mkdirSync, utimesSync, writeFileSync } from 'node:fs';
import { request as httpRequest } from 'node:http';
import path from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { createWebServer, listen } from '../../tools/web-server.mjs';

// node's own client, with the path sent as written: fetch would decompress,
// hide the encoding, and tidy the path.
function get(base, pathname, headers = {}) {
    const { hostname, port } = new URL(base);
    return new Promise((resolve, reject) => {
        const request = httpRequest({ hostname, port, path: pathname, headers }, (response) => {
            const chunks = [];
            response.on('data', (c) => chunks.push(c));
            response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
                body: Buffer.concat(chunks) }));
        });
        request.on('error', reject);
        request.end();
    });
}

function decoded({ headers, body }) {
    if (headers['content-encoding'] === 'br') return brotliDecompressSync(body);
    if (headers['content-encoding'] === 'gzip') return gunzipSync(body);
    return body;
}

// One folder and one server for the file, which a test changes: in one worker, in order.
test.describe.configure({ mode: 'default' });

let base;
let server;
let folder;
const page = '<!doctype html><p>ぱにゅら</p>\n'.repeat(40);
const module = Buffer.concat([Buffer.from('\0asm\x01\0\0\0', 'latin1'), Buffer.alloc(4000)]);
const picture = Buffer.concat([Buffer.from('BM', 'latin1'), Buffer.alloc(20000, 7)]);

test.beforeAll(async ({}, testInfo) => {
    folder = testInfo.outputPath('site');
    mkdirSync(path.join(folder, 'cg'), { recursive: true });
    writeFileSync(path.join(folder, 'index.html'), page);
    writeFileSync(path.join(folder, 'panyura.wasm'), module);
    writeFileSync(path.join(folder, 'cg', '1.bmp'), picture);
    writeFileSync(path.join(folder, 'icon.png'), Buffer.from('\x89PNG not really', 'latin1'));
    writeFileSync(testInfo.outputPath('beside.txt'), 'outside the served folder\n');
    server = createWebServer({ root: folder });
    base = await listen(server);
});

test.afterAll(async () => {
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
});

const encodings = [
    { accept: 'gzip, deflate, br', file: '/cg/1.bmp', encoding: 'br', bytes: picture, type: 'image/bmp' },
    { accept: 'gzip', file: '/panyura.wasm', encoding: 'gzip', bytes: module, type: 'application/wasm' },
    { accept: 'br;q=0, gzip;q=0.5', file: '/', encoding: 'gzip', bytes: Buffer.from(page), type: 'text/html; charset=utf-8' },
    { accept: '', file: '/index.html', encoding: undefined, bytes: Buffer.from(page), type: 'text/html; charset=utf-8' },
    { accept: 'br', file: '/icon.png', encoding: undefined, bytes: Buffer.from('\x89PNG not really', 'latin1'), type: 'image/png' },
];
for (const { accept, file, encoding, bytes, type } of encodings) {
    test(`${file} asked with Accept-Encoding "${accept}" comes ${encoding ?? 'as it is'}`, async () => {
        const answer = await get(base, file, accept ? { 'Accept-Encoding': accept } : {});
        expect(answer.status).toBe(200);
        expect(answer.headers['content-type']).toBe(type);
        expect(answer.headers['content-encoding']).toBe(encoding);
        expect(decoded(answer).equals(bytes)).toBe(true);
        if (encoding) expect(answer.body.length).toBeLessThan(bytes.length / 2);
        expect(answer.headers['etag']).toMatch(/^"[^"]+"$/);
        expect(Date.parse(answer.headers['last-modified'])).not.toBeNaN();
    });
}

test('a tag of either encoding, or the date, gives 304; a changed file gives 200 again', async () => {
    const first = await get(base, '/cg/1.bmp', { 'Accept-Encoding': 'br' });
    const tag = first.headers['etag'];
    const other = await get(base, '/cg/1.bmp', { 'Accept-Encoding': 'gzip', 'If-None-Match': tag });
    expect(other.status, 'the br tag, asked for gzip').toBe(304);
    expect(other.body.length).toBe(0);
    expect((await get(base, '/cg/1.bmp', { 'If-None-Match': `"x", W/${tag}` })).status, 'in a list, weak').toBe(304);
    expect((await get(base, '/cg/1.bmp', { 'If-Modified-Since': first.headers['last-modified'] })).status).toBe(304);
    expect((await get(base, '/cg/1.bmp', { 'If-None-Match': '"not-this"',
        'If-Modified-Since': first.headers['last-modified'] })).status, 'the tag decides over the date').toBe(200);

    writeFileSync(path.join(folder, 'cg', '1.bmp'), Buffer.concat([picture, Buffer.from('changed')]));
    const later = new Date(Date.now() + 5000);
    utimesSync(path.join(folder, 'cg', '1.bmp'), later, later);
    const changed = await get(base, '/cg/1.bmp', { 'If-None-Match': tag,
        'If-Modified-Since': first.headers['last-modified'] });
    expect(changed.status).toBe(200);
    expect(changed.headers['etag']).not.toBe(tag);
    expect(decoded(changed).subarray(-7).toString()).toBe('changed');
    writeFileSync(path.join(folder, 'cg', '1.bmp'), picture);
});

const refusals = [
    { what: 'a missing file', file: '/cg/99.bmp', status: 404 },
    { what: 'a path out of the folder', file: '/cg/..%2f..%2fbeside.txt', status: 404 },
    { what: 'a bad escape', file: '/%e0%a4%a', status: 400 },
    { what: 'a folder without its slash', file: '/cg', status: 301 },
];
for (const { what, file, status } of refusals) {
    test(`${what} is answered ${status}`, async () => {
        const answer = await get(base, file);
        expect(answer.status).toBe(status);
        if (status === 301) expect(answer.headers['location']).toBe('/cg/');
    });
}
