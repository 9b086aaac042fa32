// Writes the site's index.html while the site is built: the page's markup
// (web/view.js) from the core's description of the window, showing the
// core's start texts, so that the first plan is on the page as soon as the
// HTML has arrived; and what the page's scripts need before the core has
// loaded (key rules, modes, the start texts under each separator). It runs
// under node with the build's own core (zelnode.js: web/describe.cpp over
// the same session as the page's core), so the page is described once, by
// the layers.
//
//   node web/prerender.mjs CORE.js TEMPLATE.html FIRST.js OUT.html
import {readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {resolve} from 'node:path';

import {html, page} from './view.js';

const [corePath, templatePath, firstPath, outPath] = process.argv.slice(2);
const createCore = createRequire(import.meta.url)(resolve(corePath));
const core = await createCore();
const describe = core.cwrap('zel_describe', 'string', []);
const start = core.cwrap('zel_start', 'string', ['number', 'number', 'string']);

const d = JSON.parse(describe());
function startTexts(separator) {
    const code = separator.charCodeAt(0);
    const answer = JSON.parse(start(code, code, '{}'));
    if (answer.error) throw new Error(`the start texts under '${separator}': ${answer.error}`);
    return answer.texts;
}
const texts = {',': startTexts(','), '.': startTexts('.')};

// JSON inside a <script>: no "<", so no "</script>" can close it early.
const data = JSON.stringify({caption: d.caption.trim(), keyRules: d.keyRules, modes: d.modes,
    start: texts}).replace(/</g, '\\u003c');
const template = readFileSync(templatePath, 'utf8');
const parts = {
    '<!-- page -->': html(page(d, texts[','])),
    '<!-- data -->': `<script type="application/json" id="zel-data">${data}</script>`,
    '<!-- first plan -->': `<script>\n${readFileSync(firstPath, 'utf8').trim()}\n</script>`,
};
let out = template;
for (const [mark, text] of Object.entries(parts)) {
    if (!out.includes(mark)) throw new Error(`${templatePath}: no ${mark}`);
    out = out.replace(mark, () => text);
}
writeFileSync(outPath, out);
