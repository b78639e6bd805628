// A slow first visit: the window and its button show before the module has
// come, and a click made then is taken. It shows at once, as the click's
// handler first hides the button, and the module, once come, plays it.
import { test, expect } from '@playwright/test';
import { expectState, idle } from './panyura.mjs';

// Opens the page with its module held back, once the window shows its texts.
async function openWithoutModule(page) {
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route('**/panyura.js', async (route) => {
        await held;
        await route.continue();
    });
    await page.goto('index.html?seed=1', { waitUntil: 'commit' });
    await page.waitForFunction(() => document.documentElement.classList.contains('texts'));
    return release;
}

// Whether start_b shows in each frame from now on, and the pointer over its place.
async function watchStartButton(page) {
    await page.evaluate(() => {
        window.__startShown = [];
        const b = document.getElementById('start_b');
        const watch = () => {
            window.__startShown.push(b.checkVisibility());
            requestAnimationFrame(watch);
        };
        requestAnimationFrame(watch);
    });
}

const cases = [
    { input: 'a click', taken: true, act: async (page, { x, y }) => page.mouse.click(x, y) },
    { input: 'a tap', touch: true, taken: true, act: async (page, { x, y }) => page.touchscreen.tap(x, y) },
    { input: 'Enter', taken: true, act: async (page) => page.keyboard.press('Enter') },
    { input: 'Space', taken: true, act: async (page) => page.keyboard.press(' ') },
    { input: 'a press let go over the picture', taken: false, act: async (page, { x, y }) => {
        await page.mouse.move(x, y);
        await page.mouse.down();
        await page.mouse.move(x, y - 100);
        await page.mouse.up();
    } },
    { input: 'Shift+Enter', taken: false, act: async (page) => page.keyboard.press('Shift+Enter') },
];

for (const { input, touch, taken, act } of cases) {
    test.describe(input, () => {
        test.use({ hasTouch: !!touch });
        test(`${input} before the module has come ${taken ? 'shows at once, then plays' : 'is no click'}`, async ({ page }) => {
            const release = await openWithoutModule(page);
            const box = await page.locator('#start_b').boundingBox();
            const middle = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
            await act(page, middle);
            await watchStartButton(page);
            await expect.poll(() => page.evaluate(() => window.__startShown.length)).toBeGreaterThan(1);
            expect(await page.evaluate(() => window.__startShown[0]), 'start_b in the next frame').toBe(!taken);
            expect(await page.evaluate(({ x, y }) => getComputedStyle(document.elementFromPoint(x, y)).cursor, middle),
                'the pointer').toBe('default');

            release();
            await idle(page);
            await expectState(page, taken ? 'Arrived' : 'Waiting');
            if (taken) {
                const shown = await page.evaluate(() => window.__startShown);
                expect(shown.filter((s) => s).length, 'frames showing start_b again before the module hid it').toBe(0);
            }
        });
    });
}
