// Checks the list of functions that Asyncify leaves uninstrumented against
// a build of the module with its function names. Fails when a pattern names
// no function of the module (a rename left it behind), or when it names a
// function that waits: one that reaches a waiting import through direct
// calls. Why direct calls only: Asyncify itself takes every indirect call for
// one that may wait, which is what the list is there to overrule.
//   node check_asyncify.mjs NAMED.wasm WAITING_IMPORTS,… PATTERN…
import { execFileSync } from 'node:child_process';

const [wasm, waitingList, ...patterns] = process.argv.slice(2);
const text = execFileSync('wasm-dis', [wasm], { encoding: 'utf8', maxBuffer: 1 << 28 });
const unescape = (name) => name.replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));

// Each defined function and the functions it calls directly.
const calls = new Map();
let current = null;
for (const line of text.split('\n')) {
    const defined = line.match(/^ \(func \$(\S+)/);
    if (defined) {
        current = unescape(defined[1]);
        calls.set(current, new Set());
    } else if (current) {
        for (const call of line.matchAll(/\(call \$(\S+)/g)) calls.get(current).add(unescape(call[1]));
    }
}

const waits = new Set(waitingList.split(','));
for (let grown = true; grown;) {
    grown = false;
    for (const [name, callees] of calls) {
        if (!waits.has(name) && [...callees].some((callee) => waits.has(callee))) {
            waits.add(name);
            grown = true;
        }
    }
}

const matcher = (pattern) => new RegExp(`^${pattern.split('*').map((part) => part.replace(/[.+?^${}()|[\]\\]/g, '\\$&'))
    .join('.*')}$`, 's');
const faults = [];
for (const pattern of patterns) {
    const matches = [...calls.keys()].filter((name) => matcher(pattern).test(name));
    if (matches.length === 0) faults.push(`${pattern} names no function of the module`);
    for (const name of matches.filter((n) => waits.has(n))) faults.push(`${pattern} names ${name}, which waits`);
}
if (faults.length) {
    console.error(`Asyncify's list of functions that never wait (src/web/CMakeLists.txt):\n  ${faults.join('\n  ')}`);
    process.exit(1);
}
