// The project's own server (tools/web-server.mjs), asked as a browser and a
// revalidating store ask it: compression by what the request accepts, the
// module's type, tags and dates that give 304, and nothing but the page's
// files: none outside its folder, none of the build's, no redirect elsewhere.
import { test, expect } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readdirSync, symlinkSync, utimesSync, writeFileSync } from 'node:fs';
import { request as httpRequest } from 'node:http';
import path from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { createWebServer, listen } from '../../tools/web-server.mjs';
import { webDir } from './panyura.mjs';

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
    // What a build folder holds beside the page.
    for (const file of ['CMakeCache.txt', 'build.ninja', '.ninja_log', '.hidden.html', 'cg/notes.txt', 'cg/.hidden.bmp',
        'src/web/page.js', 'cg/old/1.bmp']) {
        mkdirSync(path.dirname(path.join(folder, file)), { recursive: true });
        writeFileSync(path.join(folder, file), 'a build file\n');
    }
    // Links: out of the folder, as a file and as a folder, and one inside it.
    const outside = testInfo.outputPath('outside');
    mkdirSync(outside);
    writeFileSync(path.join(outside, 'secret.bmp'), picture);
    symlinkSync(path.join(outside, 'secret.bmp'), path.join(folder, 'cg', 'out.bmp'));
    symlinkSync(outside, path.join(folder, 'cg', 'linkdir'));
    symlinkSync('1.bmp', path.join(folder, 'cg', 'same.bmp'));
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
    { what: 'a folder without its slash', file: '/cg', status: 301, location: '/cg/' },
    { what: 'a folder after an empty part', file: '/.//cg', status: 301, location: '/cg/' },
    { what: 'a folder after a doubled slash', file: '//cg', status: 301, location: '/cg/' },
    { what: 'a path that looks like another host', file: '//elsewhere.example/cg/1.bmp', status: 404 },
    { what: 'a folder of the build', file: '/src', status: 404 },
    { what: 'a file linked from outside the folder', file: '/cg/out.bmp', status: 404 },
    { what: 'a file in a folder linked from outside', file: '/cg/linkdir/secret.bmp', status: 404 },
    { what: 'a link to a picture inside the folder', file: '/cg/same.bmp', status: 200 },
    { what: "the build's cache", file: '/CMakeCache.txt', status: 404 },
    { what: "the build's rules", file: '/build.ninja', status: 404 },
    { what: 'a dotfile', file: '/.ninja_log', status: 404 },
    { what: 'a dotfile of a page type', file: '/.hidden.html', status: 404 },
    { what: 'a text in cg', file: '/cg/notes.txt', status: 404 },
    { what: 'a dotfile in cg', file: '/cg/.hidden.bmp', status: 404 },
    { what: 'a picture in a folder below cg', file: '/cg/old/1.bmp', status: 404 },
    { what: 'a script in another folder', file: '/src/web/page.js', status: 404 },
];
for (const { what, file, status, location } of refusals) {
    test(`${what} is answered ${status}`, async () => {
        const answer = await get(base, file);
        expect(answer.status).toBe(status);
        expect(answer.headers['location']).toBe(location);
    });
}

// The tests' own form: the page's folder below a path of its own, its pictures
// from a folder of their own, which is named through a link.
test('each mount keeps to its folder and to the files of the page', async ({}, testInfo) => {
    const pictures = testInfo.outputPath('pictures');
    mkdirSync(pictures);
    writeFileSync(path.join(pictures, '2.bmp'), picture);
    writeFileSync(path.join(pictures, 'notes.txt'), 'not a picture\n');
    symlinkSync(path.join(testInfo.outputPath('outside'), 'secret.bmp'), path.join(pictures, 'out.bmp'));
    symlinkSync(pictures, testInfo.outputPath('pictures-link'));
    const under = '/あそび場/ぱにゅら 1.0/';
    const mounted = createWebServer({ root: folder,
        mounts: { [`${under}cg/`]: testInfo.outputPath('pictures-link'), [under]: folder } });
    const at = await listen(mounted);
    try {
        const cases = [
            { file: 'index.html', status: 200 },
            { file: 'cg/2.bmp', status: 200 },
            { file: 'cg/1.bmp', status: 404 },
            { file: 'cg/out.bmp', status: 404 },
            { file: 'cg/notes.txt', status: 404 },
            { file: 'CMakeCache.txt', status: 404 },
        ];
        for (const { file, status } of cases) {
            expect((await get(at, encodeURI(`${under}${file}`))).status, file).toBe(status);
        }
        const pictureFolder = await get(at, encodeURI(`/.//${under}cg`));
        expect(pictureFolder.status).toBe(301);
        expect(pictureFolder.headers['location']).toBe(encodeURI(`${under}cg/`));
    } finally {
        mounted.closeAllConnections();
        await new Promise((resolve) => mounted.close(resolve));
    }
});

// The build folder served as it is: exactly the files that its release zip
// holds (what the build installs) are served, and none of the rest.
test('of the build folder, the files of the release zip and nothing else are served', async ({}, testInfo) => {
    const installed = testInfo.outputPath('installed');
    execFileSync('cmake', ['--install', webDir, '--prefix', installed], { stdio: 'ignore' });
    const files = (folderPath) => readdirSync(folderPath, { recursive: true, withFileTypes: true })
        .filter((entry) => entry.isFile())
        .map((entry) => path.relative(folderPath, path.join(entry.parentPath ?? entry.path, entry.name)).split(path.sep).join('/'));
    const released = new Set(files(installed));
    expect(released).toContain('index.html');
    expect(released).toContain('cg/1.bmp');
    const build = createWebServer({ root: webDir });
    const at = await listen(build);
    try {
        const wrong = [];
        for (const file of files(webDir)) {
            const { status } = await get(at, `/${file.split('/').map(encodeURIComponent).join('/')}`);
            if ((status === 200) !== released.has(file)) wrong.push(`${file}: ${status}`);
        }
        expect(wrong).toEqual([]);
    } finally {
        build.closeAllConnections();
        await new Promise((resolve) => build.close(resolve));
    }
});
