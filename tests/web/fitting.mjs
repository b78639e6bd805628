// What the layout tests share: the window's fit-to-screen scale against the
// viewport, and every caption whole inside its control.
import { expect } from '@playwright/test';

// The fit-to-screen factor as the window shows it, what it should be for the
// viewport (the window's unscaled outer size against the viewport's), and the
// visible controls that lie outside the viewport.
export async function fit(page) {
    return page.evaluate(() => {
        const window = document.getElementById('window');
        const m = new DOMMatrix(getComputedStyle(window).transform);
        const outside = [...document.querySelectorAll('#window, #close, #client button')]
            .filter((e) => !e.hidden)
            .filter((e) => {
                const r = e.getBoundingClientRect();
                return r.left < -0.01 || r.top < -0.01 || r.right > innerWidth + 0.01 || r.bottom > innerHeight + 0.01;
            })
            .map((e) => e.id);
        return {
            matrix: [m.a, m.b, m.c, m.d],
            wanted: Math.min(1, innerWidth / window.offsetWidth, innerHeight / window.offsetHeight),
            outside,
        };
    });
}

export function expectFit(f, what) {
    const [a, b, c, d] = f.matrix;
    expect(a, `${what}: the factor`).toBeCloseTo(f.wanted, 3);
    expect(d, `${what}: the factor down`).toBeCloseTo(f.wanted, 3);
    expect([b, c], `${what}: neither turned nor skewed`).toEqual([0, 0]);
    expect(f.outside, `${what}: controls outside the viewport`).toEqual([]);
}

// For each button (hidden ones shown for the measure), the window's caption
// and an open box's OK and text: whether its text lies wholly inside it.
export async function captionFits(page) {
    return page.evaluate(() => {
        const results = [];
        for (const button of document.querySelectorAll('#client button')) {
            const hidden = button.hidden;
            button.hidden = false;
            const b = button.getBoundingClientRect(), t = button.firstChild.getBoundingClientRect();
            results.push({ control: button.id, inside: t.left >= b.left && t.right <= b.right && t.top >= b.top &&
                t.bottom <= b.bottom, text: [t.width, t.height], box: [b.width, b.height] });
            button.hidden = hidden;
        }
        const caption = document.querySelector('#window > .caption > span');
        results.push({ control: 'caption', inside: caption.scrollWidth <= caption.clientWidth &&
            caption.scrollHeight <= caption.parentElement.clientHeight, text: [caption.scrollWidth, caption.scrollHeight],
        box: [caption.clientWidth, caption.parentElement.clientHeight] });
        // An open box: its OK button's text and its own text, neither cut off.
        for (const box of document.querySelectorAll('dialog[open]')) {
            const ok = box.querySelector('button'), range = document.createRange();
            range.selectNodeContents(ok);
            const b = ok.getBoundingClientRect(), t = range.getBoundingClientRect();
            results.push({ control: `${box.id} OK`, inside: t.left >= b.left && t.right <= b.right && t.top >= b.top &&
                t.bottom <= b.bottom, text: [t.width, t.height], box: [b.width, b.height] });
            const text = box.querySelector('p.text');
            results.push({ control: `${box.id} text`, inside: text.scrollWidth <= text.clientWidth &&
                text.scrollHeight <= text.clientHeight, text: [text.scrollWidth, text.scrollHeight],
            box: [text.clientWidth, text.clientHeight] });
        }
        return results;
    });
}

// High contrast, read in the page from a screenshot of it (base64 PNG): for
// each visible control matching `selector`, the pixels of the outermost line
// on each side of its box that are not in the button-text colour; and the
// colour of each caption bar where no text is.
export async function forcedLookIn({ base64, selector }) {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const g = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const pixels = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const at = (x, y) => {
        const i = (y * bitmap.width + x) * 4;
        return `rgb(${pixels[i]}, ${pixels[i + 1]}, ${pixels[i + 2]})`;
    };
    const probe = document.createElement('span');
    probe.style.color = 'ButtonText';
    document.body.append(probe);
    const buttonText = getComputedStyle(probe).color;
    probe.remove();
    const edges = {};
    for (const e of document.querySelectorAll(selector)) {
        if (!e.checkVisibility()) continue;
        const r = e.getBoundingClientRect();
        const left = Math.round(r.left), top = Math.round(r.top), right = Math.round(r.right) - 1, bottom = Math.round(r.bottom) - 1;
        const misses = { left: 0, top: 0, right: 0, bottom: 0 };
        for (let y = top; y <= bottom; ++y) {
            if (at(left, y) !== buttonText) ++misses.left;
            if (at(right, y) !== buttonText) ++misses.right;
        }
        for (let x = left; x <= right; ++x) {
            if (at(x, top) !== buttonText) ++misses.top;
            if (at(x, bottom) !== buttonText) ++misses.bottom;
        }
        edges[e.id || `${e.closest('dialog')?.id} ${e.className}`] = misses;
    }
    const captionColour = (bar) => {
        const r = bar.getBoundingClientRect();
        return at(Math.round(r.right) - 30, Math.round(r.top) + 2);
    };
    const captions = {
        window: captionColour(document.querySelector('#window > .caption')),
        box: [...document.querySelectorAll('dialog[open] .caption')].map(captionColour)[0],
    };
    return { edges, captions };
}
