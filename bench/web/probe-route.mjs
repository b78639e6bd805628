import { createWebServer, listen } from '../../tools/web-server.mjs';
const server = createWebServer({ root: '/tmp/t', mounts: { '/E/': process.argv[3] } });
const base = await listen(server);
const engine = await (await import(`../../tests/web/engines/${process.argv[2]}.mjs`)).start();
const page = await engine.open({ viewport: { width: 800, height: 600 } });
await page.goto(`${base}E/index.html?seed=1`);
for (let i = 0; i < 100; ++i) { if (await page.evaluate(() => !!navigator.serviceWorker.controller)) break; await new Promise((r) => setTimeout(r, 200)); }
await page.goto(`${base}E/index.html?seed=1`);
await new Promise((r) => setTimeout(r, 3000));
console.log(await page.evaluate(async () => [!!navigator.serviceWorker.controller, getComputedStyle(document.body).margin, await (await caches.match('/ok'))?.text(), await (await caches.match('/err'))?.text()]));
await page.close(); await engine.stop(); server.close(); server.closeAllConnections(); process.exit(0);
