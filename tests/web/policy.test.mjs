// The page under the strict Content-Security-Policy that many hosts send: no
// inline script or style, no data: image, scripts only from the page's own
// origin and the module compiled by the browser. Every response carries the
// header; any violation, console error or page error fails the test.
import { test, expect } from '@playwright/test';
import {
    click, dismissBox, expectBox, expectCanvasEquals, expectPicture, expectPixelsEqual, expectStamped, expectState, idle,
    mainWindow, openGame, pictureFile, readerPixels, startPicturePixels, stretchedPixels,
} from './panyura.mjs';

const policy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'";

function recordViolations() {
    window.__violations = [];
    addEventListener('securitypolicyviolation', (e) => {
        window.__violations.push(`${e.violatedDirective} ${e.blockedURI || '(inline)'} ${e.sourceFile}:${e.lineNumber}`);
    });
}

async function servedUnderPolicy(page) {
    const problems = [];
    page.on('console', (message) => {
        if (message.type() === 'error') problems.push(`console: ${message.text()}`);
    });
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    await page.route('**/*', async (route) => {
        const response = await route.fetch();
        await route.fulfill({ response, headers: { ...response.headers(), 'content-security-policy': policy } });
    });
    await page.addInitScript(recordViolations);
    return async () => {
        const violations = await page.evaluate(() => window.__violations);
        expect([...problems, ...violations.map((v) => `violation: ${v}`)]).toEqual([]);
    };
}

// Seed 5: no message on the way, and the first once more is the farewell.
test('a whole game under a strict Content-Security-Policy', async ({ page }) => {
    const checkClean = await servedUnderPolicy(page);
    await openGame(page, { seed: 5 });
    await expectCanvasEquals(page, startPicturePixels(), 'start picture');
    await expect(page.locator('#start_b')).toHaveCSS('font-size', '15px');
    const start = await page.locator('#start_b').boundingBox();
    const client = await page.locator('#client').boundingBox();
    expect({ x: start.x - client.x, y: start.y - client.y, width: start.width, height: start.height },
        'the button where the control table puts it').toEqual({ x: 0, y: 304, width: 301, height: 51 });

    await click(page, 'start_b');
    await idle(page);
    await expectState(page, 'Arrived');
    await expectPicture(page, '14', 'last arrival frame');
    await click(page, 'sikaru_b');
    await idle(page);
    await expectState(page, 'Scolded');
    await click(page, 'yasa_b');
    await idle(page);
    await expectState(page, 'Answered');
    await click(page, 're_b');
    await expectBox(page, 'message', 'またアソボ♪');
    await dismissBox(page, 'message', 'close box');
    await expect(mainWindow(page)).toHaveCount(0);
    await expect(page.locator('#ended')).toBeVisible();
    await checkClean();
});

// Seed 6: the first scolding draws naku with its message.
test('under the strict policy the scold message and the stamp show, and keys play', async ({ page }) => {
    const checkClean = await servedUnderPolicy(page);
    await openGame(page, { seed: 6 });
    await page.keyboard.press('Enter');
    await idle(page);
    await expectState(page, 'Arrived');
    await click(page, 'sikaru_b');
    await expectBox(page, 'message', 'ムニョロは泣いた');
    await dismissBox(page, 'message', 'Enter');
    await idle(page);
    await expectStamped(page, readerPixels(pictureFile('naku')), 'naku');
    await checkClean();
});

// The first frame shows the window with its start picture from the markup and
// the style sheet alone, however late the page's scripts come.
test('the start picture is in the first frame, before any script has come', async ({ page }) => {
    const checkClean = await servedUnderPolicy(page);
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route('**/start.js', async (route) => {
        await held;
        const response = await route.fetch();
        await route.fulfill({ response, headers: { ...response.headers(), 'content-security-policy': policy } });
    });
    await page.goto('index.html', { waitUntil: 'commit' });
    await page.waitForFunction(() => performance.getEntriesByName('first-paint').length > 0);
    const box = await page.locator('#picture').boundingBox();
    const shot = await page.screenshot({ clip: box });
    // The screenshot's pixels, decoded by the browser: createImageBitmap is
    // no image load, so the page's policy has no say in it.
    const shown = await page.evaluate(async (base64) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const g = canvas.getContext('2d');
        g.drawImage(bitmap, 0, 0);
        return { width: bitmap.width, height: bitmap.height, rgba: [...g.getImageData(0, 0, bitmap.width, bitmap.height).data] };
    }, shot.toString('base64'));
    const start = startPicturePixels();
    expectPixelsEqual({ ...shown, rgba: Uint8Array.from(shown.rgba) }, stretchedPixels(start, shown.width / start.width),
        'the first frame');
    expect(await page.evaluate(() => document.getElementById('start-picture') !== null), 'still the markup').toBe(true);

    release();
    await idle(page);
    expect(await page.locator('#start-picture').count(), 'the markup gives way to the canvas').toBe(0);
    await expectCanvasEquals(page, startPicturePixels(), 'start picture');
    await click(page, 'start_b');
    await expectState(page, 'Arrived');
    await checkClean();
});
