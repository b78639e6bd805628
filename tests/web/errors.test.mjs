// Pictures that cannot be shown, served from a folder of the test's own: the
// error box with the reader's text (or the open-failure text with the
// picture's absolute URL), and the game left as the failing handler left it.
import { test, expect } from '@playwright/test';
import { rmSync, writeFileSync } from 'node:fs';
import {
    click, dismissBox, expectBox, expectCanvasEquals, expectFocus, expectPicture, expectStamped, expectState,
    folderServer, idle, mainWindow, openGame, pictureFile, pictureFolder, readerPixels, snap, startPicturePixels,
    toneCount,
} from './panyura.mjs';

const openFailure = (url) => `ﾌｧｲﾙ ${url} は開けません.`;
const notABitmap = 'ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です.';
const readError = 'ｽﾄﾘｰﾑからの読み込みｴﾗｰ.';

// Seed 1 as the rules play it: the first scolding draws naku, a second one
// komaru; kindness draws warau.
const arrivalCases = [
    { what: 'a missing first frame', change: (f) => rmSync(`${f}/1.bmp`), failsOn: '1', left: 'start' },
    { what: 'a missing sixth frame', change: (f) => rmSync(`${f}/6.bmp`), failsOn: '6', left: '5' },
    { what: 'a network error on the third frame', abort: '3', failsOn: '3', left: '2' },
    { what: 'a server error on the fourth frame', status: [500, '4'], failsOn: '4', left: '3' },
    // As single-page-app hosts answer a missing file: their own page, with 200.
    { what: 'a host\'s HTML page in place of the fifth frame', status: [200, '5', 'text/html'], failsOn: '5', left: '4' },
    { what: 'a second frame that is not a bitmap', change: (f) => writeFileSync(`${f}/2.bmp`, 'this is not a picture\n'),
        text: notABitmap, left: '1' },
    { what: 'a second frame shorter than its file header',
        change: (f) => writeFileSync(`${f}/2.bmp`, Buffer.from('BM\0\0\0\0\0\0\0\0', 'latin1')), text: readError, left: '1' },
];

async function withFolder(testInfo, change, body) {
    const folder = pictureFolder(testInfo);
    change?.(folder);
    const server = await folderServer(folder);
    try {
        await body(server, folder);
    } finally {
        await server.close();
    }
}

async function expectErrorBox(page, text) {
    await expectBox(page, 'error', text);
    const box = page.getByRole('alertdialog', { name: 'ぱにゅら' });
    await expect(box).toBeVisible();
    await expect(box.getByRole('button')).toHaveText(['OK']);
}

for (const { what, change, abort, status, failsOn, text, left } of arrivalCases) {
    test(`an arrival stopped by ${what}`, async ({ page }, testInfo) => {
        await withFolder(testInfo, change, async (server) => {
            if (abort) await page.route(`**/cg/${abort}.bmp`, (route) => route.abort('connectionrefused'));
            if (status) {
                await page.route(`**/cg/${status[1]}.bmp`, (route) =>
                    route.fulfill({ status: status[0], contentType: status[2] ?? 'text/plain',
                        body: status[2] ? '<!doctype html><p>Not found, but here is our home page' : 'server error' }));
            }
            await openGame(page, { seed: 1, base: server.base });
            await click(page, 'start_b');
            await expectErrorBox(page, text ?? openFailure(`${server.base}cg/${failsOn}.bmp`));
            expect(await toneCount(page), 'the error box sounds its tone').toBe(1);
            await snap(page, testInfo, 'error-box');
            await dismissBox(page, 'error');
            await idle(page);
            // No button is left, the last frame shown stays, and no key has any effect.
            await expectState(page, 'Empty');
            if (left === 'start') await expectCanvasEquals(page, startPicturePixels(), 'start picture');
            else await expectPicture(page, left, `frame ${left}`);
            await expectFocus(page, null);
            for (const key of ['Enter', 'Space', 'Tab', 'Shift+Tab', 'ArrowRight']) await page.keyboard.press(key);
            await idle(page);
            await expectState(page, 'Empty');
            expect(await toneCount(page)).toBe(1);
            await snap(page, testInfo, 'left-behind');
            await click(page, 'close');
            await expect(mainWindow(page)).toHaveCount(0);
        });
    });
}

test('a failed scolding leaves しかる, and the next click draws again', async ({ page }, testInfo) => {
    const reactions = ['naku', 'naku2', 'naku3', 'sabi', 'komaru'];
    await withFolder(testInfo, (f) => reactions.forEach((r) => rmSync(`${f}/${r}.bmp`)), async (server) => {
        await openGame(page, { seed: 1, base: server.base });
        await click(page, 'start_b');
        await idle(page);
        await click(page, 'sikaru_b');
        await expectErrorBox(page, openFailure(`${server.base}cg/naku.bmp`));
        await dismissBox(page, 'error', 'Enter');
        await idle(page);
        // No stamp, no beep, no change of buttons; the clicked button keeps the focus.
        await expectState(page, 'Arrived');
        await expectPicture(page, '14');
        expect(await toneCount(page), 'only the error tone').toBe(1);
        await expectFocus(page, 'sikaru_b');
        await page.keyboard.press('Enter');
        await expectErrorBox(page, openFailure(`${server.base}cg/komaru.bmp`));
        await dismissBox(page, 'error', 'Escape');
        await idle(page);
        await expectState(page, 'Arrived');
    });
});

const answerCases = [
    { answer: 'yasa_b', missing: ['warau', 'warau2'], failsOn: 'warau' },
    { answer: 'yameru_b', missing: ['1'], failsOn: '1' },
];
for (const { answer, missing, failsOn } of answerCases) {
    test(`a failed ${answer} has answered and beeped, and keeps the scolded picture`, async ({ page }, testInfo) => {
        await withFolder(testInfo, null, async (server, folder) => {
            await openGame(page, { seed: 1, base: server.base });
            for (const id of ['start_b', 'sikaru_b']) {
                await click(page, id);
                await idle(page);
            }
            // The folder changes once the arrival has read its frames.
            missing.forEach((name) => rmSync(`${folder}/${name}.bmp`));
            await click(page, answer);
            await expectErrorBox(page, openFailure(`${server.base}cg/${failsOn}.bmp`));
            await dismissBox(page, 'error');
            await idle(page);
            await expectState(page, 'Answered');
            await expectStamped(page, readerPixels(pictureFile('naku')), 'naku');
            expect(await toneCount(page), 'the scolding beep, the answer beep, the error tone').toBe(3);
        });
    });
}
