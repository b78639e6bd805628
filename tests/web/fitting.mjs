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

// For each button (hidden ones shown for the measure) and the window's
// caption: whether its text lies wholly inside it.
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
        return results;
    });
}
