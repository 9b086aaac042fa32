// The page's markup, written from the core's description of the window (its
// rows, looks, names, grids and modes) and the texts the core answers at the
// start. web/prerender.mjs runs this under node while the site is built, so
// the browser receives the whole page, first plan included, in index.html;
// app.js then only wires it to the core. Nothing here computes, filters or
// formats a number: every text shown is one the core gave.
//
//   html(page(description, start.texts)) -> '<div id="app"><style>…</style>…</div>'

// --- Elements as plain data, written out as HTML ---

// h('input', {id: 'Edit1', disabled: false, value: '100'}) -> <input id="Edit1" value="100">
export function h(tag, attrs = {}, ...children) {
    return {tag, attrs: {...attrs}, children: children.filter((c) => c !== null && c !== undefined)};
}

const VOID = new Set(['br', 'img', 'input', 'link', 'meta']);
const escapeText = (s) => String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const escapeAttr = (s) => escapeText(s).replace(/"/g, '&quot;');

export function html(node) {
    if (typeof node === 'string') return escapeText(node);
    let out = `<${node.tag}`;
    for (const [k, v] of Object.entries(node.attrs)) {
        if (v === false || v === null || v === undefined) continue;
        out += v === true ? ` ${k}` : ` ${k}="${escapeAttr(v)}"`;
    }
    out += '>';
    if (VOID.has(node.tag)) return out;
    // A style sheet's text is CSS, not HTML: it holds no "<".
    out += node.tag === 'style' ? node.children.join('') : node.children.map(html).join('');
    return `${out}</${node.tag}>`;
}

// --- The page ---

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

const lookClass = (look, red) => `look-${look}${red ? ' red' : ''}`;

// The page of `d` (the description) showing `texts` (field number -> text),
// under the first dosing mode with the first tab open.
export function page(d, texts) {
    const byName = new Map(d.rows.map((r) => [r.name, r]));
    const childrenOf = (parent) => d.rows.filter((r) => r.parent === parent);
    const headingControls = new Set(d.headingControls);
    const rowOfField = new Map(d.rows.filter((r) => r.field).map((r) => [r.field, r]));
    const shown = new Map();  // field number -> the element that shows its text
    const textOf = (f) => texts[f] ?? '';

    function show(field, node) {
        if (shown.has(field)) throw new Error(`field ${field} is shown twice`);
        shown.set(field, node);
        node.attrs['data-field'] = field;
        if (node.tag === 'input') node.attrs.value = textOf(field);
        else node.children.push(textOf(field));
        return node;
    }

    // The looks as CSS: each look's background and text colour in a pair, the
    // page's own Field / FieldText where the window takes the desktop's.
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
        return h('style', {}, css);
    }

    const labelIds = (name) => (d.namedBy[name] || []).join(' ');

    function editFor(r) {
        const rules = d.keyRules[r.field];
        if (!rules) {
            // A result: read-only, still reachable and named.
            return show(r.field, h('input', {
                id: r.name, class: `field ${lookClass(r.look, r.red)}`, readonly: true, tabindex: 0,
                'aria-labelledby': labelIds(r.name) || null,
            }));
        }
        // Named by its own <label>, or else by the captions it shares.
        const names = d.namedBy[r.name] || [];
        const ownLabel = names.length === 1 && labelTarget(names[0]) === r.name;
        return show(r.field, h('input', {
            id: r.name, class: `field ${lookClass(r.look, r.red)}`, type: 'text',
            inputmode: rules.integer ? 'numeric' : 'decimal', autocomplete: 'off',
            autocorrect: 'off', autocapitalize: 'off', spellcheck: 'false', enterkeyhint: 'done',
            disabled: r.disabled, 'aria-labelledby': ownLabel ? null : names.join(' ') || null,
        }));
    }

    // The control a caption is the <label> of: the mode button it names, so
    // that a tap on the caption selects the mode, as on the button; else the
    // one input it alone names. Anything else it names is named by
    // aria-labelledby.
    function labelTarget(label) {
        const named = Object.entries(d.namedBy).filter(([, labels]) => labels.includes(label));
        const radio = named.find(([ctl]) => byName.get(ctl)?.kind === 'radio');
        const single = named.find(([ctl, labels]) => labels.length === 1 && ctl.startsWith('Edit') &&
            d.keyRules[byName.get(ctl).field]);
        return (radio ?? single)?.[0] ?? null;
    }

    function labelFor(r) {
        const attrs = {id: r.name, class: `label${r.bold ? ' bold' : ''}${r.red ? ' red' : ''}` +
            (r.fontPx > 11 ? ' large' : '')};
        const text = r.text.replace(/\t/g, '').trim();
        if (r.link) return h('a', {...attrs, href: r.link, target: '_blank', rel: 'noopener'}, text);
        if (r.kind === 'rows') {
            const lines = r.text.split('\n');
            return h('p', {id: r.name, class: 'label rows'},
                ...lines.flatMap((line, i) => (i ? [h('br'), line] : [line])));
        }
        const target = labelTarget(r.name);
        return target ? h('label', {...attrs, for: target}, text) : h('span', attrs, text);
    }

    function pictureFor(r) {
        return h('img', {id: r.name, src: r.text.replace(':/', ''), alt: '', width: r.w, height: r.h,
            class: 'picture'});
    }

    let radioCount = 0;
    function radioFor(r) {
        const index = radioCount++;
        // The button in a label of its own: a 44-px target around the disc.
        return h('label', {class: 'radio'}, h('input', {
            type: 'radio', name: 'mode', id: r.name, value: index, checked: index === 0,
            'aria-labelledby': labelIds(r.name),
        }));
    }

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
                return radioFor(r);
            default:
                return null;
        }
    }

    // A container's controls, line by line.
    function linesBlock(rows, cls = 'lines') {
        return h('div', {class: cls}, ...linesOf(rows).map((line) =>
            h('div', {class: 'line'}, ...line.items.map(controlFor))));
    }

    // --- Header: the inputs and the dosing modes ---

    function header() {
        const rows = childrenOf('TForm2').filter((r) =>
            ['label', 'edit', 'radio'].includes(r.kind) && !headingControls.has(r.name));
        return h('header', {class: 'window header'},
            h('div', {class: 'title'}, pictureFor(byName.get('logo')), h('h1', {}, d.caption.trim())),
            linesBlock(rows, 'lines header-lines'));
    }

    // The single-dose heading and its arrow: shown while a page that has it is open.
    function heading(open) {
        const box = byName.get('GroupBox3');
        const text = childrenOf(box.name).map((r) => r.text.trim()).join(' ').replace(/\s+/g, ' ');
        return h('div', {class: 'heading', id: box.name, hidden: !open.heading},
            h('span', {}, text), pictureFor(byName.get('Image1')));
    }

    // --- The plans ---

    function cell(tag, field, look, attrs = {}, red = false) {
        return show(field, h(tag, {...attrs, class: lookClass(look, red)}));
    }

    function planTable(v) {
        const g = d.grids[v];
        const headRow = h('tr', {},
            cell('th', g.corner, 'corner', {scope: 'col'}),
            ...g.dayHeaders.map((f) => cell('th', f, 'dayHeader', {scope: 'col'})),
            h('th', {class: 'look-dayHeader rise-heading', scope: 'col'}, d.riseHeading));
        const body = h('tbody');
        for (const line of g.lines) {
            const tr = h('tr', {hidden: !!rowOfField.get(line.caption)?.hidden},
                cell('th', line.caption, 'caption', {scope: 'row', colspan: line.days.length ? null : 8},
                    line.red),
                ...line.days.map((day) => cell('td', day.field, day.look)),
                line.rise ? cell('td', line.rise, 'singleDose') : h('td', {class: 'look-empty'}));
            body.children.push(tr);
        }
        return h('div', {class: 'plan-scroll', tabindex: 0, role: 'region', 'aria-label': g.title},
            h('table', {class: 'plan'}, h('thead', {}, headRow), body));
    }

    // The share button shows where the browser has a share sheet (app.js).
    function exportsBar(v) {
        return h('div', {class: 'exports'},
            h('button', {type: 'button', 'data-action': 'csv'}, 'Таблица CSV'),
            h('button', {type: 'button', 'data-action': 'ics', 'data-variant': v}, 'Календарь (.ics)'),
            h('button', {type: 'button', 'data-action': 'print'}, 'Печать'),
            h('button', {type: 'button', 'data-action': 'share', hidden: true}, 'Поделиться'));
    }

    // --- Other calculations and the info page ---

    function groups(p) {
        const order = (box) => {
            const fields = childrenOf(box.name).map((r) => d.calculatorFocus.indexOf(r.field))
                .filter((i) => i >= 0);
            return fields.length ? Math.min(...fields) : 99;
        };
        const boxes = childrenOf(p).filter((r) => r.kind === 'group').sort((a, b) => order(a) - order(b));
        return h('div', {class: 'groups'}, ...boxes.map((b) =>
            h('section', {class: 'group window', id: b.name}, linesBlock(childrenOf(b.name)))));
    }

    const info = (p) => h('div', {class: 'window info'}, linesBlock(childrenOf(p), 'lines info-lines'));

    // --- Tabs: the first one open ---

    const pages = d.rows.filter((r) => r.kind === 'page');
    function tabs() {
        const list = h('div', {class: 'tabs', role: 'tablist', 'aria-label': 'Разделы'});
        const panels = h('div', {class: 'panels'});
        pages.forEach((p, i) => {
            const tab = h('button', {
                type: 'button', role: 'tab', id: `tab-${p.name}`, 'aria-controls': p.name,
                'aria-selected': i === 0 ? 'true' : 'false', tabindex: i === 0 ? 0 : -1,
                'data-heading': p.heading,
            }, p.text);
            list.children.push(tab);
            const panel = h('section', {role: 'tabpanel', id: p.name, 'aria-labelledby': tab.attrs.id,
                hidden: i !== 0});
            const onPage = (r) => r.parent === p.name || byName.get(r.parent)?.parent === p.name;
            const grid = d.grids.findIndex((g) => onPage(rowOfField.get(g.corner)));
            if (grid >= 0) panel.children.push(planTable(grid), exportsBar(grid));
            else if (childrenOf(p.name).some((r) => r.kind === 'group')) panel.children.push(groups(p.name));
            else panel.children.push(info(p.name));
            panels.children.push(panel);
        });
        return [list, panels];
    }

    // The separator is the comma here; the page's first script switches to
    // the full stop where the browser's language or the user chose it.
    function separatorChooser() {
        return h('div', {class: 'settings'},
            h('label', {for: 'separator'}, 'Десятичный разделитель'),
            h('select', {id: 'separator'},
                h('option', {value: ',', selected: true}, 'запятая (0,6)'),
                h('option', {value: '.'}, 'точка (0.6)')));
    }

    const errorBox = h('div', {class: 'error-box', role: 'alert', hidden: true},
        h('p'), h('button', {type: 'button'}, 'OK'));
    const update = h('div', {id: 'update', class: 'update', role: 'status', hidden: true},
        h('span', {}, 'Готова новая версия калькулятора.'),
        h('button', {type: 'button'}, 'Обновить'));
    const [tabList, panels] = tabs();
    // The separator's chooser below the pages: on a phone the first plan
    // comes right after the inputs, on the first screen.
    const app = h('div', {id: 'app'}, lookStyles(), update, h('main', {},
        header(), errorBox, tabList, heading(pages[0]), panels, separatorChooser()));

    // The first dosing mode: which fields it enables and which plan rows it shows.
    const mode = d.modes[0];
    for (const [f, on] of mode.enabled) {
        const node = shown.get(f);
        if (node.tag === 'input') node.attrs.disabled = !on;
    }
    const rowHolding = new Map();
    (function walk(node, tr) {
        if (typeof node === 'string') return;
        if (node.tag === 'tr') tr = node;
        if (tr && node.attrs['data-field'] !== undefined) rowHolding.set(node.attrs['data-field'], tr);
        node.children.forEach((c) => walk(c, tr));
    })(app, null);
    for (const [f, on] of mode.shown) {
        const tr = rowHolding.get(f);
        if (tr) tr.attrs.hidden = !on;
    }
    return app;
}
