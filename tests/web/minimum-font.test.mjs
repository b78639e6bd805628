// A browser whose user asks for text of at least 32 px: the window grows by
// the drawn text size over the designed one, every text whole, and the
// fit-to-screen scale brings it back into the viewport, where it still plays.
import { test, expect } from '@playwright/test';
import { launchOptions } from './browser.mjs';
import { captionFits, expectFit, fit } from './fitting.mjs';
import { click, expectBox, expectState, idle, openGame } from './panyura.mjs';

const minimum = 32;
test.use({
    launchOptions: {
        ...launchOptions,
        args: [...launchOptions.args, `--blink-settings=minimumFontSize=${minimum},minimumLogicalFontSize=${minimum}`],
    },
});

// The window's own sizes in layout pixels, which the fit-to-screen scale leaves alone.
async function sizes(page) {
    return page.evaluate(() => {
        const size = (id) => [document.getElementById(id).offsetWidth, document.getElementById(id).offsetHeight];
        const s = getComputedStyle(document.getElementById('window'));
        return {
            scale: parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--text-scale')),
            designed: [parseFloat(s.getPropertyValue('--client-width')), parseFloat(s.getPropertyValue('--client-height'))],
            client: size('client'),
            picture: size('picture'),
            window: size('window'),
        };
    });
}

for (const viewport of [{ width: 1024, height: 730 }, { width: 844, height: 390 }]) {
    test(`at ${viewport.width} × ${viewport.height} the window grows with the text, every text whole, and fits`, async ({ page }) => {
        await page.setViewportSize(viewport);
        // Seed 80: the first scolding brings the scold message.
        await openGame(page, { seed: 80 });
        const s = await sizes(page);
        const scale = minimum / 12;
        expect(s.scale, 'the text scale').toBeCloseTo(scale, 3);
        expect(s.client[0], 'client width').toBeCloseTo(s.designed[0] * scale, 0);
        expect(s.client[1], 'client height').toBeCloseTo(s.designed[1] * scale, 0);
        expect(s.picture[0], 'picture width').toBeCloseTo(300 * scale, 0);
        expect(s.window[0], 'the window as wide as its client area and frame').toBe(s.client[0] + 6);
        for (const f of await captionFits(page)) expect(f.inside, `${f.control}: text ${f.text} in ${f.box}`).toBe(true);
        expectFit(await fit(page), 'the grown window');

        await click(page, 'start_b');
        await idle(page);
        await expectState(page, 'Arrived');
        await click(page, 'sikaru_b');
        await expectBox(page, 'message', 'ムニョロのほっぺに涙がボロボロこぼれた');
        const ok = await page.locator('dialog#message button').evaluate((b) => {
            const r = b.getBoundingClientRect();
            const range = document.createRange();
            range.selectNodeContents(b);
            const t = range.getBoundingClientRect();
            return { inside: t.left >= r.left && t.right <= r.right && t.top >= r.top && t.bottom <= r.bottom,
                text: [t.width, t.height], box: [r.width, r.height] };
        });
        expect(ok.inside, `OK: text ${ok.text} in ${ok.box}`).toBe(true);
    });
}
