// Plays the engine scenarios in Debian's chromium, firefox-esr and WebKitGTK,
// each engine through its own driver and in its own profile per scenario,
// the engines side by side. Each engine's results are reported apart; what
// must equal Chromium's is compared with Chromium's result of this run.
//
//   node tests/web/engines/run.mjs [ENGINE...]     (default: chromium firefox webkit)
//
// Screenshots of failed scenarios go to build/engine-test-results/ENGINE/.
import { mkdirSync, rmSync } from 'node:fs';
import path from 'node:path';
import { root } from '../panyura.mjs';
import { Game, pageServer, pictureFolder } from './game.mjs';
import { scenarios } from './scenarios.mjs';

const engines = {
    chromium: () => import('./chromium.mjs'),
    firefox: () => import('./firefox.mjs'),
    webkit: () => import('./webkit.mjs'),
};
const chosen = process.argv.length > 2 ? process.argv.slice(2) : Object.keys(engines);
for (const name of chosen) {
    if (!engines[name]) {
        console.error(`engines: no engine ${name} (${Object.keys(engines).join(', ')})`);
        process.exit(2);
    }
}
const output = path.join(root, 'build/engine-test-results');
// Stopped from outside, it still runs its exit handlers: the drivers end their displays there.
for (const signal of ['SIGINT', 'SIGTERM']) process.once(signal, () => process.exit(1));
const scenarioTimeout = Number(process.env.PANYURA_SCENARIO_TIMEOUT ?? 120_000);

const slug = (text) => text.replace(/[^A-Za-z0-9]+/g, '-').replace(/^-|-$/g, '').toLowerCase();

// The first line of an error that says something, with its kind when it is not a plain Error.
function firstLine(error) {
    const line = String(error?.message ?? error).split('\n').map((l) => l.trim()).find((l) => l) ?? '';
    const kind = error?.name && error.name !== 'Error' ? `${error.name}: ` : '';
    return `${kind}${line}`;
}

function withTimeout(promise, ms, what) {
    let timer;
    const timeout = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`${what} took over ${ms / 1000} s`)), ms);
    });
    return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

// One scenario in one engine: the pages, servers and folders it opens are
// closed after it, and a screenshot of its last page kept when it fails.
async function play(engine, name, scenario) {
    const pages = [];
    const cleanups = [];
    const t = {
        base: null,
        async server(pictures, sheet) {
            const server = await pageServer(pictures, sheet);
            cleanups.push(server.stop);
            return server;
        },
        async open({
            viewport = { width: 1024, height: 730 }, touch = false, forcedColors = false, pictures, sheet, seed, server,
        } = {}) {
            let folder;
            if (pictures) {
                const copy = pictureFolder();
                cleanups.push(copy.remove);
                pictures(copy.folder);
                folder = copy.folder;
            }
            const served = server ?? await t.server(folder, sheet);
            t.base = served.base;
            const page = await engine.open({ viewport, touch, forcedColors });
            pages.push(page);
            engine.version ??= page.version;
            const game = new Game(page);
            await game.open(`${served.base}index.html${seed === undefined ? '' : `?seed=${seed}`}`);
            return game;
        },
    };
    const started = Date.now();
    try {
        const result = await withTimeout(scenario.run(t), scenarioTimeout, 'the scenario');
        return { ok: true, result, ms: Date.now() - started };
    } catch (error) {
        const page = pages.at(-1);
        if (page) {
            const dir = path.join(output, name);
            mkdirSync(dir, { recursive: true });
            await withTimeout(page.screenshot(path.join(dir, `${slug(scenario.name)}.png`)), 10_000, 'the screenshot')
                .catch(() => {});
        }
        return { ok: false, error: firstLine(error), ms: Date.now() - started };
    } finally {
        for (const page of pages) await withTimeout(page.close(), 10_000, 'closing the page').catch(() => {});
        for (const cleanup of cleanups.reverse()) await cleanup();
    }
}

const versions = new Map();

async function runEngine(name) {
    const results = new Map();
    rmSync(path.join(output, name), { recursive: true, force: true });
    let engine;
    try {
        engine = await withTimeout((await engines[name]()).start(), 60_000, 'starting the engine');
    } catch (error) {
        for (const s of scenarios) results.set(s.name, { ok: false, error: `the engine did not start: ${error.message}` });
        return results;
    }
    try {
        for (const scenario of scenarios) {
            if (scenario.needs && !engine[scenario.needs]) {
                const skipped = engine.lacks?.[scenario.needs] ?? `this engine's driver has no ${scenario.needs}`;
                results.set(scenario.name, { skipped });
                continue;
            }
            const outcome = await play(engine, name, scenario);
            results.set(scenario.name, outcome);
            const line = outcome.ok ? `ok${outcome.result?.note ? `, ${outcome.result.note}` : ''}` : `FAILED: ${outcome.error}`;
            console.log(`${name}: ${scenario.name}: ${line} (${(outcome.ms / 1000).toFixed(1)} s)`);
        }
    } finally {
        versions.set(name, engine.version);
        await engine.stop();
    }
    return results;
}

const all = new Map(await Promise.all(chosen.map(async (name) => [name, await runEngine(name)])));

// What must be the same as in Chromium, once every engine has played.
const chromium = all.get('chromium');
for (const [name, results] of all) {
    if (name === 'chromium') continue;
    for (const scenario of scenarios.filter((s) => s.sameAsChromium)) {
        const mine = results.get(scenario.name);
        if (!mine?.ok) continue;
        if (!chromium) {
            console.log(`${name}: ${scenario.name}: not compared with Chromium, which this run leaves out`);
            continue;
        }
        const theirs = chromium.get(scenario.name);
        const problem = theirs.ok ? scenario.sameAsChromium(mine.result, theirs.result)
            : 'not compared: Chromium failed it in this run';
        if (problem) results.set(scenario.name, { ok: false, error: `as Chromium: ${problem}` });
    }
}

console.log();
const totals = { passed: 0, failed: 0, skipped: 0 };
for (const [name, results] of all) {
    const counts = { passed: 0, failed: 0, skipped: 0 };
    for (const scenario of scenarios) {
        const r = results.get(scenario.name);
        if (r.skipped) {
            ++counts.skipped;
            console.log(`${name}: skipped ${scenario.name}: ${r.skipped}`);
        } else if (r.ok) {
            ++counts.passed;
        } else {
            ++counts.failed;
            console.log(`${name}: FAILED ${scenario.name}: ${r.error}`);
        }
    }
    const version = versions.get(name) ? ` (${String(versions.get(name)).replace(/^firefox\//, '')})` : '';
    console.log(`${name}${version}: ${counts.passed} passed, ${counts.failed} failed, ${counts.skipped} skipped`);
    for (const k of Object.keys(totals)) totals[k] += counts[k];
}
console.log(`engines: ${totals.passed} passed, ${totals.failed} failed, ${totals.skipped} skipped`);
process.exit(totals.failed ? 1 : 0);
