// The scenarios every engine plays, written once. Each runs in a fresh
// browser profile: run(t) gets t.open(options) for a page (options: viewport,
// touch, pictures: (folder) => change, server: a server of its own) and
// returns what the runner compares with Chromium's result of the same
// scenario in the same run, through `sameAsChromium(mine, chromium)`, which
// gives the problem found or null. A result's `note` is printed with it.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { captionFits, forcedLookIn } from '../fitting.mjs';
import {
    differences, frames, pictureFile, readerPixels, seededGame, stampedPixels, startPicturePixels, states,
} from '../panyura.mjs';
import { check, expectCanvas, poll } from './game.mjs';

const openFailure = (url) => `ﾌｧｲﾙ ${url} は開けません.`;
const notABitmap = 'ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です.';

const reader = (name) => readerPixels(pictureFile(name));
const stamped = (name) => stampedPixels(reader(name));

// The window fits the viewport, upright, and every control shown lies inside it.
function expectInside(geometry, step) {
    const { viewport, controls } = geometry;
    check(geometry.upright, `${step}: the window is drawn mirrored or upside down`);
    for (const c of controls) {
        check(c.left >= -0.5 && c.top >= -0.5 && c.right <= viewport.width + 0.5 && c.bottom <= viewport.height + 0.5,
            `${step}: ${c.id} at ${JSON.stringify(c)} lies outside the ${viewport.width} × ${viewport.height} viewport`);
    }
}

// The whole seeded game by mouse at a viewport, to the farewell and the end
// page: the buttons of each state inside the viewport, each picture as the
// reader decodes it, one beep per scolding and answer. Returns the window's
// scale and the canvas after each step, for Chromium's.
async function wholeGame(t, viewport) {
    const game = await t.open({ viewport, seed: seededGame.seed });
    const first = await game.geometry();
    const { x, y } = first.scale;
    check(Math.abs(x - y) < 0.001, `the window is scaled ${x} across but ${y} down`);
    const fit = Math.min(1, viewport.width / (first.window.right - first.window.left) * x,
        viewport.height / (first.window.bottom - first.window.top) * y);
    check(x <= fit + 0.001, `the window is scaled by ${x}, more than the ${fit} that fits the viewport`);
    const canvases = [];
    const step = async (name, reference) => {
        expectInside(await game.geometry(), name);
        canvases.push({ name, pixels: await expectCanvas(game, reference, name) });
    };
    await step('start', startPicturePixels());
    let beeps = 0;
    for (const [i, round] of seededGame.rounds.entries()) {
        const name = (what) => `round ${i + 1}, ${what}`;
        await game.click('start_b');
        await game.expectState('Arrived');
        await step(name('arrived'), reader(frames.at(-1)));
        await game.click('sikaru_b');
        if (round.message) {
            await game.expectBox('message', round.message);
            await step(name('scold message'), stamped(round.reaction));
            await game.dismissBox('message');
        }
        await game.expectState('Scolded');
        beeps += 1;
        check(await game.tones() === beeps, `${name('scolded')}: ${await game.tones()} beeps, not ${beeps}`);
        await step(name('scolded'), stamped(round.reaction));
        await game.click(round.answer);
        await game.expectState('Answered');
        beeps += 1;
        await step(name('answered'), reader(round.picture));
        await game.click('re_b');
        if (!round.farewell) {
            await game.expectState('Waiting');
            continue;
        }
        await game.expectBox('message', 'またアソボ♪');
        await game.dismissBox('message');
        await game.expectEnded();
        check(await game.tones() === beeps + 2, `the farewell: ${await game.tones() - beeps} beeps, not 2`);
    }
    return { scale: x, canvases, note: `scale ${x.toFixed(6)}` };
}

function sameScale(mine, chromium) {
    const d = Math.abs(mine.scale - chromium.scale);
    return d <= 0.001 ? null : `the window's scale ${mine.scale.toFixed(6)}, Chromium's ${chromium.scale.toFixed(6)}`;
}

