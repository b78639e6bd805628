// Serves the browser version's folder as a good host does: brotli or gzip for
// the page, the scripts, the module and the pictures; an ETag and a
// Last-Modified on every file, and 304 when the browser already has it; each
// file with its own Content-Type (application/wasm for the module, so that it
// compiles while it arrives). Files are read at every request, so a file
// changed on disk is served changed at once. Only the page's files are served
// (those its release zip holds), and only from inside their folder: a
// symbolic link that leads out of it is not followed.
//
//   node tools/web-server.mjs [FOLDER] [--port N] [--host ADDRESS] [--open]
//
// FOLDER defaults to build/web; port 0 (the default) takes a free one. The
// address to open is printed. Used by `scripts/run web`, the browser tests and
// the browser benchmark; the tests also use createWebServer directly, to serve
// a picture folder of their own.
import { createHash } from 'node:crypto';
import { spawn } from 'node:child_process';
import { readFile, realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

export const contentTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.wasm': 'application/wasm',
    '.bmp': 'image/bmp',
    '.ico': 'image/x-icon',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.txt': 'text/plain; charset=utf-8',
    '.zip': 'application/zip',
};

// PNG and zip are compressed already; everything else shrinks a lot
// (the pictures are 8-bit bitmaps with large flat areas).
const compressible = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.wasm', '.bmp', '.ico', '.svg',
    '.txt']);

// The encodings the request accepts, best first: brotli, then gzip.
function encodingFor(request, extension) {
    if (!compressible.has(extension)) return null;
    const accepted = new Map();
    for (const part of String(request.headers['accept-encoding'] ?? '').split(',')) {
        const [name, ...parameters] = part.trim().toLowerCase().split(';');
        const q = parameters.map((p) => p.trim()).find((p) => p.startsWith('q='));
        if (name) accepted.set(name, q ? Number(q.slice(2)) : 1);
    }
    for (const name of ['br', 'gzip']) if ((accepted.get(name) ?? 0) > 0) return name;
    return null;
}

// The file's bytes, its tag and its compressed forms, kept while the file
// keeps its size and time.
const files = new Map();

async function load(file, info) {
    const key = `${info.size}:${info.mtimeMs}`;
    const known = files.get(file);
    if (known && known.key === key) return known;
    const bytes = await readFile(file);
    const tag = createHash('sha256').update(bytes).digest('hex').slice(0, 24);
    const entry = { key, bytes, tag, encoded: {} };
    files.set(file, entry);
    return entry;
}

function encoded(entry, encoding) {
    entry.encoded[encoding] ??= encoding === 'br'
        ? brotliCompressSync(entry.bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } })
        : gzipSync(entry.bytes, { level: 9 });
    return entry.encoded[encoding];
}

