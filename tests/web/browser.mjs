// How the web tests and the browser benchmark start Debian's chromium: the
// binary from $CHROMIUM, else chromium on PATH, else /usr/bin/chromium; never
// a browser of Playwright's own. And where they serve the page.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createServer } from 'node:net';

function chromiumPath() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    try {
        const found = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
        if (found && existsSync(found)) return found;
    } catch {
        // not on PATH
    }
    return '/usr/bin/chromium';
}

// Without these, chromium keeps trying to reach its own services, which a
// machine without a network refuses, slowly. Playwright adds --no-sandbox.
export const chromiumArgs = [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
];

export const launchOptions = {
    executablePath: chromiumPath(),
    headless: true,
    args: chromiumArgs,
};

// A port on 127.0.0.1 that is free now.
export async function freePort() {
    return new Promise((resolve, reject) => {
        const server = createServer();
        server.once('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}
