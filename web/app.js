// The page: built from the core's description of the window (its rows,
// looks, names, grids and modes), carrying texts in and out as the windows'
// fields do. Nothing here computes, filters or formats a number: every key,
// edit, tick and mode goes to the core, and every text it answers is shown
// as it is.
import {loadCore} from './core.js';
import {followBrowserPrint, printPlans} from './print.js';

// --- Small helpers ---

function el(tag, attrs = {}, ...children) {
    const e = document.createElement(tag);
    for (const [k, v] of Object.entries(attrs)) {
        if (v === false || v === null || v === undefined) continue;
        if (k === 'class') e.className = v;
        else if (k === 'text') e.textContent = v;
        else if (k.startsWith('on')) e.addEventListener(k.slice(2), v);
        else e.setAttribute(k, v === true ? '' : v);
    }
    for (const c of children) if (c) e.append(c);
    return e;
}

// The controls of one container grouped into lines, as the window places
// them: a control joins the line whose band holds its vertical middle; each
// line reads left to right.
function linesOf(rows) {
    const lines = [];
    for (const r of [...rows].sort((a, b) => a.y - b.y || a.x - b.x)) {
        const mid = r.y + r.h / 2;
        const line = lines.find((l) => mid >= l.top && mid <= l.bottom);
        if (line) {
            line.items.push(r);
            line.bottom = Math.max(line.bottom, r.y + r.h);
        } else {
            lines.push({top: r.y, bottom: r.y + r.h, items: [r]});
        }
    }
    for (const l of lines) l.items.sort((a, b) => a.x - b.x);
    return lines;
}

// The decimal separator of the browser's language: a comma for Russian.
function languageSeparator() {
    try {
        const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
        return parts.find((p) => p.type === 'decimal')?.value === '.' ? '.' : ',';
    } catch {
        return ',';
    }
}

// --- The page ---

const core = await loadCore();
const d = core.describe();
const byName = new Map(d.rows.map((r) => [r.name, r]));
const childrenOf = (parent) => d.rows.filter((r) => r.parent === parent);
const headingControls = new Set(d.headingControls);

const fieldEl = new Map();  // field number -> the element that shows its text
const known = new Map();    // field number -> the text the core holds
const rowOfField = new Map(d.rows.filter((r) => r.field).map((r) => [r.field, r]));

let separator = localStorage.getItem('zelcalc.separator') || languageSeparator();
let mode = 0;

function lookClass(look, red) {
    return `look-${look}${red ? ' red' : ''}`;
}

// The looks as CSS: each look's background and text colour in a pair, the
// desktop's own where the window takes the desktop's (the page's field
// colours, light or dark).
function lookStyles() {
    const c = d.colours;
    let css = `:root{--frame:${c.frame};--red:${c.red};--disabled-text:${c.disabledText};` +
        `--box-frame:${c.boxFrame};--window:${c.window};--window-text:${c.windowText};` +
        `--raised-edge:${c.raisedEdge};--raised-light:${c.raisedLight};--tab-outline:${c.tabOutline}}`;
    for (const [name, s] of Object.entries(d.looks)) {
        css += `.look-${name}{background:${s.background ?? 'Field'};color:${s.text ?? 'FieldText'};` +
            `border-width:${s.frame}px;text-align:${s.centred ? 'center' : 'left'}` +
            (s.raised ? ';border-style:solid;border-color:var(--raised-light) var(--raised-edge) ' +
                'var(--raised-edge) var(--raised-light)' : '') + '}';
        css += `.look-${name}:disabled{color:${s.background ? 'var(--disabled-text)' : 'GrayText'}}`;
    }
    css += '.red{color:var(--red)}';
    return el('style', {text: css});
}

// The accessible name of a control: its labels' ids.
function labelIds(name) {
    return (d.namedBy[name] || []).join(' ');
}

