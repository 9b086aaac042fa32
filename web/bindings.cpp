// The page's one door into the core: a few C functions of plain types, texts
// in and texts out, as the windows' fields are. web/zelcore.js wraps them in
// one typed module; the page never computes, filters or formats a number.
//
// Every call that runs calc/ work returns one JSON object:
//   {"texts":{"26":"1","60":"3,333"},"error":null}
// texts: each field whose text changed since the last call, by its number;
// error: the error box's text when the gate lets a failure through, else null.
//
//   zel_start(',') ... zel_edited(2, "10") -> {"texts":{"26":"1,25",...},"error":null}
//   zel_edited(2, "1a")                    -> {"texts":{},"error":"'1a' is not a valid ..."}
//
// Strings are UTF-8; a returned pointer stays valid until the next call.

#include <emscripten/emscripten.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "calc/errorgate.h"
#include "calc/form.h"
#include "calc/handlers.h"
#include "calc/json.h"
#include "calc/keyfilter.h"
#include "calc/modes.h"
#include "calc/pass.h"
#include "calc/plangrid.h"
#include "calc/plansheet.h"
#include "calc/planwriters.h"
#include "layout/controls.h"
#include "layout/labels.h"
#include "layout/links.h"
#include "layout/looks.h"
#include "layout/page.h"
#include "numrules/errors.h"

namespace zel::web {
namespace {

using layout::ControlRow;
using layout::Kind;
using layout::Look;

Json str(std::u16string_view text) {
    return Json::string(toUtf8(text));
}
Json str(const char* text) {
    return Json::string(text ? text : "");
}

// --- What the page shows, described once by the layers ---

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Label: return "label";
        case Kind::Edit: return "edit";
        case Kind::GroupBox: return "group";
        case Kind::Picture: return "picture";
        case Kind::Radio: return "radio";
        case Kind::Rows: return "rows";
        case Kind::PageControl: return "pages";
        case Kind::Page: return "page";
        case Kind::Button: return "button";
        case Kind::List: return "list";
    }
    return "";
}

constexpr Look kLooks[] = {Look::Plain,   Look::Input,     Look::Result, Look::Caption,
                           Look::DayHeader, Look::Corner,  Look::Dosing, Look::Control,
                           Look::Empty,   Look::EmptyWhite, Look::SingleDose};
const char* lookName(Look l) {
    constexpr const char* names[] = {"plain",   "input",   "result", "caption",    "dayHeader",
                                     "corner",  "dosing",  "control", "empty",     "emptyWhite",
                                     "singleDose"};
    return names[static_cast<int>(l)];
}

Json colour(const layout::Colour& c) {
    if (c.desktop) return Json();  // the page's own (light or dark) colour
    char buf[8];
    constexpr char hex[] = "0123456789abcdef";
    buf[0] = '#';
    const std::uint8_t parts[] = {c.rgb.r, c.rgb.g, c.rgb.b};
    for (int i = 0; i < 3; ++i) {
        buf[1 + 2 * i] = hex[parts[i] >> 4];
        buf[2 + 2 * i] = hex[parts[i] & 15];
    }
    return Json::string(std::string(buf, 7));
}
Json colour(layout::Rgb rgb) {
    return colour(layout::Colour{false, rgb});
}

const char* dayKindName(DayKind k) {
    switch (k) {
        case DayKind::Empty: return "empty";
        case DayKind::EmptyWhite: return "emptyWhite";
        case DayKind::Dose: return "dose";
        case DayKind::Control: return "control";
        case DayKind::ControlText: return "controlText";
    }
    return "";
}

// The tanks tab keeps its tanks in a store, which the page has not: its page
// and every row on it stay out.
bool onTanksTab(const ControlRow& row, const std::map<std::string, std::string>& parents) {
    for (std::string name = row.name; !name.empty();) {
        if (name == "TabSheet9") return true;
        const auto p = parents.find(name);
        if (p == parents.end()) break;
        name = p->second;
    }
    return false;
}

