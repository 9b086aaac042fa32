// The first plan before the core has loaded. index.html holds the whole page
// with the core's start texts under a decimal comma; where the separator is
// a full stop (the browser's language, or the user's choice kept from an
// earlier visit), this puts in the start texts the core gave for it when the
// site was built. web/prerender.mjs writes it into the end of the page, so it
// runs before the first paint of the plans; app.js takes over from here.
(() => {
    const data = JSON.parse(document.getElementById('zel-data').textContent);
    let separator = null;
    try {
        separator = localStorage.getItem('zelcalc.separator');
    } catch {
        // Storage switched off: the language decides.
    }
    if (separator !== ',' && separator !== '.') {
        // The decimal separator of the browser's language: a comma for Russian.
        try {
            const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
            separator = parts.find((p) => p.type === 'decimal')?.value === '.' ? '.' : ',';
        } catch {
            separator = ',';
        }
    }
    document.documentElement.dataset.separator = separator;
    if (separator !== ',') {
        for (const e of document.querySelectorAll('[data-field]')) {
            const text = data.start[separator][e.dataset.field] ?? '';
            if (e.tagName === 'INPUT') e.value = text;
            else e.textContent = text;
        }
        document.getElementById('separator').value = separator;
    }
    performance.mark('zel-first-plan');
})();
