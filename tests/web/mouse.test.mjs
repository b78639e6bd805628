// The mouse: the buttons where the control table puts them, the shared column
// x = 152, clicks where no button is, and double-clicks as two clicks, the
// second going to the next state's button in the same place.
import { test, expect } from '@playwright/test';
import {
    click, clickAt, clientPoint, dismissBox, expectFocus, expectBox, expectPicture, expectStamped, expectState, idle, mainWindow, openGame,
    pictureFile, readerPixels, row, snap, toneCount,
} from './panyura.mjs';

// Seed 1 as the rules play it: the first scolding shows naku without a
// message, kindness then shows warau, and the first once more starts over.
// Seed 5: the first once more is the farewell.
async function reach(page, state) {
    const path = { Waiting: [], Arrived: ['start_b'], Scolded: ['start_b', 'sikaru_b'],
        Answered: ['start_b', 'sikaru_b', 'yasa_b'] }[state];
    for (const id of path) {
        await click(page, id);
        await idle(page);
    }
    await expectState(page, state);
}

test('the buttons lie where the control table puts them, in the designed font', async ({ page }) => {
    await openGame(page, { seed: 1 });
    const start = page.locator('#start_b');
    await expect(start).toHaveCSS('font-family', /^"ＭＳ Ｐゴシック", "Ume P Gothic", "?IPAPGothic"?,/);
    await expect(start).toHaveCSS('font-size', '15px');
    await expect(start).toHaveCSS('font-weight', '700');
    const client = await page.locator('#client').boundingBox();
    expect({ width: client.width, height: client.height }).toEqual({ width: 301, height: 355 });
    const picture = await page.locator('#picture').boundingBox();
    expect({ x: picture.x - client.x, y: picture.y - client.y, width: picture.width, height: picture.height })
        .toEqual({ x: 0, y: 0, width: 300, height: 300 });
    // Each state's buttons, then the click that leads to the next state.
    const rects = [
        ['start_b', [0, 304, 301, 51], 'start_b'],
        ['sikaru_b', [0, 304, 301, 51], 'sikaru_b'],
        ['yasa_b', [0, 304, 153, 51]],
        ['yameru_b', [152, 304, 149, 51], 'yameru_b'],
        ['re_b', [0, 304, 301, 51]],
    ];
    for (const [id, [x, y, width, height], next] of rects) {
        const box = await page.locator(`#${id}`).boundingBox();
        expect({ x: box.x - client.x, y: box.y - client.y, width: box.width, height: box.height }, id)
            .toEqual({ x, y, width, height });
        if (next) {
            await click(page, next);
            await idle(page);
        }
    }
});

// Single clicks across the answer row, and clicks where no button is.
const clicks = [
    { x: 0, state: 'Scolded', chooses: 'yasa_b' },
    { x: 151, state: 'Scolded', chooses: 'yasa_b' },
    { x: row.shared, state: 'Scolded', chooses: 'yameru_b' },
    { x: 153, state: 'Scolded', chooses: 'yameru_b' },
    { x: 300, state: 'Scolded', chooses: 'yameru_b' },
    { x: 150, y: 150, state: 'Arrived', chooses: null, where: 'on the picture' },
    { x: 150, y: 302, state: 'Arrived', chooses: null, where: 'on the strip below the picture' },
    { x: 300, y: 150, state: 'Arrived', chooses: null, where: 'in the column right of the picture' },
    { x: row.middle, state: 'Arrived', button: 'right', chooses: null, where: 'of the right button on しかる' },
    { x: row.middle, state: 'Arrived', button: 'middle', chooses: null, where: 'of the middle button on しかる' },
];
for (const { x, y = row.y, state, button = 'left', chooses, where = `at x = ${x}` } of clicks) {
    test(`a click ${where} in state ${state} ${chooses ? `chooses ${chooses}` : 'does nothing'}`, async ({ page }) => {
        await openGame(page, { seed: 1 });
        await reach(page, state);
        const before = await toneCount(page);
        await page.evaluate(() => {
            window.__menus = [];
            addEventListener('contextmenu', (e) => window.__menus.push(e.defaultPrevented));
        });
        await clickAt(page, x, y, { button });
        if (button === 'right') {
            expect(await page.evaluate(() => window.__menus), 'no context menu').toEqual([true]);
        }
        await idle(page);
        if (!chooses) {
            await expectState(page, state);
            expect(await toneCount(page)).toBe(before);
            return;
        }
        await expectState(page, 'Answered');
        await expectPicture(page, chooses === 'yasa_b' ? 'warau' : '1');
    });
}