// Whether the browser's copy, named by If-None-Match or If-Modified-Since,
// is the file as it is now. A tag names the file's bytes, whichever encoding
// carried them.
function unchanged(request, tag, modified) {
    const match = request.headers['if-none-match'];
    if (match !== undefined) {
        return match.trim() === '*' || match.split(',').some((t) => t.trim().replace(/^W\//, '')
            .replace(/^"|"$/g, '').replace(/-(br|gzip)$/, '') === tag);
    }
    const since = Date.parse(request.headers['if-modified-since'] ?? '');
    return !Number.isNaN(since) && Math.floor(modified / 1000) * 1000 <= since;
}

// The files of the page, as its release zip holds them: the page's own files
// directly in its folder, and the pictures in cg/. Build files (CMakeCache.txt,
// build.ninja), dotfiles and anything in another folder are not served.
const pageFile = /^[A-Za-z0-9][\w-]*(?:\.[\w-]+)*\.(?:html|css|js|wasm|webmanifest|ico|png)$/;
const picture = /^cg\/[A-Za-z0-9][\w-]*\.bmp$/;

function isServed(relative) {
    return pageFile.test(relative) || picture.test(relative);
}

// Where a path leads: the folder it is served from (the root, or a mounted
// folder), the file below that folder, and its path as the page sees it,
// relative to the page's folder. A mount whose prefix ends in cg/ is a
// picture folder. Null when the path names no file of the page.
function fileFor(pathname, root, mounts) {
    // Empty parts (//) name nothing, here as in the folders.
    const tidy = pathname.replace(/\/{2,}/g, '/');
    let folder = root;
    let rest = tidy;
    let within = '';
    for (const [prefix, mounted] of Object.entries(mounts)) {
        if (tidy.startsWith(prefix)) {
            folder = mounted;
            rest = tidy.slice(prefix.length);
            if (prefix.endsWith('/cg/')) within = 'cg';
            break;
        }
    }
    const parts = rest.split('/').filter((p) => p !== '');
    if (parts.some((p) => p === '..' || p === '.' || p.includes('\\') || p.includes('\0'))) return null;
    const relative = [within, ...parts].filter((p) => p !== '').join('/');
    return { folder, file: path.join(folder, ...parts), relative };
}

// The real path of a file, when it lies inside the real path of its folder;
// null when a symbolic link leads out of it, or the file is not there.
async function realInside(file, folder) {
    const [real, top] = await Promise.all([realpath(file).catch(() => null), realpath(folder).catch(() => null)]);
    if (!real || !top) return null;
    return real === top || real.startsWith(top.endsWith(path.sep) ? top : top + path.sep) ? real : null;
}

const notFound = (response) => response.writeHead(404, {
    'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-cache' }).end('not found\n');

// A server of `root`, not yet listening.
//   mounts        { '/cg/': folder }: paths under a prefix come from another folder,
//                 pictures when the prefix ends in cg/
//   cacheControl  the Cache-Control of every answer (default: always revalidate)
//   onRequest     (request, response, pathname) => true when it has answered itself
export function createWebServer({ root, mounts = {}, cacheControl = 'no-cache', onRequest } = {}) {
    return createServer(async (request, response) => {
        try {
            // The path as sent: a request for //host/x names the path //host/x on this host.
            if (!request.url.startsWith('/')) {
                response.writeHead(400, { 'Content-Type': 'text/plain' }).end('bad address\n');
                return;
            }
            const address = new URL(`http://host${request.url}`);
            let pathname;
            try {
                pathname = decodeURIComponent(address.pathname);
            } catch {
                response.writeHead(400, { 'Content-Type': 'text/plain' }).end('bad address\n');
                return;
            }
            if (onRequest && await onRequest(request, response, pathname)) return;
            if (request.method !== 'GET' && request.method !== 'HEAD') {
                response.writeHead(405, { 'Allow': 'GET, HEAD', 'Content-Type': 'text/plain' }).end('GET or HEAD\n');
                return;
            }
            const target = fileFor(pathname, root, mounts);
            if (!target) return notFound(response);
            let { relative } = target;
            let file = await realInside(target.file, target.folder);
            let info = file && await stat(file).catch(() => null);
            if (info?.isDirectory()) {
                // Only the page's folder and cg/ are folders to the browser.
                if (relative !== '' && relative !== 'cg') return notFound(response);
                if (!pathname.endsWith('/')) {
                    // Rebuilt from its parts, so that it always names a path on this host.
                    const parts = pathname.split('/').filter((p) => p !== '').map(encodeURIComponent);
                    response.writeHead(301, { 'Location': `/${parts.map((p) => `${p}/`).join('')}${address.search}` })
                        .end();
                    return;
                }
                relative = relative === '' ? 'index.html' : `${relative}/index.html`;
                file = await realInside(path.join(target.file, 'index.html'), target.folder);
                info = file && await stat(file).catch(() => null);
            }
            if (!isServed(relative) || !info?.isFile()) return notFound(response);
            const entry = await load(file, info);
            const extension = path.extname(relative).toLowerCase();
            const encoding = encodingFor(request, extension);
            const headers = {
                'Content-Type': contentTypes[extension] ?? 'application/octet-stream',
                'Cache-Control': cacheControl,
                'ETag': `"${entry.tag}${encoding ? `-${encoding}` : ''}"`,
                'Last-Modified': new Date(info.mtimeMs).toUTCString(),
                'X-Content-Type-Options': 'nosniff',
            };
            if (compressible.has(extension)) headers['Vary'] = 'Accept-Encoding';
            if (unchanged(request, entry.tag, info.mtimeMs)) {
                response.writeHead(304, headers).end();
                return;
            }
            const body = encoding ? encoded(entry, encoding) : entry.bytes;
            if (encoding) headers['Content-Encoding'] = encoding;
            headers['Content-Length'] = body.length;
            response.writeHead(200, headers);
            response.end(request.method === 'HEAD' ? undefined : body);
        } catch (error) {
            if (!response.headersSent) response.writeHead(500, { 'Content-Type': 'text/plain' });
            response.end(`server error: ${error.message}\n`);
        }
    });
}

// Starts a server and resolves to its base address once it listens.
export async function listen(server, { port = 0, host = '127.0.0.1' } = {}) {
    await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, host, resolve);
    });
    const address = server.address();
    const shown = address.family === 'IPv6' ? `[${address.address}]` : address.address;
    return `http://${shown}:${address.port}/`;
}

async function main(args) {
    const here = path.dirname(fileURLToPath(import.meta.url));
    let folder = path.join(here, '..', 'build', 'web');
    let port = 0;
    let host = '127.0.0.1';
    let open = false;
    for (let i = 0; i < args.length; ++i) {
        if (args[i] === '--port') port = Number(args[++i]);
        else if (args[i] === '--host') host = args[++i];
        else if (args[i] === '--open') open = true;
        else if (args[i].startsWith('-')) throw new Error(`unknown option ${args[i]}`);
        else folder = args[i];
    }
    if (!Number.isInteger(port) || port < 0 || port > 65535) throw new Error('--port takes a number from 0 to 65535');
    const base = await listen(createWebServer({ root: path.resolve(folder) }), { port, host });
    console.log(`the web version is at ${base} (Ctrl+C ends the server)`);
    if (open && (process.env.DISPLAY || process.env.WAYLAND_DISPLAY)) {
        // A browser of the desktop's choice, if there is one; the address is printed either way.
        spawn('xdg-open', [base], { stdio: 'ignore', detached: true }).on('error', () => {}).unref();
    }
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    main(process.argv.slice(2)).catch((error) => {
        console.error(`web-server: ${error.message}`);
        process.exit(2);
    });
}
