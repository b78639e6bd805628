// The pictures on screen are the files as the program's own reader decodes
// them, pixel for pixel, in the canvas at their own size; the stamp goes into
// those pixels; and with no picture store (no worker yet, or none in this
// browser) every showing fetches the file afresh. The store's own rules are
// in store.test.mjs.
import { test, expect } from '@playwright/test';
import { writeFileSync, copyFileSync } from 'node:fs';
import { forms } from './bitmaps.mjs';
import {
    click, expectCanvasEquals, expectPicture, expectStamped, expectState, folderServer, frames, idle,
    openGame, pictureFile, pictureFolder, readerPixels, snap, startPicturePixels,
} from './panyura.mjs';

test('the built-in start picture at start, stretched to 300 × 300 without smoothing', async ({ page }, testInfo) => {
    await openGame(page, { seed: 1 });
    await expectCanvasEquals(page, startPicturePixels(), 'start picture');
    const canvas = page.locator('#picture');
    const box = await canvas.boundingBox();
    expect({ width: box.width, height: box.height }).toEqual({ width: 300, height: 300 });
    await expect(canvas).toHaveCSS('image-rendering', 'pixelated');
    await snap(page, testInfo, 'start-picture');
});

test('each arrival frame in turn, as the reader decodes it', async ({ page }) => {
    await openGame(page, { seed: 1 });
    // When frame n is asked for, frame n - 1 has been painted.
    const seen = [];
    await page.route('**/cg/*.bmp', async (route) => {
        const name = new URL(route.request().url()).pathname.match(/(\w+)\.bmp$/)[1];
        const previous = Number(name) - 1;
        if (previous >= 1) {
            try {
                await expectPicture(page, String(previous), `frame ${previous}`);
                seen.push(String(previous));
            } catch (error) {
                seen.push(`frame ${previous}: ${error.message.split('\n')[0]}`);
            }
        }
        await route.continue();
    });
    await click(page, 'start_b');
    await idle(page);
    await expectState(page, 'Arrived');
    await expectPicture(page, '14', 'frame 14');
    expect(seen).toEqual(frames.slice(0, 13));
});

// Every reaction picture is served for whichever reaction is drawn.
for (const reaction of ['naku', 'naku2', 'naku3', 'sabi', 'komaru']) {
    test(`scolding on ${reaction}: its pixels, with "コラ！" black on a white box at the top left`, async ({ page }, testInfo) => {
        await openGame(page, { seed: 1 });
        await page.route(/\/cg\/(naku|naku2|naku3|sabi|komaru)\.bmp$/, (route) =>
            route.fulfill({ path: pictureFile(reaction), contentType: 'image/bmp' }));
        await click(page, 'start_b');
        await idle(page);
        await click(page, 'sikaru_b');
        await idle(page);
        await expectState(page, 'Scolded');
        await expectStamped(page, readerPixels(pictureFile(reaction)), reaction);
        await snap(page, testInfo, `scolded-${reaction}`);
    });
}

// Other forms of bitmap file, served as every arrival frame.
for (const [form, make] of Object.entries(forms)) {
    test(`a picture of ${form} shows as the reader decodes it`, async ({ page }, testInfo) => {
        const file = testInfo.outputPath('picture.bmp');
        writeFileSync(file, make(readerPixels(pictureFile('naku'))));
        const reference = readerPixels(file);
        await openGame(page, { seed: 1 });
        await page.route(/\/cg\/\d+\.bmp$/, (route) => route.fulfill({ path: file, contentType: 'image/bmp' }));
        await click(page, 'start_b');
        await idle(page);
        await expectState(page, 'Arrived');
        await expectCanvasEquals(page, reference, form);
        const box = await page.locator('#picture').boundingBox();
        expect({ width: box.width, height: box.height }, 'the box stays 300 × 300').toEqual({ width: 300, height: 300 });
        await snap(page, testInfo, 'shown');
    });
}

test('with no picture store, a picture changed between two showings shows changed', async ({ page }, testInfo) => {
    const folder = pictureFolder(testInfo);
    const server = await folderServer(folder);
    try {
        // Seed 1, doing nothing: naku, then picture 1, then once more starts over.
        await openGame(page, { seed: 1, base: server.base });
        for (const id of ['start_b', 'sikaru_b', 'yameru_b', 're_b']) {
            await click(page, id);
            await idle(page);
        }
        await expectState(page, 'Waiting');
        await expectPicture(page, '1');
        copyFileSync(pictureFile('warau'), `${folder}/14.bmp`);
        await click(page, 'start_b');
        await idle(page);
        await expectState(page, 'Arrived');
        await expectPicture(page, 'warau', 'the new 14.bmp');
        await snap(page, testInfo, 'changed-frame');
        // Every showing was a request of its own, though everything was sent cacheable.
        expect(server.pictureRequests()).toEqual([...frames, 'naku', '1', ...frames]);
    } finally {
        await server.close();
    }
});

test('an empty file shows an empty picture and no error', async ({ page }) => {
    await openGame(page, { seed: 1 });
    await page.route('**/cg/14.bmp', (route) => route.fulfill({ body: Buffer.alloc(0), contentType: 'image/bmp' }));
    await click(page, 'start_b');
    await idle(page);
    await expectState(page, 'Arrived');
    expect(await page.locator('dialog[open]').count()).toBe(0);
});