function editFor(r) {
    const rules = d.keyRules[r.field];
    const id = r.name;
    if (!rules) {
        // A result: read-only, still reachable and named.
        const e = el('input', {
            id, class: `field ${lookClass(r.look, r.red)}`, readonly: true, tabindex: 0,
            'aria-labelledby': labelIds(r.name) || null,
        });
        fieldEl.set(r.field, e);
        return e;
    }
    const e = el('input', {
        id, class: `field ${lookClass(r.look, r.red)}`, type: 'text',
        inputmode: rules.integer ? 'numeric' : 'decimal', autocomplete: 'off',
        autocorrect: 'off', autocapitalize: 'off', spellcheck: 'false', enterkeyhint: 'done',
        disabled: r.disabled,
    });
    const names = d.namedBy[r.name] || [];
    if (names.length > 1) e.setAttribute('aria-labelledby', names.join(' '));
    wireInput(e, r.field);
    fieldEl.set(r.field, e);
    return e;
}

function labelFor(r) {
    // A label that alone names one input is that input's <label>.
    const named = Object.entries(d.namedBy).filter(([, labels]) => labels.includes(r.name));
    const single = named.find(([ctl, labels]) => labels.length === 1 && ctl.startsWith('Edit') &&
        d.keyRules[byName.get(ctl).field]);
    const attrs = {id: r.name, class: `label${r.bold ? ' bold' : ''}${r.red ? ' red' : ''}` +
        (r.fontPx > 11 ? ' large' : ''), text: r.text.replace(/\t/g, '').trim()};
    if (r.link) {
        return el('a', {...attrs, href: r.link, target: '_blank', rel: 'noopener'});
    }
    if (r.kind === 'rows') {
        const p = el('p', {id: r.name, class: 'label rows'});
        r.text.split('\n').forEach((line, i) => {
            if (i) p.append(el('br'));
            p.append(line);
        });
        return p;
    }
    return single ? el('label', {...attrs, for: single[0]}) : el('span', attrs);
}

function pictureFor(r) {
    const src = r.text.replace(':/', '');
    return el('img', {id: r.name, src, alt: '', width: r.w, height: r.h, class: 'picture'});
}

function radioFor(r, index) {
    const input = el('input', {
        type: 'radio', name: 'mode', id: r.name, value: index, checked: index === 0,
        'aria-labelledby': labelIds(r.name),
        onchange: () => selectMode(index),
    });
    return el('span', {class: 'radio'}, input);
}

let radioCount = 0;
function controlFor(r) {
    switch (r.kind) {
        case 'label':
        case 'rows':
            return labelFor(r);
        case 'edit':
            return editFor(r);
        case 'picture':
            return pictureFor(r);
        case 'radio':
            return radioFor(r, radioCount++);
        default:
            return null;
    }
}

// A container's controls, line by line.
function linesBlock(rows, cls = 'lines') {
    const block = el('div', {class: cls});
    for (const line of linesOf(rows)) {
        const div = el('div', {class: 'line'});
        for (const r of line.items) {
            const c = controlFor(r);
            if (c) div.append(c);
        }
        block.append(div);
    }
    return block;
}

// --- Header: the inputs and the dosing modes ---

function header() {
    const rows = childrenOf('TForm2').filter((r) =>
        ['label', 'edit', 'radio'].includes(r.kind) && !headingControls.has(r.name));
    const logo = byName.get('logo');
    return el('header', {class: 'window header'},
        el('div', {class: 'title'}, pictureFor(logo),
            el('h1', {text: d.caption.trim()})),
        linesBlock(rows, 'lines header-lines'));
}

// The single-dose heading and its arrow: shown while a page that has it is open.
function heading() {
    const box = byName.get('GroupBox3');
    const text = childrenOf(box.name).map((r) => r.text.trim()).join(' ').replace(/\s+/g, ' ');
    return el('div', {class: 'heading', id: box.name},
        el('span', {text}), pictureFor(byName.get('Image1')));
}

// --- The plans ---

