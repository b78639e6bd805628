// Debian's firefox-esr through WebDriver BiDi, which it speaks natively, with
// puppeteer-core; never a browser of Puppeteer's own.
import puppeteer from 'puppeteer-core';

const executablePath = process.env.FIREFOX ?? '/usr/bin/firefox-esr';

const prefs = {
    // Automation fault: with no sound device Firefox makes no AudioContext
    // run; its mock backend stands in for one.
    'media.cubeb.force_mock_context': true,
    // The page's service worker on the loopback, as a first visit installs it.
    'dom.serviceWorkers.enabled': true,
    // Times in the page to the microsecond, as the other engines give them to
    // the benchmark, not rounded to the millisecond.
    'privacy.reduceTimerPrecision': false,
};

export async function start() {
    return {
        version: null,
        touch: true,
        forcedColors: true,
        async open({ viewport, touch = false, forcedColors = false }) {
            // A browser of its own per page: a fresh profile, with no worker or store left by another.
            // Forced colours: the page's colours always replaced by the system's, as high contrast does.
            const extraPrefsFirefox = forcedColors ? { ...prefs, 'browser.display.document_color_use': 2 } : prefs;
            const browser = await puppeteer.launch({
                browser: 'firefox', executablePath, headless: true, extraPrefsFirefox,
            });
            // Automation fault: the first tab of an automated Firefox reports no
            // focus (document.hasFocus() is false, and focus events never come);
            // a second tab has it.
            const first = (await browser.pages())[0];
            const page = await browser.newPage();
            await first?.close();
            await page.setViewport({ ...viewport, hasTouch: touch });
            const modifiers = (key) => {
                const parts = key.split('+');
                return { held: parts.slice(0, -1), key: parts.at(-1) };
            };
            return {
                version: await browser.version(),
                goto: async (url) => { await page.goto(url); },
                evaluate: (fn, arg) => page.evaluate(fn, arg),
                click: (x, y) => page.mouse.click(x, y),
                tap: (x, y) => page.touchscreen.tap(x, y),
                async press(name) {
                    const { held, key } = modifiers(name);
                    for (const m of held) await page.keyboard.down(m);
                    await page.keyboard.press(key === 'Space' ? ' ' : key);
                    for (const m of held.reverse()) await page.keyboard.up(m);
                },
                screenshot: (file) => page.screenshot({ path: file }),
                close: () => browser.close(),
            };
        },
        stop: async () => {},
    };
}
