// Debian's WebKitGTK through WebKitWebDriver (package webkit2gtk-driver),
// with selenium-webdriver. WebKitGTK has no headless mode: it gets an Xvfb
// display of its own.
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { Builder, Capabilities, Key, Origin } from 'selenium-webdriver';
import { freePort } from '../browser.mjs';

const driverPath = process.env.WEBKIT_WEBDRIVER ?? '/usr/bin/WebKitWebDriver';

const keys = {
    Enter: Key.ENTER, Space: Key.SPACE, Tab: Key.TAB, Escape: Key.ESCAPE, Shift: Key.SHIFT, Control: Key.CONTROL,
    Alt: Key.ALT, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, ArrowUp: Key.ARROW_UP,
    ArrowDown: Key.ARROW_DOWN,
};
const keyOf = (name) => keys[name] ?? (/^Key[A-Z]$/.test(name) ? name.slice(3).toLowerCase() : name);

// Starts Xvfb on a display number of its choice (it writes the number to fd 3).
function startXvfb() {
    return new Promise((resolve, reject) => {
        const child = spawn('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', '1280x1024x24'],
            { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
        let number = '';
        let errors = '';
        child.stdio[3].on('data', (data) => {
            number += data;
            if (/^\d+\n/.test(number)) resolve({ child, display: `:${number.trim()}` });
        });
        child.stderr.on('data', (data) => { errors += data; });
        child.once('error', reject);
        child.once('exit', (code) => reject(new Error(`Xvfb ended (${code}) before it was ready: ${errors.trim()}`)));
    });
}

// Waits until the driver answers its status request.
async function waitForStatus(server) {
    for (let tries = 0; tries < 100; ++tries) {
        try {
            if ((await fetch(`${server}/status`)).ok) return;
        } catch {
            // not listening yet
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
    throw new Error(`${driverPath} did not answer on ${server}`);
}

// The drivers running, ended with this process however it ends.
const drivers = new Set();
process.once('exit', () => drivers.forEach((stop) => stop()));

// One WebKitWebDriver per session, in a process group of its own with the
// browser it starts: a session that hangs ends with its group, and cannot
// hold the one session the driver allows from the next page.
async function startDriver(env) {
    const port = await freePort();
    const driver = spawn(driverPath, [`--port=${port}`, '--host=127.0.0.1'], { env, stdio: 'ignore', detached: true });
    const stop = () => {
        drivers.delete(stop);
        try {
            process.kill(-driver.pid, 'SIGKILL');
        } catch {
            // already gone
        }
    };
    drivers.add(stop);
    const server = `http://127.0.0.1:${port}`;
    try {
        await waitForStatus(server);
    } catch (error) {
        stop();
        throw error;
    }
    return { server, stop };
}

// Full-screen mode hides MiniBrowser's tool bar, which also holds the window
// at least 447 pixels wide: the window is then the viewport.
const capabilities = () => new Capabilities({
    browserName: 'MiniBrowser',
    'webkitgtk:browserOptions': { args: ['--automation', '--full-screen'] },
});

// Automation fault: on a loaded machine WebKitWebDriver now and then never
// answers a request for a new session (seen once in a few runs on two
// cores); the driver and its browser are then ended and asked again.
async function newSession(env, viewport) {
    for (let attempt = 1; ; ++attempt) {
        const driver = await startDriver(env);
        try {
            const session = await withTimeout(
                new Builder().usingServer(driver.server).withCapabilities(capabilities()).build(), 20_000);
            await session.manage().window().setRect({ x: 0, y: 0, ...viewport });
            return { driver, session };
        } catch (error) {
            driver.stop();
            if (attempt === 3) throw error;
        }
    }
}

function withTimeout(promise, ms) {
    let timer;
    const timeout = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`no new session in ${ms / 1000} s`)), ms);
    });
    return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

const within = (promise, ms) => Promise.race([promise, new Promise((resolve) => setTimeout(resolve, ms).unref())]);

export async function start() {
    const xvfb = await startXvfb();
    // The display ends with this process, however it ends.
    process.once('exit', () => xvfb.child.kill());
    const env = { ...process.env, DISPLAY: xvfb.display };
    return {
        version: null,
        // WebKitWebDriver sends no touch events: its pointer actions are mouse only.
        touch: false,
        // WebKitGTK has no setting or driver capability that forces colours.
        forcedColors: false,
        lacks: {
            touch: 'WebKitWebDriver sends no touch events',
            forcedColors: 'WebKitGTK has no switch for forced colours',
        },
        async open({ viewport }) {
            const { driver, session } = await newSession(env, viewport);
            const actions = () => session.actions({ async: true });
            const point = (x, y) => ({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT });
            return {
                version: (await session.getCapabilities()).get('browserVersion'),
                goto: (url) => session.get(url),
                // The function's source runs in the page, its argument passed as JSON.
                evaluate: (fn, arg) => session.executeScript(`return (${fn}).apply(null, arguments)`, arg),
                click: (x, y) => actions().move(point(x, y)).press().release().perform(),
                tap: null,
                async press(name) {
                    const parts = name.split('+').map(keyOf);
                    const key = parts.pop();
                    let chain = actions();
                    for (const m of parts) chain = chain.keyDown(m);
                    chain = chain.keyDown(key).keyUp(key);
                    for (const m of parts.reverse()) chain = chain.keyUp(m);
                    await chain.perform();
                },
                screenshot: async (file) => writeFileSync(file, Buffer.from(await session.takeScreenshot(), 'base64')),
                close: async () => {
                    await within(session.quit().catch(() => {}), 5_000);
                    driver.stop();
                },
            };
        },
        stop: async () => xvfb.child.kill(),
    };
}
