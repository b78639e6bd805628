// The end: after the farewell, or a click on the close box in any state, the
// window is gone from the page, which says so in Japanese and offers a link
// that starts the program again.
import { test, expect } from '@playwright/test';
import {
    click, dismissBox, expectBox, expectCanvasEquals, expectFocus, expectState, holdPicture, idle, mainWindow,
    openGame, snap, startPicturePixels, toneCount,
} from './panyura.mjs';

async function expectEnded(page) {
    await expect(mainWindow(page)).toHaveCount(0);
    const ended = page.locator('#ended');
    await expect(ended).toBeVisible();
    await expect(ended).toHaveText(/[\u3040-\u30ff\u4e00-\u9fff]/);
    await expect(page.locator('#restart')).toBeVisible();
}

async function expectRestarts(page) {
    await page.locator('#restart').click();
    await idle(page);
    await expectState(page, 'Waiting');
    await expectFocus(page, 'start_b');
    await expectCanvasEquals(page, startPicturePixels(), 'start picture');
}

test('after the farewell the page has ended, and its link starts again', async ({ page }, testInfo) => {
    // Seed 5: the first once more is the farewell.
    await openGame(page, { seed: 5 });
    for (const id of ['start_b', 'sikaru_b', 'yasa_b']) {
        await click(page, id);
        await idle(page);
    }
    await click(page, 're_b');
    await expectBox(page, 'message', 'またアソボ♪');
    await expect(mainWindow(page), 'the window stays until the box is dismissed').toHaveCount(1);
    await dismissBox(page, 'message');
    await expectEnded(page);
    expect(await toneCount(page), 'scolding, kindness and the two farewell beeps').toBe(4);
    await snap(page, testInfo, 'ended');
    await expectRestarts(page);
});

// The close box in each state of the game; seed 1 has no message on the way.
const closings = [
    { state: 'Waiting', path: [] },
    { state: 'Arrived', path: ['start_b'] },
    { state: 'Scolded', path: ['start_b', 'sikaru_b'] },
    { state: 'Answered', path: ['start_b', 'sikaru_b', 'yameru_b'] },
];
for (const { state, path } of closings) {
    test(`the close box in state ${state} ends the program`, async ({ page }, testInfo) => {
        await openGame(page, { seed: 1 });
        for (const id of path) {
            await click(page, id);
            await idle(page);
        }
        await expectState(page, state);
        const before = await toneCount(page);
        await page.getByRole('button', { name: '閉じる' }).click();
        await expectEnded(page);
        expect(await toneCount(page), 'closing is silent').toBe(before);
        await snap(page, testInfo, 'closed');
        await expectRestarts(page);
    });
}

test('the close box clicked during the arrival closes once the arrival is over', async ({ page }) => {
    await openGame(page, { seed: 1 });
    const frame = await holdPicture(page, '7');
    await click(page, 'start_b');
    await frame.held;
    await page.locator('#close').click();
    await expect(mainWindow(page)).toHaveCount(1);
    frame.release();
    await expectEnded(page);
});
