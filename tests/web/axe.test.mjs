// axe, best practices included, in every state of the page, the boxes and the
// end page: no violation. The inactive caption's grey text is the one
// exception, as an inactive control's text is.
import { test, expect } from '@playwright/test';
import { createRequire } from 'node:module';
import { click, dismissBox, expectBox, expectState, idle, openGame } from './panyura.mjs';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

// The page's own Content-Security-Policy would refuse the injected checker.
test.use({ bypassCSP: true });

async function violations(page) {
    await page.addScriptTag({ path: axePath });
    const found = await page.evaluate(async () => {
        const result = await window.axe.run(document, { resultTypes: ['violations'] });
        return result.violations.map((v) => ({ id: v.id, nodes: v.nodes.map((n) => n.target.join(' ')) }));
    });
    const inactiveCaption = await page.evaluate(() =>
        document.querySelector('#window[data-active="false"] > .caption') !== null);
    return found
        .map((v) => (v.id === 'color-contrast' && inactiveCaption
            ? { ...v, nodes: v.nodes.filter((n) => !/^\.caption > span|#window > \.caption/.test(n)) } : v))
        .filter((v) => v.nodes.length);
}

test('no violation in any state, in the boxes, or on the end page', async ({ page }) => {
    // Seed 80: the first scolding brings the scold message.
    await openGame(page, { seed: 80 });
    const seen = {};
    const check = async (state) => { seen[state] = await violations(page); };
    await check('Waiting');
    await click(page, 'start_b');
    await idle(page);
    await expectState(page, 'Arrived');
    await check('Arrived');
    await click(page, 'sikaru_b');
    await expect(page.locator('dialog#message')).toHaveJSProperty('open', true);
    await check('the scold message');
    await dismissBox(page, 'message');
    await idle(page);
    await expectState(page, 'Scolded');
    await check('Scolded');
    await page.route('**/cg/warau*.bmp', (route) => route.fulfill({ status: 404, body: 'not found' }));
    await click(page, 'yasa_b');
    await expect(page.locator('dialog#error')).toHaveJSProperty('open', true);
    await check('the error box');
    await dismissBox(page, 'error');
    await idle(page);
    await expectState(page, 'Answered');
    await check('Answered');
    await page.locator('#close').click();
    await expect(page.locator('#ended')).toBeVisible();
    await check('the end page');
    expect(seen).toEqual(Object.fromEntries(Object.keys(seen).map((k) => [k, []])));
});
