// What the page shows, described once by the layers, for the page's build:
// the window's rows (the tanks tab left out), looks, key rules, names, grids,
// modes and orders, as one JSON object. web/prerender.mjs calls it under node
// while the site is built and writes the page's markup from it, so the
// browser receives the page whole and its core carries only the session
// (web/bindings.cpp).
//
//   zel_describe() -> {"caption":"Калькулятор ...","rows":[{"name":"TForm2",...}],...}

#include <emscripten/emscripten.h>

#include <map>
#include <string>
#include <string_view>

#include "calc/fields.h"
#include "calc/keyfilter.h"
#include "calc/modes.h"
#include "calc/plangrid.h"
#include "calc/plansheet.h"
#include "layout/controls.h"
#include "layout/labels.h"
#include "layout/links.h"
#include "layout/looks.h"
#include "web/jsonparts.h"

namespace zel::web {
namespace {

using layout::ControlRow;
using layout::Kind;
using layout::Look;

// Maps each control kind to the word the page's markup uses for it; every enumerator has its own
// case.
const char* kindName(Kind k) {
    switch (k) {
        case Kind::Label:
            return "label";
        case Kind::Edit:
            return "edit";
        case Kind::GroupBox:
            return "group";
        case Kind::Picture:
            return "picture";
        case Kind::Radio:
            return "radio";
        case Kind::Rows:
            return "rows";
        case Kind::PageControl:
            return "pages";
        case Kind::Page:
            return "page";
        case Kind::Button:
            return "button";
        case Kind::List:
            return "list";
        case Kind::Combo:
            return "combo";
        case Kind::Check:
            return "check";
        case Kind::Table:
            return "table";
        case Kind::Chart:
            return "chart";
    }
    // Reached only for a value outside the enumeration, which then gets an empty kind.
    return "";
}

// The looks written into the description's looks table, listed in the same order as the names in
// lookName.
constexpr Look kLooks[] = {Look::Plain,     Look::Input,      Look::Result,    Look::Caption,
                           Look::DayHeader, Look::Corner,     Look::Dosing,    Look::Control,
                           Look::Empty,     Look::EmptyWhite, Look::SingleDose};
// Turns a look into its JSON name by indexing with the enumerator's value, so this depends on
// Look's enumerators running 0 to 10 in exactly this order.
const char* lookName(Look l) {
    constexpr const char* names[] = {"plain",     "input",      "result",    "caption",
                                     "dayHeader", "corner",     "dosing",    "control",
                                     "empty",     "emptyWhite", "singleDose"};
    return names[static_cast<int>(l)];
}

// Names a grid day cell's kind for the page; as in kindName, an unknown value gives an empty
// string.
const char* dayKindName(DayKind k) {
    switch (k) {
        case DayKind::Empty:
            return "empty";
        case DayKind::EmptyWhite:
            return "emptyWhite";
        case DayKind::Dose:
            return "dose";
        case DayKind::Control:
            return "control";
        case DayKind::ControlText:
            return "controlText";
    }
    return "";
}

// The tanks tab keeps its tanks in a store, which the page has not: its page
// and every row on it stay out.
bool onTanksTab(const ControlRow& row, const std::map<std::string, std::string>& parents) {
    // Walks up from the row itself through its parents, so TabSheet9 and everything under it, at
    // any depth, count as on the tab.
    for (std::string name = row.name; !name.empty();) {
        if (name == "TabSheet9") return true;
        const auto p = parents.find(name);
        // A name with no entry in parents ends the walk: the chain has reached the top without
        // meeting TabSheet9.
        if (p == parents.end()) break;
        name = p->second;
    }
    return false;
}

// One control row as a JSON object with all its layout fields; field is the row's field number,
// written as a plain number.
Json rowJson(const ControlRow& r) {
    Json o = Json::object();
    o.add("name", str(r.name));
    o.add("parent", str(r.parent));
    o.add("kind", str(kindName(r.kind)));
    // A forum's link label shows its address's host.
    const char* address = layout::linkAddress(r.name);
    bool showsHost = false;
    // showsHost becomes true only when some entry in kLinkLabels names this row and is marked
    // showsHost.
    for (const layout::LinkLabel& l : layout::kLinkLabels)
        showsHost |= std::string_view(l.label) == r.name && l.showsHost;
    // Such a label's text is the host of its address instead of the design text; every other row
    // keeps its design caption.
    o.add("text", showsHost ? Json::string(std::string(layout::hostOf(address)))
                            : str(std::u16string_view(r.text)));
    o.add("look", str(lookName(r.look)));
    o.add("field", Json::number(static_cast<long long>(r.field)));
    o.add("x", Json::number(r.x));
    o.add("y", Json::number(r.y));
    o.add("w", Json::number(r.w));
    o.add("h", Json::number(r.h));
    o.add("fontPx", Json::number(r.fontPx));
    o.add("bold", Json::boolean(r.bold));
    o.add("red", Json::boolean(r.red));
    o.add("hidden", Json::boolean(r.hidden));
    o.add("disabled", Json::boolean(r.disabled));
    o.add("heading", Json::boolean(r.heading));
    if (address) o.add("link", str(address));
    return o;
}

// Builds the whole description in one pass: rows, looks, colours, key rules, names, grids, day
// names, modes and focus orders.
Json describe() {
    Json d = Json::object();
    d.add("caption", str(std::u16string_view(layout::kCaption)));

    // The parents map is filled from every row before any filtering, so a row's chain resolves
    // even when its parent comes later in the list.
    std::map<std::string, std::string> parents;
    for (const ControlRow& r : layout::windowRows()) parents[r.name] = r.parent;
    Json rows = Json::array();
    for (const ControlRow& r : layout::windowRows()) {
        // Rows keep the window's order, minus the tanks tab.
        if (!onTanksTab(r, parents)) rows.push(rowJson(r));
    }
    d.add("rows", std::move(rows));

    Json looks = Json::object();
    for (Look l : kLooks) {
        // Each look's style gives the background and text colours, the frame width, whether it is
        // raised, and whether its text is centred.
        const layout::LookStyle s = layout::lookStyle(l);
        Json o = Json::object();
        o.add("background", colour(s.colours.background));
        o.add("text", colour(s.colours.text));
        o.add("frame", Json::number(s.frame));
        o.add("raised", Json::boolean(s.raised));
        // centred is true only for Align::Centre; any other alignment reads as false.
        o.add("centred", Json::boolean(s.align == layout::Align::Centre));
        looks.add(lookName(l), std::move(o));
    }
    d.add("looks", std::move(looks));
    // Single colours the page needs besides the looks, each written by colour() from the shared
    // layout constants.
    Json colours = Json::object();
    colours.add("red", colour(layout::kRed));
    colours.add("disabledText", colour(layout::kDisabledText));
    colours.add("frame", colour(layout::kFrame));
    colours.add("raisedEdge", colour(layout::kRaisedEdge));
    colours.add("raisedLight", colour(layout::kRaisedLight));
    colours.add("boxFrame", colour(layout::kBoxFrame));
    colours.add("window", colour(layout::kWindowColours.background));
    colours.add("windowText", colour(layout::kWindowColours.text));
    colours.add("tabOutline", colour(layout::kTabRow.outline));
    d.add("colours", std::move(colours));

    Json keys = Json::object();
    // Field 0 is skipped, and fields whose key filter is None are left out, so only fields with a
    // keystroke filter appear, keyed by their number as text.
    for (int f = 1; f < kFieldCount; ++f) {
        const KeyRules k = keyRules(static_cast<Field>(f));
        if (k.filter == KeyFilter::None) continue;
        Json o = Json::object();
        o.add("integer", Json::boolean(k.filter == KeyFilter::Integer));
        o.add("leadingZero", Json::boolean(k.leadingZero));
        keys.add(std::to_string(f), std::move(o));
    }
    d.add("keyRules", std::move(keys));

    Json named = Json::object();
    // For each control, the labels that name it; null entries are skipped, so the array can be
    // shorter than the control's label list.
    for (const layout::NamedBy& n : layout::kNamedBy) {
        Json labels = Json::array();
        for (const char* l : n.labels)
            if (l) labels.push(str(l));
        named.add(n.control, std::move(labels));
    }
    d.add("namedBy", std::move(named));

    Json grids = Json::array();
    // Exactly two variants, indexed 0 and 1 into kGridHeads and into each line's variants.
    for (int v = 0; v < 2; ++v) {
        const GridHead& head = kGridHeads[v];
        Json g = Json::object();
        g.add("title", str(head.title));
        g.add("corner", Json::number(static_cast<long long>(head.corner)));
        Json dayHeaders = Json::array();
        // Day header fields are consecutive: if firstDayHeader were 40, the seven headers would be
        // fields 40 to 46.
        for (int day = 0; day < 7; ++day)
            dayHeaders.push(Json::number(static_cast<long long>(head.firstDayHeader + day)));
        g.add("dayHeaders", std::move(dayHeaders));
        Json lines = Json::array();
        for (const GridLine& line : kPlanGrid) {
            const GridCells& c = line.variants[v];
            Json o = Json::object();
            o.add("caption", Json::number(static_cast<long long>(c.caption)));
            o.add("red", Json::boolean(line.red));
            Json days = Json::array();
            // A line without days, a caption spanning the week, gets an empty days array but still
            // its caption and rise.
            if (c.hasDays())
                for (int day = 0; day < 7; ++day) {
                    Json cell = Json::object();
                    cell.add("field", Json::number(static_cast<long long>(c.days[day])));
                    cell.add("kind", str(dayKindName(c.kinds[day])));
                    // Each cell carries both its kind and the look layout::dayLook picks for it,
                    // so the page need not map kinds to looks.
                    cell.add("look", str(lookName(layout::dayLook(c.kinds[day]))));
                    days.push(std::move(cell));
                }
            o.add("days", std::move(days));
            // rise is a field number, like caption and each day's field, not a text.
            o.add("rise", Json::number(static_cast<long long>(c.rise)));
            lines.push(std::move(o));
        }
        g.add("lines", std::move(lines));
        grids.push(std::move(g));
    }
    d.add("grids", std::move(grids));
    Json dayNames = Json::array();
    for (std::u16string_view n : kDayNames) dayNames.push(str(n));
    d.add("dayNames", std::move(dayNames));
    d.add("riseHeading", str(kRiseHeading));
    d.add("risePhrase", str(std::u16string_view(layout::kRisePhrase)));

    Json modes = Json::array();
    // The three modes, each with its key, its name and the fields it switches.
    for (DosingMode m : {DosingMode::Nitrate, DosingMode::Phosphate, DosingMode::SeparateMacro}) {
        const ModeView view = modeView(m);
        Json o = Json::object();
        o.add("key", Json::string(std::string(modeKey(m))));
        o.add("name", str(modeName(m)));
        Json enabled = Json::array();
        // enabled and shown are lists of [field, on] pairs: the fields each mode turns on or off.
        for (const FieldSwitch& s : view.enabled) {
            Json pair = Json::array();
            pair.push(Json::number(static_cast<long long>(s.field)));
            pair.push(Json::boolean(s.on));
            enabled.push(std::move(pair));
        }
        o.add("enabled", std::move(enabled));
        Json shown = Json::array();
        for (const FieldSwitch& s : view.shown) {
            Json pair = Json::array();
            pair.push(Json::number(static_cast<long long>(s.field)));
            pair.push(Json::boolean(s.on));
            shown.push(std::move(pair));
        }
        o.add("shown", std::move(shown));
        modes.push(std::move(o));
    }
    d.add("modes", std::move(modes));

    Json heading = Json::array();
    // The heading controls by name, then the tab orders of the header and of the calculators, as
    // field numbers.
    for (const char* c : layout::kHeadingControls) heading.push(str(c));
    d.add("headingControls", std::move(heading));
    Json headerFocus = Json::array();
    for (Field f : layout::kHeaderFocusOrder)
        headerFocus.push(Json::number(static_cast<long long>(f)));
    d.add("headerFocus", std::move(headerFocus));
    Json calcFocus = Json::array();
    for (Field f : layout::kCalculatorFocusOrder)
        calcFocus.push(Json::number(static_cast<long long>(f)));
    d.add("calculatorFocus", std::move(calcFocus));
    return d;
}

// Holds the last description, so the pointer zel_describe returns stays valid until its next call.
std::string described;

}  // namespace
}  // namespace zel::web

extern "C" EMSCRIPTEN_KEEPALIVE const char* zel_describe() {
    // The description is rebuilt and serialised on every call.
    zel::web::described = zel::web::describe().dump();
    return zel::web::described.c_str();
}
