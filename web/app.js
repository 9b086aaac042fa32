// The page: index.html arrives whole, written from the core's description of
// the window with the first plan in it (web/view.js, at build time); this
// wires it to the core, carrying texts in and out as the windows' fields do.
// Nothing here computes, filters or formats a number: every key, edit, tick
// and mode goes to the core, and every text it answers is shown as it is.
// What the user does before the core has loaded waits for it, in order.
import {loadCore} from './core.js';
import {followBrowserPrint, printPlans} from './print.js';

const data = JSON.parse(document.getElementById('zel-data').textContent);
const fieldEl = new Map();  // field number -> the element that shows its text
for (const e of document.querySelectorAll('[data-field]')) fieldEl.set(Number(e.dataset.field), e);

// The separator first.js chose; the texts the core holds, its start texts
// until the core answers.
let separator = document.documentElement.dataset.separator || ',';
const known = new Map(Object.entries(data.start[separator]).map(([f, t]) => [Number(f), t]));
let mode = 0;

let core = null;
const waiting = [];
function withCore(work) {
    if (core) work();
    else waiting.push(work);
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
        } else if (e.textContent !== text) {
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
            withCore(() => typeText(e, field, ev.data));
        } else if (ev.inputType === 'insertLineBreak') {
            ev.preventDefault();
        }
    });
    e.addEventListener('input', (ev) => {
        if (ev.isComposing) return;
        if (unfiltered.test(ev.inputType || '')) {
            withCore(() => edited(field, e.value));
            return;
        }
        withCore(() => reType(e, field));
    });
    e.addEventListener('compositionend', () => withCore(() => reType(e, field)));
    // Ctrl+letter types a control character, which the rules refuse
    // (Ctrl+V, Ctrl+Z); Ctrl+Backspace and Ctrl+Enter likewise.
    e.addEventListener('keydown', (ev) => {
        if (!ev.ctrlKey || ev.altKey || ev.metaKey) return;
        let code = null;
        if (/^Key[A-Z]$/.test(ev.code)) code = ev.code.charCodeAt(3) - 64;
        else if (ev.key === 'Backspace') code = 127;
        else if (ev.key === 'Enter') code = 10;
        if (code === null) return;
        if (!core || !apply(core.key(field, String.fromCharCode(code))).key) ev.preventDefault();
    });
}

// Characters that came in without a cancellable keystroke (an input method,
// a phone keyboard's correction, typing before this script ran): the field
// goes back to the text the core holds, with the replaced span selected, and
// the new characters are typed one by one through the rules.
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

// --- Tabs ---

const tabs = [...document.querySelectorAll('[role=tab]')];
function openPage(i) {
    tabs.forEach((tab, k) => {
        tab.setAttribute('aria-selected', k === i ? 'true' : 'false');
        tab.tabIndex = k === i ? 0 : -1;
        document.getElementById(tab.getAttribute('aria-controls')).hidden = k !== i;
    });
    document.getElementById('GroupBox3').hidden = !tabs[i].hasAttribute('data-heading');
}
// A tap on a tab brings its page into view: on a phone the tab row may sit
// low on the screen, with the page that opened below its edge.
const tabList = document.querySelector('[role=tablist]');
function showPage(i) {
    openPage(i);
    const panel = document.getElementById(tabs[i].getAttribute('aria-controls'));
    const top = tabList.getBoundingClientRect().top;
    if (top < 0 || panel.getBoundingClientRect().top > innerHeight * 0.6) {
        const still = matchMedia('(prefers-reduced-motion: reduce)').matches;
        tabList.scrollIntoView({block: 'start', behavior: still ? 'auto' : 'smooth'});
    }
}
tabs.forEach((tab, i) => {
    tab.addEventListener('click', () => showPage(i));
    tab.addEventListener('keydown', (e) => {
        const step = {ArrowRight: 1, ArrowLeft: -1}[e.key];
        if (!step) return;
        const next = (i + step + tabs.length) % tabs.length;
        openPage(next);
        tabs[next].focus();
    });
});

// --- Modes ---

function selectMode(index) {
    mode = index;
    apply(core.mode(index));
    applyModeView(index);
}

function applyModeView(index) {
    const m = data.modes[index];
    for (const [f, on] of m.enabled) fieldEl.get(f).disabled = !on;
    for (const [f, on] of m.shown) {
        const tr = fieldEl.get(f)?.closest('tr');
        if (tr) tr.hidden = !on;
    }
}

for (const radio of document.querySelectorAll('input[name=mode]'))
    radio.addEventListener('change', () => withCore(() => selectMode(Number(radio.value))));

// --- The error box: one at a time, in the page ---

const errorBox = document.querySelector('.error-box');
function showError(text) {
    errorBox.querySelector('p').textContent = text;
    errorBox.hidden = false;
    errorBox.querySelector('button').focus({preventScroll: true});
}
errorBox.querySelector('button').addEventListener('click', () => {
    errorBox.hidden = true;
    core.errorClosed();
});

// --- Separator ---

const separatorSelect = document.getElementById('separator');
separatorSelect.addEventListener('change', () => {
    const chosen = separatorSelect.value;
    withCore(() => setSeparator(chosen));
});

function setSeparator(sep) {
    const typed = {};
    for (const f of Object.keys(data.keyRules)) typed[f] = known.get(Number(f)) ?? '';
    const previous = separator;
    separator = sep;
    try {
        localStorage.setItem('zelcalc.separator', sep);
    } catch {
        // Storage switched off: the choice lasts this visit.
    }
    apply(core.start(sep, previous, typed));
    if (mode) apply(core.mode(mode));
    applyModeView(mode);
}

// --- What leaves the page ---

function download(name, text, type) {
    const url = URL.createObjectURL(new Blob([text], {type}));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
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
    const shared = {title: data.caption, text};
    const file = new File([core.csv()], 'ZEL планы.csv', {type: 'text/csv'});
    if (navigator.canShare?.({files: [file]})) shared.files = [file];
    try {
        await navigator.share(shared);
    } catch {
        // The user closed the share sheet.
    }
}

for (const button of document.querySelectorAll('[data-action]')) {
    const action = button.dataset.action;
    const work = {
        csv: downloadCsv,
        ics: () => downloadIcs(Number(button.dataset.variant)),
        print: () => printPlans(core),
        share,
    }[action];
    button.addEventListener('click', () => withCore(work));
    if (action === 'share') button.hidden = !navigator.share;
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

// --- Start: the core's own session, then what waited for it ---

const inputs = Object.keys(data.keyRules).map(Number).filter((f) => fieldEl.has(f))
    .map((f) => [fieldEl.get(f), f]);
for (const [e, f] of inputs) wireInput(e, f);
core = await loadCore();
// The core's start texts are those shown; what the user typed meanwhile
// stays in its field and goes through the rules below.
const typedEarly = inputs.filter(([e, f]) => e.value !== known.get(f)).map(([e]) => [e, e.value]);
apply(core.start(separator));
for (const [e, text] of typedEarly) e.value = text;
for (const work of waiting.splice(0)) work();
// What was typed before this script ran went in without any event.
for (const [e, f] of inputs) if (e.value !== known.get(f)) reType(e, f);
// The design's pass, once a second, as Timer1.
setInterval(() => apply(core.tick()), 1000);
document.documentElement.dataset.ready = 'true';
performance.mark('zel-core-ready');
followBrowserPrint(core);
registerWorker().catch(() => {});
