// The browser tests of the web version: build/web served on 127.0.0.1 and
// played in Debian's chromium. Run from the top of the tree with
//   npx playwright test -c tests/web
import { defineConfig } from '@playwright/test';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { freePort, launchOptions } from './browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// The server's port, chosen once by the runner; its workers load this file
// again and inherit the choice through the environment.
if (!process.env.PANYURA_WEB_PORT) process.env.PANYURA_WEB_PORT = String(await freePort());
const port = Number(process.env.PANYURA_WEB_PORT);

export default defineConfig({
    testDir: '.',
    testMatch: '**/*.test.mjs',
    outputDir: path.join(root, 'build/web-test-results'),
    timeout: 60_000,
    expect: { timeout: 10_000 },
    fullyParallel: true,
    workers: process.env.PANYURA_WEB_WORKERS ? Number(process.env.PANYURA_WEB_WORKERS) : 2,
    forbidOnly: true,
    reporter: [['list']],
    use: {
        baseURL: `http://127.0.0.1:${port}/`,
        browserName: 'chromium',
        launchOptions,
        locale: 'ja-JP',
        viewport: { width: 800, height: 600 },
        screenshot: 'only-on-failure',
        trace: 'off',
        // The page's service worker would answer pictures from its store,
        // which page.route does not see; the tests of the store allow it.
        serviceWorkers: 'block',
    },
    webServer: {
        command: `node tools/web-server.mjs build/web --port ${port}`,
        cwd: root,
        url: `http://127.0.0.1:${port}/index.html`,
        reuseExistingServer: false,
        timeout: 20_000,
        stdout: 'ignore',
        stderr: 'ignore',
    },
});