function planTable(v) {
    const g = d.grids[v];
    const headRow = el('tr', {},
        cell('th', g.corner, 'corner', {scope: 'col'}),
        ...g.dayHeaders.map((f) => cell('th', f, 'dayHeader', {scope: 'col'})),
        el('th', {class: 'look-dayHeader rise-heading', scope: 'col', text: d.riseHeading}));
    const body = el('tbody');
    for (const line of g.lines) {
        const tr = el('tr');
        const caption = cell('th', line.caption, 'caption', {scope: 'row'}, line.red);
        if (!line.days.length) caption.colSpan = 8;
        tr.append(caption);
        for (const day of line.days) tr.append(cell('td', day.field, day.look));
        tr.append(line.rise ? cell('td', line.rise, 'singleDose') : el('td', {class: 'look-empty'}));
        if (rowOfField.get(line.caption)?.hidden) tr.hidden = true;
        body.append(tr);
    }
    return el('div', {class: 'plan-scroll', tabindex: 0, role: 'region',
        'aria-label': g.title},
        el('table', {class: 'plan'}, el('thead', {}, headRow), body));
}

function cell(tag, field, look, attrs = {}, red = false) {
    const c = el(tag, {...attrs, class: lookClass(look, red), 'data-field': field});
    fieldEl.set(field, c);
    return c;
}

function exportsBar(v) {
    const bar = el('div', {class: 'exports'},
        el('button', {type: 'button', text: 'Таблица CSV', onclick: downloadCsv}),
        el('button', {type: 'button', text: 'Календарь (.ics)', onclick: () => downloadIcs(v)}),
        el('button', {type: 'button', text: 'Печать', onclick: () => printPlans(core)}));
    if (navigator.share)
        bar.append(el('button', {type: 'button', text: 'Поделиться', onclick: share}));
    return bar;
}

// --- Other calculations and the info page ---

function groups(page) {
    const order = (box) => {
        const fields = childrenOf(box.name).map((r) => d.calculatorFocus.indexOf(r.field))
            .filter((i) => i >= 0);
        return fields.length ? Math.min(...fields) : 99;
    };
    const boxes = childrenOf(page).filter((r) => r.kind === 'group').sort((a, b) => order(a) - order(b));
    return el('div', {class: 'groups'}, ...boxes.map((b) =>
        el('section', {class: 'group window', id: b.name}, linesBlock(childrenOf(b.name)))));
}

function info(page) {
    return el('div', {class: 'window info'}, linesBlock(childrenOf(page), 'lines info-lines'));
}

// --- Tabs ---

let pages = [];
function tabs() {
    pages = d.rows.filter((r) => r.kind === 'page');
    const list = el('div', {class: 'tabs', role: 'tablist', 'aria-label': 'Разделы'});
    const panels = el('div', {class: 'panels'});
    pages.forEach((p, i) => {
        const tab = el('button', {
            type: 'button', role: 'tab', id: `tab-${p.name}`, 'aria-controls': p.name,
            'aria-selected': i === 0 ? 'true' : 'false', tabindex: i === 0 ? 0 : -1, text: p.text,
            onclick: () => openPage(i),
            onkeydown: (e) => {
                const step = {ArrowRight: 1, ArrowLeft: -1}[e.key];
                if (!step) return;
                const next = (i + step + pages.length) % pages.length;
                openPage(next);
                document.getElementById(`tab-${pages[next].name}`).focus();
            },
        });
        list.append(tab);
        const panel = el('section', {role: 'tabpanel', id: p.name, 'aria-labelledby': tab.id,
            hidden: i !== 0});
        const onPage = (r) => r.parent === p.name || byName.get(r.parent)?.parent === p.name;
        const grid = d.grids.findIndex((g) => onPage(rowOfField.get(g.corner)));
        if (grid >= 0) panel.append(planTable(grid), exportsBar(grid));
        else if (childrenOf(p.name).some((r) => r.kind === 'group')) panel.append(groups(p.name));
        else panel.append(info(p.name));
        panels.append(panel);
    });
    return [list, panels];
}

function openPage(i) {
    pages.forEach((p, k) => {
        const tab = document.getElementById(`tab-${p.name}`);
        tab.setAttribute('aria-selected', k === i ? 'true' : 'false');
        tab.tabIndex = k === i ? 0 : -1;
        document.getElementById(p.name).hidden = k !== i;
    });
    document.getElementById('GroupBox3').hidden = !pages[i].heading;
}