function sameCanvas(mine, chromium) {
    for (const [i, { name, pixels }] of chromium.canvases.entries()) {
        const other = mine.canvases[i]?.pixels;
        if (!other) return `${name}: no canvas`;
        const reference = { width: pixels.width, height: pixels.height, rgb: Buffer.alloc(pixels.width * pixels.height * 3) };
        for (let p = 0, q = 0; q < reference.rgb.length; p += 4, q += 3) pixels.rgba.copy(reference.rgb, q, p, p + 3);
        const { count } = differences(other, reference);
        if (count) return `${name}: ${count} of ${pixels.width * pixels.height} canvas pixels differ from Chromium's`;
    }
    return null;
}

export const viewports = [[1024, 730], [390, 844], [844, 390], [667, 320], [447, 844]]
    .map(([width, height]) => ({ width, height }));

// Seed 2 by keyboard alone, as the Chromium keyboard tests play it: each key
// with the state and the focus after it (null: no button has the focus), or
// the box it opens.
const keyboardTrace = {
    seed: 2,
    steps: [
        [null, 'Waiting', 'start_b'],
        ['Enter', 'Arrived', null],
        ['Tab', 'Arrived', 'sikaru_b'], ['Tab', 'Arrived', 'sikaru_b'], ['Shift+Tab', 'Arrived', 'sikaru_b'],
        ['Space', 'Scolded', null, { stamped: 'sabi' }],
        ['Tab', 'Scolded', 'yameru_b'], ['Tab', 'Scolded', 'yasa_b'], ['Tab', 'Scolded', 'yameru_b'],
        ['Shift+Tab', 'Scolded', 'yasa_b'], ['Shift+Tab', 'Scolded', 'yameru_b'],
        ['ArrowRight', 'Scolded', 'yasa_b'], ['ArrowRight', 'Scolded', 'yameru_b'], ['ArrowDown', 'Scolded', 'yasa_b'],
        ['ArrowLeft', 'Scolded', 'yameru_b'], ['ArrowLeft', 'Scolded', 'yasa_b'], ['ArrowUp', 'Scolded', 'yameru_b'],
        ['ArrowDown', 'Scolded', 'yasa_b'],
        ['Escape', 'Scolded', 'yasa_b'], ['KeyA', 'Scolded', 'yasa_b'],
        ['Enter', 'Answered', null, { picture: 'warau2' }],
        ['Tab', 'Answered', 're_b'], ['Space', 'Waiting', null],
        ['Tab', 'Waiting', 'start_b'], ['Enter', 'Arrived', null], ['Tab', 'Arrived', 'sikaru_b'],
        ['Enter', null, null, { box: 'ムニョロは少し泣きそう' }],
        ['Enter', 'Scolded', 'yameru_b'],
        ['Enter', 'Answered', null, { picture: '1' }],
        ['Tab', 'Answered', 're_b'], ['Enter', 'Waiting', null], ['Tab', 'Waiting', 'start_b'], ['Enter', 'Arrived', null],
        ['Tab', 'Arrived', 'sikaru_b'], ['Enter', 'Scolded', null, { stamped: 'naku' }],
        ['Shift+Tab', 'Scolded', 'yasa_b'],
        ['Enter', 'Answered', null, { picture: 'warau2' }],
        ['Tab', 'Answered', 're_b'],
        ['Enter', null, null, { box: 'またアソボ♪' }],
        ['Escape', null, null, { ended: true }],
    ],
};

async function keyboardGame(t) {
    const game = await t.open({ seed: keyboardTrace.seed });
    for (const [i, [key, state, focus, then = {}]] of keyboardTrace.steps.entries()) {
        const step = `step ${i + 1}${key ? ` (${key})` : ''}`;
        try {
            if (key) await game.press(key);
            if (then.box) await game.expectBox('message', then.box);
            else if (then.ended) await game.expectEnded();
            else {
                await game.expectNoBox();
                await game.expectState(state);
                await game.expectFocus(focus);
            }
            if (then.stamped) await expectCanvas(game, stamped(then.stamped), then.stamped);
            if (then.picture) await expectCanvas(game, reader(then.picture), then.picture);
        } catch (error) {
            error.message = `${step}: ${error.message}`;
            throw error;
        }
    }
    const tones = await game.tones();
    check(tones === 8, `three scoldings, three answers and two farewell beeps make 8 tones, not ${tones}`);
}

