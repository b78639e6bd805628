// Input made while the arrival runs waits, and is handled after it, in the
// order it was made, by the buttons then visible under the pointer.
import { test, expect } from '@playwright/test';
import {
    click, clientPoint, dismissBox, expectBox, expectFocus, expectPicture, expectState, frames, holdPicture, idle,
    mainWindow, openBox, openGame, row, snap,
} from './panyura.mjs';

// Seed 1: the scolding shows naku without a message; kindness shows warau.
// Each case's input, made in the middle of the arrival, tells by the picture
// it ends on whether it was handled in order.
const cases = [
    { input: 'two clicks: right half, then left half', steps: [['click', row.right], ['click', row.left]],
        shows: ['naku', 'warau'] },
    { input: 'keys: Tab, Enter, Tab, Enter', steps: [['key', 'Tab'], ['key', 'Enter'], ['key', 'Tab'], ['key', 'Enter']],
        shows: ['naku', '1'] },
    { input: 'keys and a click: Tab, Enter, then the left half', steps: [['key', 'Tab'], ['key', 'Enter'],
        ['click', row.left]], shows: ['naku', 'warau'] },
];
for (const { input, steps, shows } of cases) {
    test(`input during the arrival waits for it: ${input}`, async ({ page }, testInfo) => {
        await openGame(page, { seed: 1 });
        const pictures = [];
        page.on('request', (request) => {
            const match = new URL(request.url()).pathname.match(/\/cg\/(\w+)\.bmp$/);
            if (match) pictures.push(match[1]);
        });
        const frame = await holdPicture(page, '7');
        await click(page, 'start_b');
        await frame.held;
        await expectState(page, 'Empty');
        await expect(mainWindow(page)).toHaveAttribute('data-busy', 'true');
        for (const [kind, what] of steps) {
            if (kind === 'key') await page.keyboard.press(what);
            else {
                const p = await clientPoint(page, what, row.y);
                await page.mouse.click(p.x, p.y);
            }
        }
        await snap(page, testInfo, 'during-arrival');
        expect(pictures, 'nothing handled before the arrival is over').toEqual(frames.slice(0, 7));
        await expectState(page, 'Empty');
        frame.release();
        await idle(page);
        await expectState(page, 'Answered');
        await expectPicture(page, shows.at(-1));
        expect(pictures, 'the pictures, in order').toEqual([...frames, ...shows]);
    });
}

// Input still waiting when a handler opens a box goes to the box's own loop,
// as on Windows: a key dismisses the box, a click on the disabled window is
// dropped. Seed 6: the first scolding brings "ムニョロは泣いた".
const aheadOfBox = [
    { input: 'keys: Tab, Enter, then Enter for the box', steps: [['key', 'Tab'], ['key', 'Enter'], ['key', 'Enter']],
        boxLeftOpen: false },
    { input: 'clicks: しかる, then the left half', steps: [['click', row.middle], ['click', row.left]], boxLeftOpen: true },
];
for (const { input, steps, boxLeftOpen } of aheadOfBox) {
    test(`input queued ahead of a box goes to the box: ${input}`, async ({ page }) => {
        await openGame(page, { seed: 6 });
        const frame = await holdPicture(page, '7');
        await click(page, 'start_b');
        await frame.held;
        for (const [kind, what] of steps) {
            if (kind === 'key') await page.keyboard.press(what);
            else {
                const p = await clientPoint(page, what, row.y);
                await page.mouse.click(p.x, p.y);
            }
        }
        frame.release();
        if (boxLeftOpen) {
            await expectBox(page, 'message', 'ムニョロは泣いた');
            await dismissBox(page, 'message');
        }
        await expect.poll(() => openBox(page), { timeout: 3000 }).toBeNull();
        await idle(page);
        await expectState(page, 'Scolded');
        await expectFocus(page, 'yameru_b');
    });
}
