// The printed page of the plans: the boxes of the core's page description
// (layout/page.h), placed in points on the paper, as the windows print it.
// A box's text fits as the description says: cut short with "…", wrapped, or
// set smaller until it fits (a number is never cut).

// Letter where the browser's language is that of a Letter country, A4 elsewhere.
function letterPaper() {
    return /^(en-US|en-CA|es-MX|fr-CA)$/i.test(navigator.language);
}

export function buildPage(core, letter = letterPaper()) {
    const page = core.page(letter);
    const root = document.getElementById('print-page');
    root.replaceChildren();
    root.style.width = `${page.width}pt`;
    root.style.height = `${page.height}pt`;
    for (const b of page.boxes) {
        const div = document.createElement('div');
        div.className = `box fit-${b.fit}`;
        Object.assign(div.style, {
            left: `${b.x}pt`, top: `${b.y}pt`, width: `${b.w}pt`, height: `${b.h}pt`,
            padding: `0 ${b.pad}pt`, fontSize: `${b.typePt}pt`, color: b.ink,
            fontWeight: b.bold ? 'bold' : 'normal', textAlign: b.centred ? 'center' : 'left',
        });
        if (b.framed) {
            div.style.background = b.fill;
            div.style.outline = `${page.frameWidth}pt solid ${page.frame}`;
        }
        div.textContent = b.text;
        root.append(div);
    }
    let style = document.getElementById('print-paper');
    if (!style) {
        style = document.createElement('style');
        style.id = 'print-paper';
        document.head.append(style);
    }
    style.textContent = `@page{size:${page.width}pt ${page.height}pt;margin:0}`;
    // Shrink: smaller type on one line until it fits, then on several lines.
    root.classList.add('measuring');
    for (const div of root.querySelectorAll('.fit-shrink')) {
        let size = parseFloat(div.style.fontSize);
        while (div.scrollWidth > div.clientWidth + 0.5 && size > 4) {
            size -= 0.25;
            div.style.fontSize = `${size}pt`;
        }
        if (div.scrollWidth > div.clientWidth + 0.5) div.classList.add('wrapped');
    }
    root.classList.remove('measuring');
    return root;
}

export function printPlans(core) {
    buildPage(core);
    window.print();
}

// Printing from the browser's own menu prints the plans too.
export function followBrowserPrint(core) {
    window.addEventListener('beforeprint', () => buildPage(core));
}