Json rowJson(const ControlRow& r) {
    Json o = Json::object();
    o.add("name", str(r.name));
    o.add("parent", str(r.parent));
    o.add("kind", str(kindName(r.kind)));
    // A forum's link label shows its address's host.
    const char* address = layout::linkAddress(r.name);
    bool showsHost = false;
    for (const layout::LinkLabel& l : layout::kLinkLabels)
        showsHost |= std::string_view(l.label) == r.name && l.showsHost;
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

Json describe() {
    Json d = Json::object();
    d.add("caption", str(std::u16string_view(layout::kCaption)));

    std::map<std::string, std::string> parents;
    for (const ControlRow& r : layout::windowRows()) parents[r.name] = r.parent;
    Json rows = Json::array();
    for (const ControlRow& r : layout::windowRows()) {
        if (!onTanksTab(r, parents)) rows.push(rowJson(r));
    }
    d.add("rows", std::move(rows));

    Json looks = Json::object();
    for (Look l : kLooks) {
        const layout::LookStyle s = layout::lookStyle(l);
        Json o = Json::object();
        o.add("background", colour(s.colours.background));
        o.add("text", colour(s.colours.text));
        o.add("frame", Json::number(s.frame));
        o.add("raised", Json::boolean(s.raised));
        o.add("centred", Json::boolean(s.align == layout::Align::Centre));
        looks.add(lookName(l), std::move(o));
    }
    d.add("looks", std::move(looks));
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
    for (const layout::NamedBy& n : layout::kNamedBy) {
        Json labels = Json::array();
        for (const char* l : n.labels)
            if (l) labels.push(str(l));
        named.add(n.control, std::move(labels));
    }
    d.add("namedBy", std::move(named));

    Json grids = Json::array();
    for (int v = 0; v < 2; ++v) {
        const GridHead& head = kGridHeads[v];
        Json g = Json::object();
        g.add("title", str(head.title));
        g.add("corner", Json::number(static_cast<long long>(head.corner)));
        Json dayHeaders = Json::array();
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
            if (c.hasDays())
                for (int day = 0; day < 7; ++day) {
                    Json cell = Json::object();
                    cell.add("field", Json::number(static_cast<long long>(c.days[day])));
                    cell.add("kind", str(dayKindName(c.kinds[day])));
                    cell.add("look", str(lookName(layout::dayLook(c.kinds[day]))));
                    days.push(std::move(cell));
                }
            o.add("days", std::move(days));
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
    for (DosingMode m : {DosingMode::Nitrate, DosingMode::Phosphate, DosingMode::SeparateMacro}) {
        const ModeView view = modeView(m);
        Json o = Json::object();
        o.add("key", Json::string(std::string(modeKey(m))));
        o.add("name", str(modeName(m)));
        Json enabled = Json::array();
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
    for (const char* c : layout::kHeadingControls) heading.push(str(c));
    d.add("headingControls", std::move(heading));
    Json headerFocus = Json::array();
    for (Field f : layout::kHeaderFocusOrder) headerFocus.push(Json::number(static_cast<long long>(f)));
    d.add("headerFocus", std::move(headerFocus));
    Json calcFocus = Json::array();
    for (Field f : layout::kCalculatorFocusOrder)
        calcFocus.push(Json::number(static_cast<long long>(f)));
    d.add("calculatorFocus", std::move(calcFocus));
    return d;
}

// --- One session: the form, its gate and the dosing mode ---

struct Session {
    explicit Session(char16_t separator) : form(separator) {}
    Form form;
    ErrorGate gate;
    DosingMode mode = DosingMode::Nitrate;
    std::map<int, std::u16string> changed;
    std::optional<std::u16string> error;
};

std::optional<Session> session;
std::string reply;

// The page's error box is not modal: it counts as open from the moment it is
// shown until the user closes it (zel_error_closed), so that a failure while
// it is open is dropped, as under the windows' modal box.
void guarded(Origin origin, const std::function<void()>& work) {
    bool shown = false;
    runGuarded(session->form, session->gate, origin, work, [&](const std::u16string& text) {
        session->error = text;
        shown = true;
    });
    if (shown) session->gate.boxOpened();
}

const char* answer(Json extra = Json::object()) {
    Json texts = Json::object();
    for (const auto& [field, text] : session->changed) texts.add(std::to_string(field), str(text));
    session->changed.clear();
    Json o = Json::object();
    o.add("texts", std::move(texts));
    o.add("error", session->error ? str(*session->error) : Json());
    session->error.reset();
    for (const Json::Member& m : extra.members()) o.add(m.first, m.second);
    reply = o.dump();
    return reply.c_str();
}

PlanSheet sheet() {
    return buildPlanSheet([](Field f) { return session->form.text(f); }, session->mode,
                          session->form.separator());
}

const char* keep(std::string text) {
    reply = std::move(text);
    return reply.c_str();
}

}  // namespace
}  // namespace zel::web

using namespace zel;
using namespace zel::web;

extern "C" {

// The page's description as JSON: the window's rows (the tanks tab left
// out), looks, key rules, names, grids, modes and orders.
EMSCRIPTEN_KEEPALIVE const char* zel_describe() {
    return keep(describe().dump());
}

// A new session with decimal separator `separator` (',' or '.'): the start
// texts, the handlers, the nitrate mode; then the inputs the user had typed
// (a JSON object of field number to text, written in the old separator
// `previous`), each as if typed again, and one pass. Answers every field's
// text.
EMSCRIPTEN_KEEPALIVE const char* zel_start(int separator, int previous, const char* typedJson) {
    session.emplace(static_cast<char16_t>(separator));
    Form& form = session->form;
    installHandlers(form);
    form.setObserver([](Field f, const std::u16string& text) { session->changed[f] = text; });
    layout::setStartTexts(form);
    for (int f = 1; f < kFieldCount; ++f) session->changed[f] = form.text(static_cast<Field>(f));
    const Json typed = Json::parse(typedJson ? typedJson : "{}");
    for (const Json::Member& m : typed.members()) {
        const int f = std::stoi(m.first);
        if (f <= 0 || f >= kFieldCount || keyRules(static_cast<Field>(f)).filter == KeyFilter::None)
            continue;
        std::u16string text = fromUtf8(m.second.text());
        for (char16_t& c : text)
            if (c == static_cast<char16_t>(previous)) c = static_cast<char16_t>(separator);
        guarded(Origin::User, [&] { form.edited(static_cast<Field>(f), text); });
    }
    guarded(Origin::Tick, [&] { Timer1Timer(form); });
    return answer();
}

// One typed character (a UTF-16 code unit) into a field: the key rules'
// outcome, the leading-zero rule's emptying already done.
//   -> {"texts":{...},"error":null,"key":44,"clearFirst":false,"keepFocus":false}
EMSCRIPTEN_KEEPALIVE const char* zel_key(int field, int typed) {
    const KeyOutcome out =
        pressKey(session->form, static_cast<Field>(field), static_cast<char16_t>(typed),
                 [](Origin origin, const std::function<void()>& work) {
                     guarded(origin, work);
                     return true;
                 });
    Json extra = Json::object();
    extra.add("key", Json::number(static_cast<long long>(out.key)));
    extra.add("clearFirst", Json::boolean(out.clearFirst));
    extra.add("keepFocus", Json::boolean(out.keepFocus));
    return answer(std::move(extra));
}

// The user changed a field's text (typed, deleted, pasted, dropped).
EMSCRIPTEN_KEEPALIVE const char* zel_edited(int field, const char* text) {
    const std::u16string t = fromUtf8(text);
    guarded(Origin::User, [&] { session->form.edited(static_cast<Field>(field), t); });
    return answer();
}

// The recalculation pass, as Timer1's tick.
EMSCRIPTEN_KEEPALIVE const char* zel_tick() {
    guarded(Origin::Tick, [] { Timer1Timer(session->form); });
    return answer();
}

// A dosing mode (0 nitrate, 1 phosphate, 2 separate Macro): its captions are
// written through the form; which fields it enables and shows is in the
// description's modes.
EMSCRIPTEN_KEEPALIVE const char* zel_mode(int mode) {
    session->mode = static_cast<DosingMode>(mode);
    const ModeView view = modeView(session->mode);
    guarded(Origin::User, [&] { writeModeCaptions(session->form, view); });
    return answer();
}

EMSCRIPTEN_KEEPALIVE void zel_error_closed() {
    session->gate.boxClosed();
}

// The plans as the spreadsheet file, UTF-8 (calc/planwriters.h).
EMSCRIPTEN_KEEPALIVE const char* zel_csv() {
    return keep(planCsv(sheet()));
}

// The plans as aligned text, for a message or a share sheet.
EMSCRIPTEN_KEEPALIVE const char* zel_text() {
    return keep(toUtf8(planText(sheet())));
}

// A variant's calendar from the week that holds year-month-day; `stamp` is
// the moment of writing in seconds since 1970 (UTC). Empty for a date a
// calendar cannot hold.
EMSCRIPTEN_KEEPALIVE const char* zel_ics(int variant, int year, int month, int day, double stamp) {
    using namespace std::chrono;
    const sys_days start{std::chrono::year(year) / std::chrono::month(unsigned(month)) /
                         std::chrono::day(unsigned(day))};
    if (!calendarDateAllowed(start)) return keep({});
    return keep(planIcs(sheet(), variant, start,
                        sys_seconds(seconds(static_cast<long long>(stamp)))));
}

// The printed page of the plans (layout/page.h) on A4 (0) or Letter (1):
// {"width":595.3,"height":841.9,"frame":"#646464","frameWidth":0.5,"boxes":[...]}
// in points.
EMSCRIPTEN_KEEPALIVE const char* zel_page(int letter) {
    const Page page = planPage(sheet(), letter ? kLetter : kA4);
    const auto number = [](double v) {
        // Points to a hundredth, written without the C library's locale.
        const long long hundredths = static_cast<long long>(v * 100 + (v < 0 ? -0.5 : 0.5));
        std::string s = std::to_string(hundredths / 100);
        const long long rest = (hundredths < 0 ? -hundredths : hundredths) % 100;
        if (hundredths < 0 && hundredths > -100) s = "-" + s;
        if (rest) s += "." + std::to_string(rest / 10) + std::to_string(rest % 10);
        return Json::number(s);
    };
    Json o = Json::object();
    o.add("width", number(page.paper.width));
    o.add("height", number(page.paper.height));
    o.add("frame", colour(page.frame));
    o.add("frameWidth", number(page.frameWidth));
    Json boxes = Json::array();
    for (const PageBox& b : page.boxes) {
        Json x = Json::object();
        x.add("x", number(b.x));
        x.add("y", number(b.y));
        x.add("w", number(b.w));
        x.add("h", number(b.h));
        x.add("framed", Json::boolean(b.framed));
        x.add("fill", colour(b.fill));
        x.add("text", str(b.text));
        x.add("pad", number(b.pad));
        x.add("typePt", number(b.typePt));
        x.add("bold", Json::boolean(b.bold));
        x.add("ink", colour(b.ink));
        x.add("centred", Json::boolean(b.centred));
        x.add("fit", Json::string(b.fit == TextFit::Elide  ? "elide"
                                  : b.fit == TextFit::Wrap ? "wrap"
                                                           : "shrink"));
        boxes.push(std::move(x));
    }
    o.add("boxes", std::move(boxes));
    return keep(o.dump());
}

}  // extern "C"