// No AudioContext before the first gesture; after it the scolding's tone
// sounds in a running context.
async function audio(t) {
    const game = await t.open({ seed: 1 });
    const before = await game.page.evaluate(() => window.__audioContexts.length);
    check(before === 0, `${before} AudioContexts before the first gesture`);
    await game.click('start_b');
    await game.click('sikaru_b');
    await game.expectState('Scolded');
    check(await game.tones() === 1, 'the scolding starts one tone');
    await poll(() => game.page.evaluate(() => window.__audioContexts.map((c) => c.state)),
        (s) => s.length === 1 && s[0] === 'running', 'one AudioContext, running after the gesture');
}

// A visit fills the store; with the server stopped, the page opens again from
// its worker and plays a round with the pictures of the store.
async function offline(t) {
    const server = await t.server();
    const game = await t.open({ seed: 1, server });
    await poll(() => game.page.evaluate(async () => {
        if (!navigator.serviceWorker?.controller) return 'the page has no worker yet';
        if (!await caches.has('panyura-pictures')) return 'no picture store';
        const keys = await (await caches.open('panyura-pictures')).keys();
        return keys.filter((r) => /\/cg\/\w+\.bmp$/.test(r.url)).length;
    }), (n) => n === 21, 'the store holds the 21 pictures', 30_000);
    await server.stop();
    await game.open(`${server.base}index.html?seed=1`);
    await expectCanvas(game, startPicturePixels(), 'start picture, offline');
    const round = [['start_b', 'Arrived', reader('14')], ['sikaru_b', 'Scolded', stamped('naku')],
        ['yasa_b', 'Answered', reader('warau')], ['re_b', 'Waiting', reader('warau')]];
    for (const [button, state, picture] of round) {
        await game.click(button);
        await game.expectNoBox();
        await game.expectState(state);
        await expectCanvas(game, picture, `${state}, offline`);
    }
}

// Pictures that cannot be shown: the error box with the reader's text, or the
// open-failure text with the picture's URL.
const errorCases = [
    { what: 'a missing picture', change: (f) => rmSync(`${f}/1.bmp`), text: (base) => openFailure(`${base}cg/1.bmp`) },
    { what: 'a broken picture', change: (f) => writeFileSync(`${f}/2.bmp`, 'this is not a picture\n'), text: () => notABitmap },
];

async function errorBox(t, { change, text }) {
    const game = await t.open({ seed: 1, pictures: change });
    await game.click('start_b');
    await game.expectBox('error', text(t.base));
    await game.dismissBox('error');
    await game.expectState('Empty');
}

// One round by touch taps on a phone-sized screen.
async function touchRound(t) {
    const game = await t.open({ seed: 1, viewport: { width: 390, height: 844 }, touch: true });
    const round = [['start_b', 'Arrived', reader('14')], ['sikaru_b', 'Scolded', stamped('naku')],
        ['yasa_b', 'Answered', reader('warau')], ['re_b', 'Waiting', reader('warau')]];
    for (const [button, state, picture] of round) {
        await game.tap(button);
        await game.expectState(state);
        await expectCanvas(game, picture, `${state} by touch`);
    }
    const pointers = await game.page.evaluate(() => window.__pointers);
    check(pointers.length === 4 && pointers.every((p) => p === 'touch'), `pointer types ${pointers.join(', ')}: not touch`);
}

// The faces a browser may fall back to when the designed one is missing: the
// one Wine maps it to, the two that Debian and many phones carry, and the
// platform's default.
const faces = ['"Ume P Gothic"', '"IPAPGothic"', '"Noto Sans CJK JP"', 'sans-serif'];

