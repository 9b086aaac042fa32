// The page's one door into the core: a few C functions of plain types, texts
// in and texts out, as the windows' fields are. web/zelcore.js wraps them in
// one typed module; the page never computes, filters or formats a number.
// What the page shows before any of these is called is web/describe.cpp's.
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
#include "layout/page.h"
#include "numrules/errors.h"
#include "web/jsonparts.h"

namespace zel::web {
namespace {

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
    return keep(
        planIcs(sheet(), variant, start, sys_seconds(seconds(static_cast<long long>(stamp)))));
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
