// Small screens and touch: the window scaled down as a whole to fit a small
// viewport (and left as designed on a larger one), every control taking taps
// over at least 24 × 24 CSS pixels, and a swipe on the picture scrolling the page.
import { test, expect } from '@playwright/test';
import { expectFit, fit } from './fitting.mjs';
import { click, expectState, idle, mainWindow, openGame, states } from './panyura.mjs';

// The visible controls' boxes in viewport pixels: the buttons and the close box.
async function controlBoxes(page) {
    return page.evaluate(() => [...document.querySelectorAll('#close, #client button')]
        .filter((e) => !e.hidden)
        .map((e) => {
            const r = e.getBoundingClientRect();
            return { id: e.id, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
        }));
}

// The area over which each control takes taps, in viewport pixels: the
// bounding box of the points (on a 1 px grid, within the viewport) that
// reach it, and whether every point inside that box does.
async function touchAreas(page, selector) {
    return page.evaluate((selector) => [...document.querySelectorAll(selector)]
        .filter((e) => e.checkVisibility())
        .map((e) => {
            const r = e.getBoundingClientRect();
            const reaches = (x, y) => {
                const hit = document.elementFromPoint(x, y);
                return !!hit && (hit === e || e.contains(hit));
            };
            const xs = [], ys = [];
            for (let x = Math.max(0.25, Math.round(r.left) - 20.5); x < Math.min(innerWidth, r.right + 20); x += 1) xs.push(x);
            for (let y = Math.max(0.25, Math.round(r.top) - 20.5); y < Math.min(innerHeight, r.bottom + 20); y += 1) ys.push(y);
            let left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
            for (const x of xs) {
                for (const y of ys) {
                    if (!reaches(x, y)) continue;
                    left = Math.min(left, x);
                    top = Math.min(top, y);
                    right = Math.max(right, x + 1);
                    bottom = Math.max(bottom, y + 1);
                }
            }
            const missed = [];
            for (const x of xs.filter((x) => x >= left && x < right))
                for (const y of ys.filter((y) => y >= top && y < bottom)) if (!reaches(x, y)) missed.push([x, y]);
            return { control: e.id || e.className, width: right - left, height: bottom - top, missed: missed.slice(0, 5) };
        }), selector);
}

function expectTouchArea(area, what) {
    expect(area.width, `${what}: width of the area that takes taps on ${area.control}`).toBeGreaterThanOrEqual(24);
    expect(area.height, `${what}: height of the area that takes taps on ${area.control}`).toBeGreaterThanOrEqual(24);
    expect(area.missed, `${what}: points inside the area of ${area.control} that miss it`).toEqual([]);
}

// Each state of a round and the button that leads to it from the one before.
const round = [['Waiting', null], ['Arrived', 'start_b'], ['Scolded', 'sikaru_b'], ['Answered', 'yameru_b']];

const smallScreens = [
    { width: 568, height: 320 },
    { width: 844, height: 340 },
    { width: 320, height: 480 },
];

for (const viewport of smallScreens) {
    test.describe(`a ${viewport.width} × ${viewport.height} phone`, () => {
        test.use({ viewport, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
        test('the whole window is on screen in every state, and each control takes taps over 24 × 24', async ({ page }) => {
            // Seed 1: the first scolding brings no message.
            await openGame(page, { seed: 1 });
            for (const [state, by] of round) {
                if (by) await page.locator(`#${by}`).tap();
                await idle(page);
                await expectState(page, state);
                const boxes = await controlBoxes(page);
                expect(boxes.map((b) => b.id).sort(), state).toEqual(['close', ...states[state]].sort());
                for (const b of boxes) {
                    expect(b.left, `${state}: ${b.id} left`).toBeGreaterThanOrEqual(0);
                    expect(b.top, `${state}: ${b.id} top`).toBeGreaterThanOrEqual(0);
                    expect(b.right, `${state}: ${b.id} right`).toBeLessThanOrEqual(viewport.width);
                    expect(b.bottom, `${state}: ${b.id} bottom`).toBeLessThanOrEqual(viewport.height);
                }
                const window = await page.locator('#window').boundingBox();
                expect(window.x + window.width, 'the window fits across').toBeLessThanOrEqual(viewport.width + 0.01);
                expect(window.y + window.height, 'the window fits down').toBeLessThanOrEqual(viewport.height + 0.01);
                for (const area of await touchAreas(page, '#close, #client button')) expectTouchArea(area, state);
                // Each caption centred in its button as at the designed size, the odd pixel left and up.
                const offCentre = await page.evaluate(() => [...document.querySelectorAll('#client button')]
                    .filter((b) => !b.hidden)
                    .map((b) => {
                        const t = b.firstChild;
                        const spareX = b.offsetWidth - t.offsetWidth, spareY = b.offsetHeight - t.offsetHeight;
                        return { id: b.id, x: t.offsetLeft + b.clientLeft - (spareX - Math.floor(spareX / 2)),
                            y: t.offsetTop + b.clientTop - (spareY - Math.floor(spareY / 2)) };
                    })
                    .filter((c) => c.x !== 0 || c.y !== 0));
                expect(offCentre, `${state}: captions off centre`).toEqual([]);
                if (state === 'Waiting') {
                    // Pictures stay sharp: the box is still drawn pixel for pixel.
                    await expect(page.locator('#picture')).toHaveCSS('image-rendering', 'pixelated');
                }
            }
        });
    });
}

const fitViewports = [
    { width: 1024, height: 730 },
    { width: 390, height: 844 },
    { width: 844, height: 390 },
    { width: 667, height: 320 },
    { width: 447, height: 844 },
    { width: 280, height: 500 },  // narrower than the window
];

test('the window is scaled by the viewport against its size, never mirrored, at every viewport', async ({ page }) => {
    await openGame(page, { seed: 1 });
    for (const form of ['lengths divided', 'without dividing lengths']) {
        if (form === 'without dividing lengths') {
            // As an engine without typed division reads the sheet.
            await page.evaluate(() => {
                for (const sheet of document.styleSheets) {
                    for (let i = sheet.cssRules.length - 1; i >= 0; --i) {
                        const rule = sheet.cssRules[i];
                        if (rule instanceof CSSSupportsRule && rule.conditionText.includes('1px / 1px')) sheet.deleteRule(i);
                    }
                }
            });
        }
        for (const viewport of fitViewports) {
            await page.setViewportSize(viewport);
            expectFit(await fit(page), `${form}, ${viewport.width} × ${viewport.height}`);
        }
    }
});

test('the scale follows resizes and rotations during the arrival, which plays on to its end', async ({ page }) => {
    await openGame(page, { seed: 1 });
    await click(page, 'start_b');
    await expect(mainWindow(page)).toHaveAttribute('data-busy', 'true');
    for (const viewport of [{ width: 667, height: 320 }, { width: 320, height: 667 }, { width: 280, height: 500 }]) {
        await page.setViewportSize(viewport);
        expectFit(await fit(page), `${viewport.width} × ${viewport.height} during the arrival`);
    }
    await idle(page);
    await expectState(page, 'Arrived');
    expectFit(await fit(page), 'after the arrival');
});

test('at the designed size and larger the window is as designed, unscaled', async ({ page }) => {
    await openGame(page, { seed: 1 });
    const client = await page.locator('#client').boundingBox();
    const picture = await page.locator('#picture').boundingBox();
    expect({ width: client.width, height: client.height }).toEqual(
        await page.evaluate(() => {
            const s = getComputedStyle(document.getElementById('window'));
            return { width: parseFloat(s.getPropertyValue('--client-width')), height: parseFloat(s.getPropertyValue('--client-height')) };
        }));
    expect({ width: picture.width, height: picture.height }).toEqual({ width: 300, height: 300 });
    await expect(page.locator('#window')).toHaveCSS('transform', 'matrix(1, 0, 0, 1, 0, 0)');
});

test('the boxes\' OK and close box take taps over 24 × 24', async ({ page }) => {
    // Seed 80: the first scolding brings the scold message.
    await openGame(page, { seed: 80 });
    await click(page, 'start_b');
    await idle(page);
    await click(page, 'sikaru_b');
    await expect(page.locator('dialog#message')).toHaveJSProperty('open', true);
    for (const area of await touchAreas(page, 'dialog[open] button, dialog[open] .close')) expectTouchArea(area, 'box');
});

test.describe('a swipe on a phone', () => {
    test.use({ viewport: { width: 568, height: 320 }, isMobile: true, hasTouch: true });
    test('starting on the picture scrolls the page, and a tap still presses a button', async ({ page }) => {
        await openGame(page, { seed: 1 });
        // Room to scroll, as a page around the game might have.
        await page.evaluate(() => { document.body.style.height = '3000px'; });
        const picture = await page.locator('#picture').boundingBox();
        const cdp = await page.context().newCDPSession(page);
        const x = picture.x + picture.width / 2, y = picture.y + picture.height * 0.8;
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
        for (let i = 1; i <= 10; ++i)
            await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y: y - 15 * i }] });
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        await expect.poll(() => page.evaluate(() => window.scrollY)).toBeGreaterThan(0);
        await page.evaluate(() => window.scrollTo(0, 0));
        await page.locator('#start_b').tap();
        await idle(page);
        await expectState(page, 'Arrived');
    });
});