// With the page's font list down to one face, every caption fits its control:
// the five buttons, the window's caption, and a box's OK and text.
async function captionsFit(t, face) {
    // Seed 80: the first scolding brings the scold message.
    const game = await t.open({ seed: 80, sheet: (css) => css.replace(/--font: "[^;]*;/, `--font: ${face};`) });
    const font = await game.page.evaluate(() => getComputedStyle(document.getElementById('start_b')).fontFamily);
    const unquoted = (list) => list.replace(/"/g, '');
    check(unquoted(font) === unquoted(face), `the buttons' font list is ${font}, not ${face}`);
    const expectFits = (fits, where) => {
        for (const f of fits) check(f.inside, `${where}: ${f.control}'s text ${f.text} does not fit in ${f.box}`);
    };
    expectFits(await captionFits(game.page), 'the window');
    await game.click('start_b');
    await game.expectState('Arrived');
    await game.click('sikaru_b');
    await game.expectBox('message', 'ムニョロのほっぺに涙がボロボロこぼれた');
    const inBox = (await captionFits(game.page)).filter((f) => f.control.startsWith('message'));
    check(inBox.length === 2, 'the open box\'s OK and text are measured');
    expectFits(inBox, 'the scold message');
}

// What a screenshot of the page shows in forced colours (see forcedLookIn).
async function forcedLook(game, selector) {
    const dir = mkdtempSync(path.join(tmpdir(), 'panyura-shot-'));
    try {
        const file = path.join(dir, 'shot.png');
        await game.page.screenshot(file);
        return await game.page.evaluate(forcedLookIn, { base64: readFileSync(file).toString('base64'), selector });
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}

// In forced colours every push button and close box shown has an edge in the
// button-text colour on all four sides, in each state and in a box; the
// window's caption looks apart while a box holds the focus.
async function forcedColours(t) {
    // Seed 80: the first scolding brings the scold message.
    const game = await t.open({ seed: 80, forcedColors: true });
    check(await game.page.evaluate(() => matchMedia('(forced-colors: active)').matches), 'forced colours are not active');
    const controls = '#close, #client button, dialog[open] .caption .close';
    const framed = (edges, where) => {
        for (const [control, misses] of Object.entries(edges)) {
            const sides = Object.entries(misses).filter(([, n]) => n).map(([side, n]) => `${side} ${n} px`);
            check(!sides.length, `${where}: ${control}'s edge is not in the button-text colour: ${sides.join(', ')}`);
        }
    };
    let active;
    for (const [state, next] of [['Waiting', 'start_b'], ['Arrived', 'sikaru_b'], ['Scolded', 'yameru_b'], ['Answered', null]]) {
        await game.expectState(state);
        const { edges, captions } = await forcedLook(game, controls);
        const shown = Object.keys(edges).sort().join(' ');
        check(shown === ['close', ...states[state]].sort().join(' '), `${state}: controls measured ${shown}`);
        framed(edges, state);
        active ??= captions.window;
        check(captions.window === active, `${state}: the window's caption is ${captions.window}, not ${active}`);
        if (!next) break;
        await game.click(next);
        if (next === 'sikaru_b') {
            await game.expectBox('message', 'ムニョロのほっぺに涙がボロボロこぼれた');
            const box = await forcedLook(game, controls);
            check(box.edges['message close'], 'the box\'s close box is not measured');
            framed({ 'the box\'s close box': box.edges['message close'] }, 'the scold message');
            check(box.captions.box === active, `the box's caption is ${box.captions.box}, not the active ${active}`);
            check(box.captions.window !== active, `the window's caption under the box is ${active}, as when active`);
            await game.dismissBox('message');
        }
    }
}

export const scenarios = [
    ...viewports.map((viewport) => ({
        name: `a whole seeded game by mouse at ${viewport.width} × ${viewport.height}`,
        run: (t) => wholeGame(t, viewport),
        sameAsChromium: (mine, chromium) => sameScale(mine, chromium) ?? sameCanvas(mine, chromium),
    })),
    { name: 'the keyboard game, Shift+Tab included', run: keyboardGame },
    { name: 'audio after the first gesture', run: audio },
    { name: 'offline after one visit, with the store', run: offline },
    ...errorCases.map((c) => ({ name: `the error text for ${c.what}`, run: (t) => errorBox(t, c) })),
    { name: 'touch taps', needs: 'touch', run: touchRound },
    ...faces.map((face) => ({ name: `every caption fits its control in ${face}`, run: (t) => captionsFit(t, face) })),
    { name: 'forced colours frame every button', needs: 'forcedColors', run: forcedColours },
];
