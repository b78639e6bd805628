// Every caption fits its control, unclipped, in each Japanese face a browser
// may fall back to when the designed one is missing: the one Wine maps it to,
// the two that Debian and many phones carry, and the platform's default.
import { test, expect } from '@playwright/test';
import { captionFits } from './fitting.mjs';
import { openGame } from './panyura.mjs';

const faces = [
    { family: '"Ume P Gothic"', shows: /^Ume P Gothic/ },
    { family: '"IPAPGothic"', shows: /^IPAPGothic$/ },
    { family: '"Noto Sans CJK JP"', shows: /^Noto Sans CJK JP/ },
    { family: 'sans-serif', shows: /./ },
];

// The face the browser really draws an element's text in.
async function drawnFace(page, selector) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('DOM.enable');
    await cdp.send('CSS.enable');
    const { root } = await cdp.send('DOM.getDocument');
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector });
    const { fonts } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
    await cdp.detach();
    return fonts.map((f) => f.familyName);
}

for (const face of faces) {
    test(`every caption fits its control in ${face.family}`, async ({ page }) => {
        // The page's own font list, down to this one face.
        await page.route('**/panyura.css', async (route) => {
            const response = await route.fetch();
            const sheet = (await response.text()).replace(/--font: "[^;]*;/, `--font: ${face.family};`);
            await route.fulfill({ response, body: sheet });
        });
        await openGame(page, { seed: 1 });
        expect(await drawnFace(page, '#start_b span'), 'the face drawn').toEqual([expect.stringMatching(face.shows)]);
        const fits = await captionFits(page);
        for (const f of fits) expect(f.inside, `${f.control}: text ${f.text} in ${f.box}`).toBe(true);
    });
}

// Debian has no Hiragino, so only the list can show that an Apple system
// draws the captions in its Japanese face rather than its sans-serif one.
test('the font list names Apple\'s Japanese faces after those with the designed metrics', async ({ page }) => {
    await openGame(page, { seed: 1 });
    const families = await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--font')
        .split(',').map((f) => f.trim().replace(/^"(.*)"$/, '$1')));
    expect(families.slice(0, 5)).toEqual(
        ['ＭＳ Ｐゴシック', 'Ume P Gothic', 'IPAPGothic', 'Hiragino Sans', 'Hiragino Kaku Gothic ProN']);
    expect(families).toContain('Noto Sans CJK JP');
    expect(families.at(-1)).toBe('sans-serif');
});