// --- Texts in and out ---

function apply(answer) {
    for (const [f, text] of Object.entries(answer.texts)) {
        const field = Number(f);
        known.set(field, text);
        const e = fieldEl.get(field);
        if (!e) continue;
        if (e.tagName === 'INPUT') {
            if (e.value !== text) e.value = text;
        } else {
            e.textContent = text;
        }
    }
    if (answer.error) showError(answer.error);
    return answer;
}

// After an edit the plans follow at once, as the next tick would show them.
let tickQueued = false;
function tickSoon() {
    if (tickQueued) return;
    tickQueued = true;
    queueMicrotask(() => {
        tickQueued = false;
        apply(core.tick());
    });
}

function edited(field, text) {
    apply(core.edited(field, text));
    tickSoon();
}

// Each typed character through the key rules, at the caret, as the windows'
// fields take a key press: refused, replaced (the separator), or inserted
// after the leading-zero rule has emptied the field.
function typeText(e, field, text) {
    for (const ch of text) {
        const out = apply(core.key(field, ch));
        if (!out.key) continue;
        const start = out.clearFirst ? 0 : e.selectionStart;
        const end = out.clearFirst ? 0 : e.selectionEnd;
        e.setRangeText(out.key, start, end, 'end');
        edited(field, e.value);
    }
}

// What passes the key rules untouched: deletions, paste, drop, undo (a paste
// replaces the selection and is not filtered, as in the windows).
const unfiltered = /^(delete|insertFromPaste|insertFromDrop|insertFromYank|history)/;

function wireInput(e, field) {
    e.addEventListener('beforeinput', (ev) => {
        if (ev.inputType === 'insertText' && ev.data !== null && !ev.isComposing) {
            ev.preventDefault();
            typeText(e, field, ev.data);
        } else if (ev.inputType === 'insertLineBreak') {
            ev.preventDefault();
        }
    });
    e.addEventListener('input', (ev) => {
        if (ev.isComposing) return;
        if (unfiltered.test(ev.inputType || '')) {
            edited(field, e.value);
            return;
        }
        reType(e, field);
    });
    e.addEventListener('compositionend', () => reType(e, field));
    // Ctrl+letter types a control character, which the rules refuse
    // (Ctrl+V, Ctrl+Z); Ctrl+Backspace and Ctrl+Enter likewise.
    e.addEventListener('keydown', (ev) => {
        if (!ev.ctrlKey || ev.altKey || ev.metaKey) return;
        let code = null;
        if (/^Key[A-Z]$/.test(ev.code)) code = ev.code.charCodeAt(3) - 64;
        else if (ev.key === 'Backspace') code = 127;
        else if (ev.key === 'Enter') code = 10;
        if (code === null) return;
        if (!apply(core.key(field, String.fromCharCode(code))).key) ev.preventDefault();
    });
}

// Characters that came in without a cancellable keystroke (an input method,
// a phone keyboard's correction): the field goes back to the text the core
// holds, with the replaced span selected, and the new characters are typed
// one by one through the rules.
function reType(e, field) {
    const before = known.get(field) ?? '';
    const now = e.value;
    if (now === before) return;
    let p = 0;
    while (p < before.length && p < now.length && before[p] === now[p]) p++;
    let s = 0;
    while (s < before.length - p && s < now.length - p &&
           before[before.length - 1 - s] === now[now.length - 1 - s]) s++;
    const inserted = now.slice(p, now.length - s);
    e.value = before;
    e.setSelectionRange(p, before.length - s);
    if (p !== before.length - s) {
        // Part of the text was replaced: that is an edit of its own.
        e.setRangeText('', p, before.length - s, 'end');
        edited(field, e.value);
    }
    typeText(e, field, inserted);
}

// --- Modes ---

function selectMode(index) {
    mode = index;
    apply(core.mode(index));
    applyModeView(index);
}

