// The message box and the error box: modal, named by the application's
// title, closed by OK, Enter, Esc or its close box, and no input reaches the
// window while one is up. The message box is silent; the error box sounds a tone of its own.
import { test, expect } from '@playwright/test';
import { rmSync } from 'node:fs';
import {
    click, clickAt, dismissBox, expectBox, expectFocus, expectState, folderServer, idle, mainWindow, openGame,
    pictureFolder, row, snap, toneCount, visibleButtons,
} from './panyura.mjs';

// Seed 6: the first scolding draws naku with its message.
async function scoldWithMessage(page) {
    await openGame(page, { seed: 6 });
    await click(page, 'start_b');
    await idle(page);
    await click(page, 'sikaru_b');
    await expectBox(page, 'message', 'ムニョロは泣いた');
}

for (const how of ['OK', 'Enter', 'Escape', 'close box']) {
    test(`the message box is modal and closes with ${how}`, async ({ page }, testInfo) => {
        await scoldWithMessage(page);
        const box = page.getByRole('dialog', { name: 'ぱにゅら' });
        await expect(box).toBeVisible();
        await expect(box.getByRole('button')).toHaveText(['OK']);
        expect(await toneCount(page), 'the scolding beep only; the box is silent').toBe(1);
        await snap(page, testInfo, 'message-box');

        // Nothing reaches the window: not the mouse, not the keys.
        await clickAt(page, row.left, row.y);
        await clickAt(page, row.right, row.y);
        await page.locator('#close').click({ force: true });
        for (const key of ['Tab', 'ArrowRight', 'ArrowLeft']) await page.keyboard.press(key);
        await expectBox(page, 'message', 'ムニョロは泣いた');
        await expect(mainWindow(page)).toHaveCount(1);
        expect(await visibleButtons(page)).toEqual(['yameru_b', 'yasa_b']);
        expect(await page.evaluate(() => [...document.querySelectorAll('#client button.focused')].length)).toBe(0);

        await dismissBox(page, 'message', how);
        await idle(page);
        await expectState(page, 'Scolded');
        await expectFocus(page, 'yameru_b');
        expect(await toneCount(page)).toBe(1);
    });
}

for (const how of ['OK', 'Enter', 'Escape', 'close box']) {
    test(`the error box is an alert with its tone and closes with ${how}`, async ({ page }, testInfo) => {
        const folder = pictureFolder(testInfo);
        rmSync(`${folder}/1.bmp`);
        const server = await folderServer(folder);
        try {
            await openGame(page, { seed: 6, base: server.base });
            await click(page, 'start_b');
            await expectBox(page, 'error', `ﾌｧｲﾙ ${server.base}cg/1.bmp は開けません.`);
            const box = page.getByRole('alertdialog', { name: 'ぱにゅら' });
            await expect(box).toBeVisible();
            await expect(box.getByRole('button')).toHaveText(['OK']);
            expect(await toneCount(page), 'the error tone').toBe(1);
            await snap(page, testInfo, 'error-box');
            await dismissBox(page, 'error', how);
            await idle(page);
            await expectState(page, 'Empty');
            expect(await toneCount(page)).toBe(1);
        } finally {
            await server.close();
        }
    });
}
