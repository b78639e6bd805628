// The stamp's pixels are the Windows program's (the mask made under Wine), on
// every device: the same at every device pixel ratio, on a desktop and on a
// phone, whatever fonts the machine has and however it smooths text.
import { test } from '@playwright/test';
import { expectStamped, expectState, idle, openGame, pictureFile, readerPixels, snap } from './panyura.mjs';

const devices = [
    { name: 'desktop, device pixel ratio 1', use: { deviceScaleFactor: 1 } },
    { name: 'desktop, device pixel ratio 2', use: { deviceScaleFactor: 2 } },
    { name: 'desktop, device pixel ratio 3', use: { deviceScaleFactor: 3 } },
    { name: 'phone, device pixel ratio 3', use: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
        isMobile: true, hasTouch: true } },
    { name: 'phone in landscape, device pixel ratio 2', use: { viewport: { width: 844, height: 390 },
        deviceScaleFactor: 2, isMobile: true, hasTouch: true } },
];

for (const device of devices) {
    test.describe(device.name, () => {
        test.use(device.use);
        test('the stamp is the mask of the Windows program\'s pixels', async ({ page }, testInfo) => {
            await openGame(page, { seed: 1 });
            await page.route(/\/cg\/(naku|naku2|naku3|sabi|komaru)\.bmp$/, (route) =>
                route.fulfill({ path: pictureFile('naku'), contentType: 'image/bmp' }));
            const press = device.use.hasTouch ? (id) => page.locator(`#${id}`).tap() : (id) => page.locator(`#${id}`).click();
            await press('start_b');
            await idle(page);
            await press('sikaru_b');
            await idle(page);
            await expectState(page, 'Scolded');
            await expectStamped(page, readerPixels(pictureFile('naku')), 'naku');
            await snap(page, testInfo, 'scolded');
        });
    });
}
