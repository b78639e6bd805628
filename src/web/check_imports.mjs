// Fails when the module's imports use syntax that the module build's own
// optimizer mishandles: it stops on `?.` and `??`, and silently drops a
// declaration that takes an object or array apart. So the file must parse as
// ES2019 and hold no destructuring pattern. Writes STAMP when it passes.
//   node check_imports.mjs ACORN_DIR imports.js STAMP
import { createRequire } from 'node:module';
import { readFileSync, writeFileSync } from 'node:fs';

const [acornDir, file, stamp] = process.argv.slice(2);
const acorn = createRequire(`${acornDir}/`)('./dist/acorn.js');
const source = readFileSync(file, 'utf8');

const fail = (at, what) => {
    const { line, column } = acorn.getLineInfo(source, at);
    console.error(`${file}:${line}:${column + 1}: ${what}, which the module's build does not take`);
    process.exit(1);
};

let tree;
try {
    tree = acorn.parse(source, { ecmaVersion: 2019, sourceType: 'script', locations: true });
} catch (error) {
    fail(error.pos ?? 0, `not ES2019 (${error.message})`);
}

const patterns = ['ObjectPattern', 'ArrayPattern', 'RestElement'];
const visit = (node) => {
    if (!node || typeof node.type !== 'string') return;
    if (patterns.includes(node.type)) fail(node.start, 'a destructuring pattern');
    for (const value of Object.values(node)) {
        if (Array.isArray(value)) value.forEach(visit);
        else if (value && typeof value === 'object') visit(value);
    }
};
visit(tree);
writeFileSync(stamp, '');
