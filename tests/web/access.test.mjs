// What assistive technology sees: the page's language and title, the window
// named by its caption, the buttons by their captions with the hidden ones
// out of the tree, and the picture as an image described in Japanese.
import { test, expect } from '@playwright/test';
import { writeFileSync } from 'node:fs';
import { forcedLookIn } from './fitting.mjs';
import {
    caption, captions, click, dismissBox, expectBox, idle, mainWindow, openGame, states, tabOrder, title, toneCount,
} from './panyura.mjs';

const japanese = /[\u3040-\u30ff\u4e00-\u9fff]/;

test('the page: Japanese, titled ぱにゅら, sized for a phone', async ({ page }) => {
    await openGame(page, { seed: 1 });
    await expect(page.locator('html')).toHaveAttribute('lang', 'ja');
    await expect(page).toHaveTitle(title);
    await expect(page.locator('meta[name="viewport"]')).toHaveAttribute('content', /width=device-width/);
    await expect(page.getByRole('main', { name: caption, exact: true })).toHaveCount(1);
    await expect(mainWindow(page).getByText(caption, { exact: true }), 'the caption bar').toBeVisible();
    await expect(page.getByRole('button', { name: '閉じる', exact: true })).toHaveCount(1);
});

test('in each state only the visible buttons are in the tree, named by their captions', async ({ page }, testInfo) => {
    await openGame(page, { seed: 1 });
    const labels = [];
    for (const [state, next] of [['Waiting', 'start_b'], ['Arrived', 'sikaru_b'], ['Scolded', 'yameru_b'],
        ['Answered', null]]) {
        for (const id of tabOrder) {
            const visible = states[state].includes(id);
            const button = page.getByRole('button', { name: captions[id], exact: true });
            await expect(button, `${captions[id]} in ${state}`).toHaveCount(visible ? 1 : 0);
            if (visible) await expect(button).toHaveId(id);
            else await expect(page.locator(`#${id}`)).toHaveAttribute('hidden', '');
        }
        const picture = page.getByRole('img');
        await expect(picture).toHaveCount(1);
        await expect(picture).toHaveId('picture');
        const label = await picture.getAttribute('aria-label');
        expect(label, `the picture's label in ${state}`).toMatch(japanese);
        labels.push(label);
        writeFileSync(testInfo.outputPath(`${state}.aria.yml`), await mainWindow(page).ariaSnapshot());
        if (next) {
            await click(page, next);
            await idle(page);
        }
    }
    // The label follows the picture: the empty scene, the last frame, a crying ムニョロ, the neutral picture.
    expect(new Set(labels.slice(0, 3)).size, `labels: ${labels.join(' / ')}`).toBe(3);
});

test('a button pressed by assistive technology, without a pointer, is clicked and starts the sound', async ({ page }) => {
    await openGame(page, { seed: 1 });
    // What a screen reader's activation sends: a click event with no pointer before it.
    await page.locator('#start_b').evaluate((b) => b.click());
    await idle(page);
    await expect(page.getByRole('button', { name: captions.sikaru_b, exact: true })).toHaveCount(1);
    await page.locator('#sikaru_b').evaluate((b) => b.click());
    await idle(page);
    await expect(page.getByRole('button', { name: captions.yameru_b, exact: true })).toHaveCount(1);
    // The clicks were gestures: the sound woke, and the scolding beeped.
    expect(await page.evaluate(() => window.__audioContexts.length)).toBe(1);
    expect(await toneCount(page)).toBe(1);
});

