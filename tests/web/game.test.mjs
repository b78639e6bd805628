// Whole games by mouse and by touch, checked step by step against the rules:
// the buttons of each state, the pictures as the reader decodes them, the
// scold stamp, the messages and the beeps.
import { test, expect } from '@playwright/test';
import {
    click, dismissBox, expectBox, expectCanvasEquals, expectPicture, expectStamped, expectState, frames, idle, mainWindow,
    openGame, pictureFile, readerPixels, seededGame, snap, startPicturePixels, toneCount, tones,
} from './panyura.mjs';

test('a whole seeded game to the farewell: states, pictures, messages, beeps and the end', async ({ page }, testInfo) => {
    await openGame(page, { seed: seededGame.seed });
    await expectCanvasEquals(page, startPicturePixels(), 'start picture');
    await snap(page, testInfo, '0-waiting');
    expect(await page.evaluate(() => window.__audioContexts.length), 'no sound before the first gesture').toBe(0);
    let beeps = 0;

    for (const [i, round] of seededGame.rounds.entries()) {
        const step = (name) => `${i + 1}-${name}`;
        await expectState(page, 'Waiting');

        await click(page, 'start_b');
        await idle(page);
        await expectState(page, 'Arrived');
        await expectPicture(page, frames.at(-1), 'last arrival frame');
        expect(await toneCount(page), 'the arrival is silent').toBe(beeps);
        await snap(page, testInfo, step('arrived'));

        await click(page, 'sikaru_b');
        if (round.message) {
            // The box comes after the beep and the new buttons, with the stamped picture behind it.
            await expectBox(page, 'message', round.message);
            await expectState(page, 'Scolded');
            await expectStamped(page, readerPixels(pictureFile(round.reaction)), round.reaction);
            expect(await toneCount(page), 'the scolding beep').toBe(beeps + 1);
            expect((await tones(page)).at(-1).open, 'the beep comes before the box').toEqual([]);
            await snap(page, testInfo, step('scold-message'));
            await dismissBox(page, 'message');
        }
        await idle(page);
        beeps += 1;
        await expectState(page, 'Scolded');
        await expectStamped(page, readerPixels(pictureFile(round.reaction)), round.reaction);
        expect(await toneCount(page), 'one beep for the scolding').toBe(beeps);
        await snap(page, testInfo, step('scolded'));

        await click(page, round.answer);
        await idle(page);
        beeps += 1;
        await expectState(page, 'Answered');
        await expectPicture(page, round.picture);
        expect(await toneCount(page), 'one beep for the answer').toBe(beeps);
        await snap(page, testInfo, step('answered'));

        await click(page, 're_b');
        if (!round.farewell) {
            await idle(page);
            await expectState(page, 'Waiting');
            await expectPicture(page, round.picture, 'the answer stays on show');
            expect(await toneCount(page), 'starting over is silent').toBe(beeps);
            continue;
        }
        // Farewell: a beep, the box with no button behind it, a beep once it is dismissed, the end.
        await expectBox(page, 'message', 'またアソボ♪');
        await expectState(page, 'Empty');
        expect(await toneCount(page), 'a beep before the farewell').toBe(beeps + 1);
        await snap(page, testInfo, step('farewell'));
        await dismissBox(page, 'message');
        await expect(mainWindow(page)).toHaveCount(0);
        expect((await tones(page)).slice(beeps).map((t) => t.open), 'beeps around the farewell box')
            .toEqual([[], []]);
        await expect(page.locator('#ended')).toBeVisible();
        await snap(page, testInfo, step('ended'));
    }
    expect(await page.evaluate(() => window.__audioContexts.length), 'one AudioContext for all sounds').toBe(1);
});

test.describe('by touch', () => {
    test.use({ hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 });

    test('one round played by taps, on a phone-sized screen', async ({ page }, testInfo) => {
        // Seed 1: naku without a message; kindness shows warau; once more starts over.
        await openGame(page, { seed: 1 });
        const box = await mainWindow(page).boundingBox();
        expect(box.x, 'the window fits the phone').toBeGreaterThanOrEqual(0);
        expect(box.x + box.width, 'the window fits the phone').toBeLessThanOrEqual(390);
        const steps = [
            ['start_b', 'Arrived', () => expectPicture(page, '14')],
            ['sikaru_b', 'Scolded', () => expectStamped(page, readerPixels(pictureFile('naku')), 'naku')],
            ['yasa_b', 'Answered', () => expectPicture(page, 'warau')],
            ['re_b', 'Waiting', () => expectPicture(page, 'warau')],
        ];
        for (const [button, state, picture] of steps) {
            await page.locator(`#${button}`).tap();
            await idle(page);
            await expectState(page, state);
            await picture();
            await snap(page, testInfo, `touch-${state}`);
        }
        expect(await toneCount(page), 'beeps of the scolding and the kindness').toBe(2);
    });
});

// ?seed=N over the whole unsigned 32-bit range, each as the rules play it.
const seeds = [
    { seed: 0, reaction: 'komaru', kind: 'warau2' },
    { seed: 2147483648, reaction: 'naku2', kind: 'warau2' },
    { seed: 4294967295, reaction: 'naku2', kind: 'warau' },
];
for (const { seed, reaction, kind } of seeds) {
    test(`?seed=${seed} plays the game of that seed`, async ({ page }) => {
        await openGame(page, { seed });
        for (const id of ['start_b', 'sikaru_b']) {
            await click(page, id);
            await idle(page);
        }
        await expectStamped(page, readerPixels(pictureFile(reaction)), reaction);
        await click(page, 'yasa_b');
        await idle(page);
        await expectPicture(page, kind);
    });
}
