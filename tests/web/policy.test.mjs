// The page under the strict Content-Security-Policy that many hosts send: no
// inline script or style, no data: image, scripts only from the page's own
// origin and the module compiled by the browser. Every response carries the
// header; any violation, console error or page error fails the test.
import { test, expect } from '@playwright/test';
import {
    click, dismissBox, expectBox, expectCanvasEquals, expectPicture, expectStamped, expectState, idle, mainWindow,
    openGame, pictureFile, readerPixels, startPicturePixels,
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

// The page's first script draws the start picture before the page's first
// frame, even when that script is slow to come.
test('the start picture is in the first frame', async ({ page }) => {
    const checkClean = await servedUnderPolicy(page);
    await page.route('**/start.js', async (route) => {
        await new Promise((resolve) => setTimeout(resolve, 500));
        const response = await route.fetch();
        await route.fulfill({ response, headers: { ...response.headers(), 'content-security-policy': policy } });
    });
    await page.addInitScript(() => {
        const draw = CanvasRenderingContext2D.prototype.putImageData;
        CanvasRenderingContext2D.prototype.putImageData = function (...args) {
            if (this.canvas.id === 'picture') window.__startDrawn ??= performance.now();
            return draw.apply(this, args);
        };
    });
    await page.goto('index.html');
    await idle(page);
    const { drawn, firstPaint } = await page.evaluate(() => ({
        drawn: window.__startDrawn,
        firstPaint: performance.getEntriesByName('first-paint')[0]?.startTime,
    }));
    expect(drawn, 'the start picture is drawn').toBeGreaterThan(0);
    expect(firstPaint, 'the page has painted').toBeGreaterThan(0);
    expect(drawn, 'the start picture is drawn before the first paint').toBeLessThan(firstPaint);
    await checkClean();
});