test('after each handler a polite live region tells what the picture shows, stamp included', async ({ page }) => {
    await openGame(page, { seed: 1 });
    const status = page.locator('#status');
    await expect(status).toHaveAttribute('aria-live', 'polite');
    const told = async () => (await status.textContent()).replace(/\u200b/g, '');
    for (const [id, shows] of [['start_b', 'こちらを向いたムニョロ'], ['sikaru_b', /^泣いているムニョロ、「コラ！」の文字$/],
        ['yameru_b', '横を向いて立っているムニョロ'], ['re_b', '横を向いて立っているムニョロ']]) {
        await click(page, id);
        await idle(page);
        expect(await told(), `after ${id}`).toMatch(shows);
        expect(await told(), `after ${id}: the picture's own description`)
            .toBe(await page.locator('#picture').getAttribute('aria-label'));
    }
    // The same picture twice is told twice: the region's text changed.
    await click(page, 'start_b');
    await idle(page);
    await click(page, 'sikaru_b');
    await idle(page);
    await click(page, 'yameru_b');
    await idle(page);
    const first = await status.textContent();
    await click(page, 're_b');
    await idle(page);
    expect(await status.textContent()).not.toBe(first);
});

test('when the focused button goes, the window has the focus and is described by its picture', async ({ page }) => {
    await openGame(page, { seed: 1 });
    await page.keyboard.press('Enter');  // start_b, focused at start, goes
    await idle(page);
    await expect(mainWindow(page)).toBeFocused();
    await expect(mainWindow(page)).toHaveAccessibleName(caption);
    await expect(mainWindow(page)).toHaveAccessibleDescription('こちらを向いたムニョロ');
});

test('each box is described by its text', async ({ page }) => {
    // Seed 80: the first scolding brings the scold message.
    await openGame(page, { seed: 80 });
    await click(page, 'start_b');
    await idle(page);
    await click(page, 'sikaru_b');
    const box = page.getByRole('dialog', { name: title });
    await expect(box).toHaveAccessibleDescription('ムニョロのほっぺに涙がボロボロこぼれた');
});

test('the end page is a main landmark with a heading', async ({ page }) => {
    await openGame(page, { seed: 1 });
    await page.locator('#close').click();
    await expect(page.getByRole('main')).toHaveCount(1);
    await expect(page.getByRole('main').getByRole('heading', { level: 1 })).toHaveText('ぱにゅらは終了しました。');
    await expect(page.getByRole('main').getByRole('link')).toHaveText('もう一度はじめる');
});

// High contrast: what a screenshot shows of each control's edges and the captions.
async function forcedLook(page, selector) {
    const shot = await page.screenshot();
    return page.evaluate(forcedLookIn, { base64: shot.toString('base64'), selector });
}

test('in high contrast every push button and close box keeps its edge, and an inactive caption looks apart', async ({ page }) => {
    await page.emulateMedia({ forcedColors: 'active' });
    // Seed 80: the first scolding brings the scold message.
    await openGame(page, { seed: 80 });
    const noMisses = { left: 0, top: 0, right: 0, bottom: 0 };
    const controls = '#close, #client button, dialog[open] .caption .close';
    let active;
    for (const [state, next] of [['Waiting', 'start_b'], ['Arrived', 'sikaru_b'], ['Scolded', 'yameru_b'], ['Answered', null]]) {
        const { edges, captions } = await forcedLook(page, controls);
        expect(Object.keys(edges).sort(), state).toEqual(['close', ...states[state]].sort());
        for (const [control, misses] of Object.entries(edges)) expect(misses, `${state}: ${control}`).toEqual(noMisses);
        active ??= captions.window;
        expect(captions.window, `${state}: the window's caption, active`).toBe(active);
        if (!next) break;
        await click(page, next);
        if (next === 'sikaru_b') {
            await expectBox(page, 'message', 'ムニョロのほっぺに涙がボロボロこぼれた');
            const box = await forcedLook(page, controls);
            expect(box.edges['message close'], 'the box\'s close box').toEqual(noMisses);
            expect(box.captions.box, 'the box\'s caption, active').toBe(active);
            expect(box.captions.window, 'the window\'s caption, inactive under the box').not.toBe(active);
            await dismissBox(page, 'message');
        }
        await idle(page);
    }
});
