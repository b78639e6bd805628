// Bitmap files of other forms than the shipped ones, made from a picture's
// RGB pixels, to show that the page draws whatever the reader decodes.
const fileHeaderSize = 14;

function fileHeader(size, offset) {
    const b = Buffer.alloc(fileHeaderSize);
    b.write('BM', 0, 'latin1');
    b.writeUInt32LE(size, 2);
    b.writeUInt32LE(offset, 10);
    return b;
}

function infoHeader({ width, height, bits, compression = 0, imageSize = 0, colours = 0 }) {
    const b = Buffer.alloc(40);
    b.writeUInt32LE(40, 0);
    b.writeInt32LE(width, 4);
    b.writeInt32LE(height, 8);
    b.writeUInt16LE(1, 12);
    b.writeUInt16LE(bits, 14);
    b.writeUInt32LE(compression, 16);
    b.writeUInt32LE(imageSize, 20);
    b.writeUInt32LE(colours, 32);
    return b;
}

function file(headers, pixels) {
    const offset = fileHeaderSize + headers.reduce((n, h) => n + h.length, 0);
    return Buffer.concat([fileHeader(offset + pixels.length, offset), ...headers, pixels]);
}

const stride = (width, bits) => Math.ceil((width * bits) / 32) * 4;

function rows(picture, bits, topDown, put) {
    const { width, height } = picture;
    const s = stride(width, bits);
    const out = Buffer.alloc(s * height);
    for (let y = 0; y < height; ++y) {
        const fileRow = topDown ? y : height - 1 - y;
        for (let x = 0; x < width; ++x) {
            const i = (y * width + x) * 3;
            put(out, fileRow * s, x, picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]);
        }
    }
    return out;
}

function palette(picture) {
    const index = new Map();
    for (let i = 0; i < picture.rgb.length; i += 3) {
        const key = (picture.rgb[i] << 16) | (picture.rgb[i + 1] << 8) | picture.rgb[i + 2];
        if (!index.has(key)) index.set(key, index.size);
    }
    if (index.size > 256) throw new Error('more than 256 colours');
    return index;
}

function indexOf(index, r, g, b) {
    return index.get((r << 16) | (g << 8) | b);
}

function colourTable(index, entrySize) {
    const t = Buffer.alloc(index.size * entrySize);
    for (const [key, i] of index) {
        t[i * entrySize] = key & 0xff;
        t[i * entrySize + 1] = (key >> 8) & 0xff;
        t[i * entrySize + 2] = key >> 16;
    }
    return t;
}

function masks(...values) {
    const b = Buffer.alloc(4 * values.length);
    values.forEach((v, i) => b.writeUInt32LE(v, 4 * i));
    return b;
}

function rle8(picture, index) {
    const bytes = [];
    for (let y = picture.height - 1; y >= 0; --y) {
        let x = 0;
        while (x < picture.width) {
            const at = (px) => { const i = (y * picture.width + px) * 3;
                return indexOf(index, picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]); };
            const value = at(x);
            let run = 1;
            while (x + run < picture.width && run < 255 && at(x + run) === value) ++run;
            bytes.push(run, value);
            x += run;
        }
        bytes.push(0, 0);
    }
    bytes.push(0, 1);
    return Buffer.from(bytes);
}

// Each form: a name and the file made from the picture.
export const forms = {
    '24 bits per pixel': (p) => file([infoHeader({ ...p, bits: 24 })],
        rows(p, 24, false, (o, r, x, R, G, B) => { o[r + 3 * x] = B; o[r + 3 * x + 1] = G; o[r + 3 * x + 2] = R; })),
    '24 bits per pixel, top row first': (p) => file([infoHeader({ ...p, height: -p.height, bits: 24 })],
        rows(p, 24, true, (o, r, x, R, G, B) => { o[r + 3 * x] = B; o[r + 3 * x + 1] = G; o[r + 3 * x + 2] = R; })),
    '32 bits per pixel with bit-field masks': (p) => file(
        [infoHeader({ ...p, bits: 32, compression: 3 }), masks(0xff0000, 0x00ff00, 0x0000ff)],
        rows(p, 32, false, (o, r, x, R, G, B) => o.writeUInt32LE(((R << 16) | (G << 8) | B) >>> 0, r + 4 * x))),
    '16 bits per pixel, 5-6-5 masks': (p) => file(
        [infoHeader({ ...p, bits: 16, compression: 3 }), masks(0xf800, 0x07e0, 0x001f)],
        rows(p, 16, false, (o, r, x, R, G, B) => o.writeUInt16LE(((R >> 3) << 11) | ((G >> 2) << 5) | (B >> 3), r + 2 * x))),
    '1 bit per pixel': (p) => file([infoHeader({ ...p, bits: 1, colours: 2 }), Buffer.from([0, 0, 0, 0, 255, 255, 255, 0])],
        rows(p, 1, false, (o, r, x, R, G, B) => { if (R + G + B > 384) o[r + (x >> 3)] |= 0x80 >> (x & 7); })),
    '8 bits per pixel, RLE8': (p) => {
        const index = palette(p);
        const pixels = rle8(p, index);
        return file([infoHeader({ ...p, bits: 8, compression: 1, imageSize: pixels.length, colours: index.size }),
            colourTable(index, 4)], pixels);
    },
    '8 bits per pixel, 12-byte header': (p) => {
        const index = palette(p);
        const header = Buffer.alloc(12);
        header.writeUInt32LE(12, 0);
        header.writeUInt16LE(p.width, 4);
        header.writeUInt16LE(p.height, 6);
        header.writeUInt16LE(1, 8);
        header.writeUInt16LE(8, 10);
        const table = Buffer.concat([colourTable(index, 3), Buffer.alloc((256 - index.size) * 3)]);
        return file([header, table], rows(p, 8, false, (o, r, x, R, G, B) => { o[r + x] = indexOf(index, R, G, B); }));
    },
    '300 × 100, 24 bits per pixel': (p) => {
        const wide = { width: 300, height: 100, rgb: Buffer.alloc(300 * 100 * 3) };
        for (let y = 0; y < 100; ++y) {
            for (let x = 0; x < 300; ++x) {
                const from = (Math.floor((y * p.height) / 100) * p.width + Math.floor((x * p.width) / 300)) * 3;
                wide.rgb.set(p.rgb.subarray(from, from + 3), (y * 300 + x) * 3);
            }
        }
        return forms['24 bits per pixel'](wide);
    },
};
