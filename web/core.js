// The core, typed: each function of web/bindings.cpp as a JavaScript function
// of strings and numbers. Nothing else in the page talks to WebAssembly.
//
//   const core = await loadCore();
//   core.start(',');                 // {texts: {1: '100', 2: '8', ...}, error: null}
//   core.edited(2, '10');            // {texts: {26: '1,25', ...}, error: null}
//   core.key(2, '.').key             // ',' (the separator), or '' when refused
import createZelCore from './zelcore.js';

export async function loadCore() {
    // The page's head starts compiling the core as the page arrives
    // (self.zelWasm); without it, the core fetches and compiles itself.
    const compiled = await self.zelWasm;
    const m = await createZelCore(compiled ? {
        instantiateWasm(imports, done) {
            WebAssembly.instantiate(compiled, imports).then((instance) => done(instance, compiled));
            return {};
        },
    } : {});
    const fn = (name, args) => m.cwrap(name, 'string', args);
    const json = (f) => (...a) => JSON.parse(f(...a));
    const start = json(fn('zel_start', ['number', 'number', 'string']));
    const key = json(fn('zel_key', ['number', 'number']));
    const edited = json(fn('zel_edited', ['number', 'string']));
    const tick = json(fn('zel_tick', []));
    const mode = json(fn('zel_mode', ['number']));
    const page = json(fn('zel_page', ['number']));
    const csv = fn('zel_csv', []);
    const text = fn('zel_text', []);
    const ics = fn('zel_ics', ['number', 'number', 'number', 'number', 'number']);
    const errorClosed = m.cwrap('zel_error_closed', null, []);
    const code = (s) => s.charCodeAt(0);
    return {
        // A new session under `separator`; `typed` holds the inputs' texts
        // written with `previous`, each typed again.
        start: (separator, previous = separator, typed = {}) =>
            start(code(separator), code(previous), JSON.stringify(typed)),
        key(field, ch) {
            const r = key(field, code(ch));
            r.key = r.key ? String.fromCharCode(r.key) : '';
            return r;
        },
        edited,
        tick,
        mode,
        errorClosed,
        csv,
        text,
        // The calendar of variant 0 or 1 from the week of `date` (a Date).
        ics: (variant, date) =>
            ics(variant, date.getFullYear(), date.getMonth() + 1, date.getDate(),
                Math.floor(Date.now() / 1000)),
        page: (letter) => page(letter ? 1 : 0),
    };
}
