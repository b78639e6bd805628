// A game played by keyboard alone, and the keys that move the focus or do
// nothing, as the buttons of the Windows program answer them.
import { test, expect } from '@playwright/test';
import {
    dismissBox, expectBox, expectFocus, expectPicture, expectStamped, expectState, idle, mainWindow, openGame,
    pictureFile, readerPixels, snap, toneCount, visibleButtons,
} from './panyura.mjs';

async function press(page, key) {
    await page.keyboard.press(key);
    await idle(page);
}

// Keys that must leave the game as it is: same buttons, same focus, no sound.
async function expectKeysDoNothing(page, keys, state, focus) {
    const before = await toneCount(page);
    for (const key of keys) {
        await press(page, key);
        await expectState(page, state);
        await expectFocus(page, focus);
    }
    expect(await toneCount(page), `${keys.join(', ')} make no sound`).toBe(before);
}

const idleKeys = ['Escape', 'KeyA', 'KeyZ', 'Alt+KeyA', 'Shift+Enter', 'Control+Enter', 'Alt+Enter'];

// Seed 2 as the rules play it: sabi without a message, then sabi with
// "ムニョロは少し泣きそう", then naku, and the farewell at the third once more.
test('a keyboard-only game to the farewell', async ({ page }, testInfo) => {
    await openGame(page, { seed: 2 });
    await expectFocus(page, 'start_b');
    await expectKeysDoNothing(page, idleKeys, 'Waiting', 'start_b');
    await snap(page, testInfo, 'focus-at-start');

    // Enter clicks as the key goes down; the used button hides and leaves no focus.
    await page.keyboard.down('Enter');
    await expect(mainWindow(page)).toHaveAttribute('data-busy', 'true');
    await page.keyboard.up('Enter');
    await idle(page);
    await expectState(page, 'Arrived');
    await expectFocus(page, null);
    await expectKeysDoNothing(page, ['Enter', 'Space', 'ArrowRight', 'ArrowLeft', 'ArrowDown', 'ArrowUp'], 'Arrived', null);

    // One visible button: Tab and Shift+Tab wrap around onto it.
    for (const key of ['Tab', 'Tab', 'Shift+Tab']) {
        await press(page, key);
        await expectFocus(page, 'sikaru_b');
    }

    // Space looks pressed while held and clicks when released.
    await page.keyboard.down('Space');
    await expect(page.locator('#sikaru_b')).toHaveClass(/\bpressed\b/);
    await snap(page, testInfo, 'space-held');
    await expectState(page, 'Arrived');
    expect(await toneCount(page), 'no scolding before Space is released').toBe(0);
    await page.keyboard.up('Space');
    await idle(page);
    await expectState(page, 'Scolded');
    await expectStamped(page, readerPixels(pictureFile('sabi')), 'sabi');
    await expectFocus(page, null);
    await expectKeysDoNothing(page, ['Enter', 'Space', 'ArrowRight'], 'Scolded', null);

    // From no focus Tab goes to the first visible button in tab order; then both ways, wrapping.
    const moves = [
        ['Tab', 'yameru_b'], ['Tab', 'yasa_b'], ['Tab', 'yameru_b'], ['Shift+Tab', 'yasa_b'],
        ['Shift+Tab', 'yameru_b'], ['ArrowRight', 'yasa_b'], ['ArrowRight', 'yameru_b'], ['ArrowDown', 'yasa_b'],
        ['ArrowLeft', 'yameru_b'], ['ArrowLeft', 'yasa_b'], ['ArrowUp', 'yameru_b'], ['ArrowDown', 'yasa_b'],
    ];
    for (const [key, focus] of moves) {
        await press(page, key);
        await expectFocus(page, focus);
    }
    await snap(page, testInfo, 'focus-yasa');
    await expectKeysDoNothing(page, idleKeys, 'Scolded', 'yasa_b');
    await press(page, 'Enter');
    await expectState(page, 'Answered');
    await expectPicture(page, 'warau2');
    await expectFocus(page, null);

    await press(page, 'Tab');
    await expectFocus(page, 're_b');
    await press(page, 'Space');
    await expectState(page, 'Waiting');
    await expectFocus(page, null);

    // Round 2: after the scold message "何もしない" has the focus, and Enter chooses it.
    await press(page, 'Tab');
    await expectFocus(page, 'start_b');
    await press(page, 'Enter');
    await expectState(page, 'Arrived');
    await press(page, 'Tab');
    await page.keyboard.press('Enter');
    await expectBox(page, 'message', 'ムニョロは少し泣きそう');
    await dismissBox(page, 'message', 'Enter');
    await idle(page);
    await expectState(page, 'Scolded');
    await expectFocus(page, 'yameru_b');
    await snap(page, testInfo, 'focus-after-message');
    await press(page, 'Enter');
    await expectState(page, 'Answered');
    await expectPicture(page, '1');

    // Round 3: from no focus Shift+Tab goes to the last visible button.
    for (const key of ['Tab', 'Enter', 'Tab', 'Enter', 'Tab', 'Enter']) await press(page, key);
    await expectState(page, 'Scolded');
    await expectStamped(page, readerPixels(pictureFile('naku')), 'naku');
    await press(page, 'Shift+Tab');
    await expectFocus(page, 'yasa_b');
    await press(page, 'Enter');
    await expectPicture(page, 'warau2');
    await press(page, 'Tab');
    await page.keyboard.press('Enter');
    await expectBox(page, 'message', 'またアソボ♪');
    expect(await visibleButtons(page)).toEqual([]);
    await dismissBox(page, 'message', 'Escape');
    await expect(mainWindow(page)).toHaveCount(0);
    await expect(page.locator('#ended')).toBeVisible();
    expect(await toneCount(page), 'three scoldings, three answers and two farewell beeps').toBe(8);
});

