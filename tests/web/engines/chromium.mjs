// Debian's chromium through Playwright, as the Chromium-only tests drive it.
import { chromium } from '@playwright/test';
import { launchOptions } from '../browser.mjs';

const keyNames = { Space: 'Space' };

export async function start() {
    const browser = await chromium.launch(launchOptions);
    return {
        version: browser.version(),
        touch: true,
        forcedColors: true,
        async open({ viewport, touch = false, forcedColors = false }) {
            const context = await browser.newContext({
                viewport, hasTouch: touch, forcedColors: forcedColors ? 'active' : 'none',
            });
            const page = await context.newPage();
            return {
                goto: async (url) => { await page.goto(url); },
                evaluate: (fn, arg) => page.evaluate(fn, arg),
                click: (x, y) => page.mouse.click(x, y),
                tap: (x, y) => page.touchscreen.tap(x, y),
                press: (key) => page.keyboard.press(keyNames[key] ?? key),
                screenshot: (file) => page.screenshot({ path: file }),
                close: () => context.close(),
            };
        },
        stop: () => browser.close(),
    };
}