test('a button clicks when the left button is released on it, and looks pressed while held', async ({ page }) => {
    await openGame(page, { seed: 1 });
    const on = await clientPoint(page, row.middle, row.y);
    const off = await clientPoint(page, row.middle, 150);
    const start = page.locator('#start_b');
    await page.mouse.move(on.x, on.y);
    await page.mouse.down();
    await expect(start).toHaveClass(/\bpressed\b/);
    await expectFocus(page, 'start_b');
    await expectState(page, 'Waiting');
    // Dragged off, it lets go of its look; released there, it does nothing.
    await page.mouse.move(off.x, off.y);
    await expect(start).not.toHaveClass(/\bpressed\b/);
    await page.mouse.move(on.x, on.y);
    await expect(start).toHaveClass(/\bpressed\b/);
    await page.mouse.move(off.x, off.y);
    await page.mouse.up();
    await idle(page);
    await expectState(page, 'Waiting');
    await page.mouse.move(on.x, on.y);
    await page.mouse.down();
    await page.mouse.up();
    await idle(page);
    await expectState(page, 'Arrived');
});

// Each double-click: where it starts, where it is made, and what two clicks in
// a row lead to.
const doubleClicks = [
    { on: 'しかる, left half', seed: 1, from: 'Arrived', x: row.left, to: 'Answered', picture: 'warau', beeps: 2 },
    { on: 'しかる, right half', seed: 1, from: 'Arrived', x: row.right, to: 'Answered', picture: '1', beeps: 2 },
    { on: 'しかる, the shared column', seed: 1, from: 'Arrived', x: row.shared, to: 'Answered', picture: '1', beeps: 2 },
    { on: 'やさしくする', seed: 1, from: 'Scolded', x: row.left, to: 'Waiting', picture: 'warau', beeps: 1 },
    { on: '何もしない', seed: 1, from: 'Scolded', x: row.right, to: 'Waiting', picture: '1', beeps: 1 },
    { on: 'もう一度する', seed: 1, from: 'Answered', x: row.middle, to: 'Arrived', picture: '14', beeps: 0 },
    { on: 'もう一度する at the farewell', seed: 5, from: 'Answered', x: row.middle, to: 'farewell', beeps: 1 },
];
for (const { on, seed, from, x, to, picture, beeps } of doubleClicks) {
    test(`a double-click on ${on} acts as two clicks`, async ({ page }, testInfo) => {
        await openGame(page, { seed });
        await reach(page, from);
        const before = await toneCount(page);
        await clickAt(page, x, row.y, { clickCount: 2 });
        if (to === 'farewell') {
            // The second click finds no button; the box waits for its own answer.
            await expectBox(page, 'message', 'またアソボ♪');
            await expectState(page, 'Empty');
            expect(await toneCount(page)).toBe(before + beeps);
            await dismissBox(page, 'message');
            await expect(mainWindow(page)).toHaveCount(0);
            return;
        }
        await idle(page);
        await expectState(page, to);
        await expectPicture(page, picture);
        expect(await toneCount(page), 'beeps of the two clicks').toBe(before + beeps);
        await snap(page, testInfo, `after-double-click-${to}`);
    });
}

test('a click while the scold message is up does nothing', async ({ page }) => {
    // Seed 6: the first scolding brings its message.
    await openGame(page, { seed: 6 });
    await reach(page, 'Arrived');
    await click(page, 'sikaru_b');
    await expectBox(page, 'message', 'ムニョロは泣いた');
    const before = await toneCount(page);
    await clickAt(page, row.left, row.y);
    await clickAt(page, row.right, row.y);
    await expectBox(page, 'message', 'ムニョロは泣いた');
    await dismissBox(page, 'message');
    await idle(page);
    await expectState(page, 'Scolded');
    await expectStamped(page, readerPixels(pictureFile('naku')), 'naku');
    expect(await toneCount(page)).toBe(before);
});