test('coming back to the window gives the focus back, or to the first visible button', async ({ page }) => {
    await openGame(page, { seed: 1 });
    const away = () => page.evaluate(() => dispatchEvent(new FocusEvent('blur')));
    const back = () => page.evaluate(() => dispatchEvent(new FocusEvent('focus')));
    await press(page, 'Enter');
    await expectState(page, 'Arrived');
    await expectFocus(page, null);
    await away();
    await back();
    await idle(page);
    await expectFocus(page, 'sikaru_b');
    // The button that had the focus gets it back.
    await press(page, 'Enter');
    await press(page, 'Shift+Tab');
    await expectFocus(page, 'yasa_b');
    await away();
    await back();
    await idle(page);
    await expectFocus(page, 'yasa_b');
});

// The game's focus and the DOM focus are one, whatever moves them. Seed 1:
// from Scolded (no button focused), each case moves the focus its way; Enter
// then acts on the button that shows it, or on none.
const focusMoves = [
    {
        how: 'Shift+Tab named by its code only, as WebKitGTK sends it',
        move: async (page) => {
            const cdp = await page.context().newCDPSession(page);
            const key = { key: 'Unidentified', code: 'Tab', windowsVirtualKeyCode: 9, modifiers: 8 };
            await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...key });
            await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
            await cdp.detach();
        },
        focus: 'yasa_b',
        enterShows: 'warau',
    },
    {
        how: 'the browser moving the DOM focus to a button (a screen reader)',
        move: async (page) => {
            await press(page, 'Tab');
            await page.locator('#yasa_b').evaluate((b) => b.focus());
        },
        focus: 'yasa_b',
        enterShows: 'warau',
    },
    {
        how: 'the browser moving the DOM focus to the window',
        move: async (page) => {
            await press(page, 'Tab');
            await mainWindow(page).evaluate((w) => w.focus());
        },
        focus: null,
    },
    {
        how: 'a press on the page around the window',
        move: async (page) => {
            await press(page, 'Tab');
            await page.mouse.click(5, 5);
        },
        focus: null,
    },
];

for (const { how, move, focus, enterShows } of focusMoves) {
    test(`the game's focus follows ${how}`, async ({ page }) => {
        await openGame(page, { seed: 1 });
        await press(page, 'Enter');
        await press(page, 'Tab');
        await press(page, 'Enter');
        await expectState(page, 'Scolded');
        await expectFocus(page, null);
        await move(page);
        await idle(page);
        await expectFocus(page, focus);
        if (!focus) {
            await expect.poll(() => page.evaluate(() => document.activeElement?.id), 'the window holds the DOM focus')
                .toBe('window');
        }
        await press(page, 'Enter');
        if (enterShows) {
            await expectState(page, 'Answered');
            await expectPicture(page, enterShows);
        } else {
            await expectState(page, 'Scolded');
        }
    });
}
