// An engine without <dialog>: the page's first script stands in for it, and
// the scold message still comes up over the window, takes no press meant for
// the window behind, and goes by each of its ways.
import { test, expect } from '@playwright/test';
import { clickAt, expectState, idle, openGame, row } from './panyura.mjs';

const dismissals = [
    { how: 'OK', dismiss: (box) => box.getByRole('button', { name: 'OK' }).click() },
    { how: 'Enter', dismiss: (box, page) => page.keyboard.press('Enter') },
    { how: 'Esc', dismiss: (box, page) => page.keyboard.press('Escape') },
    { how: 'its close box', dismiss: (box) => box.locator('.caption .close').click() },
];

for (const { how, dismiss } of dismissals) {
    test(`without <dialog> the scold message comes up over the window and goes by ${how}`, async ({ page }) => {
        await page.addInitScript(() => { delete HTMLDialogElement.prototype.showModal; });
        // Seed 80: the first scolding brings the scold message.
        await openGame(page, { seed: 80 });
        await expect(page.locator('dialog:visible')).toHaveCount(0);
        await clickAt(page, row.middle, row.y);
        await idle(page);
        await expectState(page, 'Arrived');
        await clickAt(page, row.middle, row.y);
        const box = page.locator('dialog#message');
        await expect(box).toBeVisible();
        await expect(box.locator('.text')).toHaveText('ムニョロのほっぺに涙がボロボロこぼれた');
        await expect(box.getByRole('button', { name: 'OK' })).toBeFocused();
        // Over the window, whose buttons it covers: a press there reaches the cover, not a button.
        const onTop = await box.evaluate((b) => {
            const r = b.getBoundingClientRect();
            return b.contains(document.elementFromPoint(r.left + r.width / 2, r.top + 4));
        });
        expect(onTop, 'the box is on top').toBe(true);
        await clickAt(page, row.left, row.y);
        await expect(box).toBeVisible();

        await dismiss(box, page);
        await expect(box).toBeHidden();
        await idle(page);
        await expectState(page, 'Scolded');
        await clickAt(page, row.left, row.y);
        await idle(page);
        await expectState(page, 'Answered');
    });
}