function applyModeView(index) {
    const m = d.modes[index];
    for (const [f, on] of m.enabled) fieldEl.get(f).disabled = !on;
    for (const [f, on] of m.shown) {
        const tr = fieldEl.get(f)?.closest('tr');
        if (tr) tr.hidden = !on;
    }
}

// --- The error box: one at a time, in the page ---

let errorBox;
function showError(text) {
    errorBox.querySelector('p').textContent = text;
    errorBox.hidden = false;
    errorBox.querySelector('button').focus({preventScroll: true});
}
function closeError() {
    errorBox.hidden = true;
    core.errorClosed();
}

// --- Separator ---

function separatorChooser() {
    const select = el('select', {id: 'separator', onchange: () => setSeparator(select.value)},
        el('option', {value: ',', text: 'запятая (0,6)'}),
        el('option', {value: '.', text: 'точка (0.6)'}));
    select.value = separator;
    return el('div', {class: 'settings'},
        el('label', {for: 'separator', text: 'Десятичный разделитель'}), select);
}

function setSeparator(sep) {
    const typed = {};
    for (const f of Object.keys(d.keyRules)) typed[f] = known.get(Number(f)) ?? '';
    const previous = separator;
    separator = sep;
    localStorage.setItem('zelcalc.separator', sep);
    apply(core.start(sep, previous, typed));
    if (mode) apply(core.mode(mode));
    applyModeView(mode);
}

// --- What leaves the page ---

function download(name, text, type) {
    const url = URL.createObjectURL(new Blob([text], {type}));
    const a = el('a', {href: url, download: name});
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
}
function downloadCsv() {
    download('ZEL планы.csv', core.csv(), 'text/csv;charset=utf-8');
}
function downloadIcs(v) {
    download(`ZEL вариант ${v + 1}.ics`, core.ics(v, new Date()), 'text/calendar;charset=utf-8');
}
async function share() {
    const text = core.text();
    const data = {title: d.caption.trim(), text};
    const file = new File([core.csv()], 'ZEL планы.csv', {type: 'text/csv'});
    if (navigator.canShare?.({files: [file]})) data.files = [file];
    try {
        await navigator.share(data);
    } catch {
        // The user closed the share sheet.
    }
}

// --- Offline: the worker, and a newer version when it is ready ---

function offerUpdate(worker) {
    const bar = document.getElementById('update');
    bar.hidden = false;
    bar.querySelector('button').onclick = () => {
        navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
        worker.postMessage('activate');
    };
}

async function registerWorker() {
    if (!('serviceWorker' in navigator)) return;
    const reg = await navigator.serviceWorker.register('sw.js');
    if (reg.waiting && navigator.serviceWorker.controller) offerUpdate(reg.waiting);
    reg.addEventListener('updatefound', () => {
        const w = reg.installing;
        w.addEventListener('statechange', () => {
            if (w.state === 'installed' && navigator.serviceWorker.controller) offerUpdate(w);
        });
    });
    // Look for a newer version when the page comes back and every hour.
    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'visible') reg.update().catch(() => {});
    });
    setInterval(() => reg.update().catch(() => {}), 3600 * 1000);
}

// --- Start ---

function build() {
    const app = document.getElementById('app');
    errorBox = el('div', {class: 'error-box', role: 'alert', hidden: true},
        el('p'), el('button', {type: 'button', text: 'OK', onclick: closeError}));
    const update = el('div', {id: 'update', class: 'update', role: 'status', hidden: true},
        el('span', {text: 'Готова новая версия калькулятора.'}),
        el('button', {type: 'button', text: 'Обновить'}));
    const [tabList, panels] = tabs();
    app.replaceChildren(lookStyles(), update, el('main', {},
        header(), separatorChooser(), errorBox, tabList, heading(), panels));
    app.removeAttribute('aria-busy');
    openPage(0);
}

build();
apply(core.start(separator));
applyModeView(0);
// The design's pass, once a second, as Timer1.
setInterval(() => apply(core.tick()), 1000);
document.documentElement.dataset.ready = 'true';
performance.mark('zel-first-plan');
followBrowserPrint(core);
registerWorker().catch(() => {});
