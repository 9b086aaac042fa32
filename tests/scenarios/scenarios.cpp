#include "tests/scenarios/scenarios.h"

#include "calc/logbook.h"
#include "numrules/errors.h"
#include "storage/store.h"

namespace zel::scenarios {
namespace {

constexpr std::u16string_view kBadNumber = u"'1a' is not a valid floating point value.";

// The window's title: the design's caption, then the open tank, starred
// while the fields differ from it.
constexpr std::u16string_view kNoTank = u"Калькулятор удобрений ZEL  ulvora beta  0.2 ";
constexpr std::u16string_view kNano = u"Калькулятор удобрений ZEL  ulvora beta  0.2 — Нано";
constexpr std::u16string_view kNanoChanged =
    u"Калькулятор удобрений ZEL  ulvora beta  0.2 — Нано *";
constexpr std::u16string_view kNanoSavedElsewhere =
    u"Калькулятор удобрений ZEL  ulvora beta  0.2 — Нано * (сохранён другой программой)";
constexpr std::u16string_view kShrimps =
    u"Калькулятор удобрений ZEL  ulvora beta  0.2 — Креветочник";

// A tank of 60 l with NO3 10 in the separate Macro mode, as saved and as
// opened again: its five inputs and both plans of
// `zelcalc plan --volume 60 --no3 10 --mode separate`.
constexpr Step kNanoSaved[] = {type(Edit1, u"60"), type(Edit2, u"10"), mode(2),
                               tank(Act::TankSaveAs, u"Нано")};
std::vector<Step> nanoSavedThen(std::initializer_list<Step> more) {
    std::vector<Step> steps(std::begin(kNanoSaved), std::end(kNanoSaved));
    steps.insert(steps.end(), more);
    return steps;
}

// The design's start: 100 l, NO3 8, PO4 0,6, Micro Fe 0,1, Fe+Mn Fe 0,1.
const std::vector<Scenario> kScenarios = {
    // The grids stay empty until the first tick; the Variant 2 PO4 and Fe+Mn
    // doses and the PO4 and Fe+Mn rises take their values at the second.
    {"design example, before the first tick",
     {},
     {{Edit26, u""}, {Edit60, u""}, {Edit104, u""}, {Edit30, u"Контроль"}}},
    {"design example, first tick",
     {tick},
     {{Edit111, u"0"}, {Edit118, u"0"}, {Edit61, u"0"}, {Edit142, u"0"}}},
    {"design example, second tick",
     {tick, tick},
     {
         {Edit26, u"1"},       {Edit28, u"1"},        {Edit31, u"1"},        // V1 Macro NO3
         {Edit33, u"0,99"},    {Edit41, u"0,5"},      {Edit45, u"0,5"},      // V1 PO4, Fe+Mn
         {Edit52, u"10"},      {Edit130, u"10"},                             // Antistress
         {Edit53, u"1,67"},    {Edit55, u"1,67"},     {Edit57, u"1,67"},     // V1 Micro
         {Edit104, u"0,5"},    {Edit110, u"0,5"},     {Edit111, u"0,49"},    // V2 Macro
         {Edit118, u"0,25"},   {Edit122, u"0,25"},    {Edit133, u"2,5"},     // V2 Fe+Mn, Micro
         {Edit60, u"2,667"},   {Edit61, u"0,2"},      {Edit62, u"0,05"},     // V1 rises
         {Edit64, u"0,0333"},  {Edit65, u"0,0133"},   {Edit66, u"0,0018"},   //
         {Edit68, u"0,0015"},  {Edit67, u"0,0048"},   {Edit69, u"0,0005"},   //
         {Edit70, u"0,0003"},  {Edit139, u"1,333"},   {Edit140, u"0,1"},     // V2 rises
         {Edit142, u"0,025"},  {Edit143, u"0,05"},    {Edit144, u"0,02"},    //
         {Edit145, u"0,0028"}, {Edit146, u"0,0023"},  {Edit147, u"0,0073"},  //
         {Edit148, u"0,0008"}, {Edit149, u"0,0005"},  {Edit81, u"1,55"},     // phosphate dose
         {Edit25, u""},        {Edit30, u"Контроль"}, {Edit109, u"Контроль"},
     }},

    // A header edit fills the dosing cells at once; the rises wait for the tick.
    {"Edit4 0,1 -> 1, at once",
     {tick, tick, type(Edit4, u"1")},
     {{Edit53, u"16,67"},
      {Edit57, u"16,67"},
      {Edit133, u"25"},
      {Edit136, u"25"},
      {Edit65, u"0,0133"}}},
    {"Edit4 0,1 -> 1, at the tick",
     {tick, tick, type(Edit4, u"1"), tick},
     {{Edit65, u"0,1333"}, {Edit144, u"0,2"}}},
    {"Edit5 0,1 -> 1, at once",
     {tick, tick, type(Edit5, u"1")},
     {{Edit41, u"5"}, {Edit45, u"5"}, {Edit118, u"2,5"}, {Edit122, u"2,5"}}},
    {"Edit5 0,1 -> 1, at the tick",
     {tick, tick, type(Edit5, u"1"), tick},
     {{Edit62, u"0,5"}, {Edit142, u"0,25"}}},
    {"Edit1 100 -> 200, at once",
     {tick, tick, type(Edit1, u"200")},
     {{Edit53, u"3,33"},
      {Edit52, u"20"},
      {Edit26, u"2,01"},
      {Edit104, u"1"},
      {Edit133, u"5"},
      {Edit33, u"1,97"},
      {Edit41, u"1"}}},
    {"Edit1 100 -> 200, at the tick",
     {tick, tick, type(Edit1, u"200"), tick},
     {{Edit60, u"2,667"}, {Edit111, u"0,99"}, {Edit118, u"0,5"}}},
    {"Edit1 emptied: the short marker",
     {tick, tick, type(Edit1, u"\b")},
     {{Edit53, u"нет"},
      {Edit26, u"нет"},
      {Edit60, u"нет"},
      {Edit104, u"нет"},
      {Edit149, u"нет"},
      {Edit41, u"0,5"}}},

    // The dosing modes rename the Macro rows; nothing is recomputed.
    {"phosphate mode",
     {tick, tick, mode(1)},
     {{Edit7, u"ZEL Macro, по NO3, ml"}, {Edit8, u"ZEL Macro, по PO4 ml"}, {Edit33, u"0,99"}}},
    {"separate Macro mode",
     {mode(2)},
     {{Edit7, u"Zel Macro N+\u041A ml"},
      {Edit8, u"Zel Macro P+\u041A ml"},
      {Edit86, u"Zel Macro N+\u041A ml"},
      {Edit87, u"Zel Macro P+\u041A ml"}}},
    {"separate Macro mode, then nitrate",
     {mode(2), mode(0)},
     {{Edit7, u"ZEL Macro, по NO3, ml"}, {Edit87, u"ZEL Macro, по PO4 ml"}}},

    // A pasted text that does not convert: one box from the field's own
    // handler; the ticks meeting the same failure add none, and once mended
    // the plan comes back.
    {"Edit2 1a pasted", {tick, paste(Edit2, u"1a"), tick, tick}, {{Edit2, u"1a"}}, {kBadNumber}},
    {"Edit2 1a pasted, then mended",
     {tick, paste(Edit2, u"1a"), tick, paste(Edit2, u"8"), tick},
     {{Edit26, u"1"}, {Edit60, u"2,667"}},
     {kBadNumber}},
    {"Edit71 1a pasted: one box, the ticks add none",
     {tab(2), paste(Edit71, u"1a"), tick, tick},
     {},
     {kBadNumber}},

    // The calculators of "Другие расчёты".
    {"Edit73 1,5 -> -2,46", {tab(2), type(Edit73, u"1,5")}, {{Edit75, u"-2,46"}}},
    {"Edit73 1.5 typed with a full stop -> -2,46",
     {tab(2), type(Edit73, u"1.5")},
     {{Edit75, u"-2,46"}}},
    {"Edit73 1,5 chains the nitrate column", {tab(2), type(Edit73, u"1,5")}, {{Edit78, u"5"}}},
    {"Edit77 37 -> 1,85", {tab(2), type(Edit77, u"37")}, {{Edit78, u"1,85"}}},
    {"Edit76 emptied -> marker", {tab(2), type(Edit76, u"\b")}, {{Edit75, u"нет данных"}}},
    {"Edit83 0 -> 0", {tab(2), type(Edit83, u"0")}, {{Edit84, u"0"}}},
    {"Edit82 emptied -> marker", {tab(2), type(Edit82, u"\b")}, {{Edit84, u"нет данных"}}},
    {"Edit80 10 -> 13: phosphate dose at once", {tab(2), type(Edit80, u"13")}, {{Edit81, u"0,04"}}},
    {"Edit82 4,5 -> 10 with Edit83 4 -> 1,83",
     {tab(2), type(Edit83, u"4"), type(Edit82, u"10")},
     {{Edit84, u"1,83"}}},
    {"calculators before a press", {tab(2)}, {{Edit75, u""}, {Edit78, u""}, {Edit84, u""}}},
    {"a press over the page",
     {tab(2), press},
     {{Edit84, u"1,23"}, {Edit75, u"4,93"}, {Edit78, u"5"}}},
    {"a press replaces a typed-over result",
     {tab(2), press, paste(Edit84, u"typed over"), press},
     {{Edit84, u"1,23"}}},

    // Keystrokes pass the filters: the separator for a full stop or comma,
    // one separator only, no letters, the leading-zero rule, Ctrl+V refused.
    {"Edit2 '8' full stop -> separator",
     {paste(Edit2, u"8"), append(Edit2, u".")},
     {{Edit2, u"8,"}}},
    {"Edit2 '8' comma, then full stop refused",
     {paste(Edit2, u"8"), append(Edit2, u",.")},
     {{Edit2, u"8,"}}},
    {"Edit1 '100' comma refused", {paste(Edit1, u"100"), append(Edit1, u",")}, {{Edit1, u"100"}}},
    {"Edit1 '100' 5 -> 1005", {paste(Edit1, u"100"), append(Edit1, u"5")}, {{Edit1, u"1005"}}},
    {"Edit1 '0' 0 -> 0", {paste(Edit1, u"0"), append(Edit1, u"0")}, {{Edit1, u"0"}}},
    {"Edit73 '0' 0 -> 00", {paste(Edit73, u"0"), append(Edit73, u"0")}, {{Edit73, u"00"}}},
    {"Edit82 letters, blank, sign refused",
     {paste(Edit82, u"4,5"), append(Edit82, u"a -")},
     {{Edit82, u"4,5"}}},
    {"Edit71 Ctrl+V pastes nothing",
     {paste(Edit71, u"1"), append(Edit71, u"\x16")},
     {{Edit71, u"1"}}},

    // The tanks tab, each scenario on an empty store of its own. A tank
    // keeps the five inputs and the mode; opening one (or the defaults)
    // starts the window afresh with them and fills both plans at once.
    {"tank saved as new: the title names it",
     nanoSavedThen({}),
     {{Edit1, u"60"}, {Edit2, u"10"}},
     {},
     true,
     kNano,
     {u"Нано"}},
    {"tank opened: its inputs, its mode and both plans at once",
     nanoSavedThen({tank(Act::TankDefaults), tank(Act::TankSelect, u"Нано"), tank(Act::TankOpen)}),
     {
         {Edit1, u"60"},
         {Edit2, u"10"},
         {Edit3, u"0,6"},  // inputs
         {Edit4, u"0,1"},
         {Edit5, u"0,1"},  //
         {Edit7, u"Zel Macro N+\u041A ml"},
         {Edit8, u"Zel Macro P+\u041A ml"},
         {Edit26, u"0,75"},
         {Edit28, u"0,75"},
         {Edit31, u"0,75"},  // V1 N+K
         {Edit30, u"Контроль"},
         {Edit60, u"3,333"},  //
         {Edit33, u"0,59"},
         {Edit35, u"0,59"},
         {Edit38, u"0,59"},  // V1 P+K
         {Edit61, u"0,2"},   //
         {Edit41, u"0,3"},
         {Edit45, u"0,3"},
         {Edit62, u"0,05"},  // V1 Fe+Mn
         {Edit52, u"6"},
         {Edit130, u"6"},  // Antistress
         {Edit53, u"1"},
         {Edit55, u"1"},
         {Edit57, u"1"},  // V1 Micro
         {Edit64, u"0,0333"},
         {Edit65, u"0,0133"},
         {Edit66, u"0,0018"},  //
         {Edit68, u"0,0015"},
         {Edit67, u"0,0048"},
         {Edit69, u"0,0005"},  //
         {Edit70, u"0,0003"},  //
         {Edit104, u"0,38"},
         {Edit108, u"0,38"},
         {Edit110, u"0,38"},  // V2 N+K
         {Edit109, u"Контроль"},
         {Edit139, u"1,667"},  //
         {Edit118, u"0,15"},
         {Edit119, u"0,15"},
         {Edit121, u"0,15"},  // V2 Fe+Mn
         {Edit122, u"0,15"},
         {Edit142, u"0,025"},  //
         {Edit133, u"1,5"},
         {Edit136, u"1,5"},
         {Edit143, u"0,05"},  // V2 Micro
         {Edit144, u"0,02"},
         {Edit145, u"0,0028"},
         {Edit146, u"0,0023"},  //
         {Edit147, u"0,0073"},
         {Edit148, u"0,0008"},
         {Edit149, u"0,0005"},  //
     },
     {},
     true,
     kNano,
     {u"Нано"}},
    {"defaults: the design's inputs and plans, the open tank shown changed",
     nanoSavedThen({tank(Act::TankDefaults)}),
     {{Edit1, u"100"},
      {Edit2, u"8"},
      {Edit7, u"ZEL Macro, по NO3, ml"},
      {Edit26, u"1"},
      {Edit33, u"0,99"},
      {Edit60, u"2,667"},
      {Edit111, u"0,49"},
      {Edit118, u"0,25"},
      {Edit142, u"0,025"}},
     {},
     true,
     kNanoChanged,
     {u"Нано"}},
    {"tank renamed: the open tank's new name in the title",
     nanoSavedThen({tank(Act::TankSelect, u"Нано"), tank(Act::TankRename, u"Креветочник")}),
     {{Edit1, u"60"}},
     {},
     true,
     kShrimps,
     {u"Креветочник"}},
    {"the open tank deleted: the fields stay, the title without it",
     nanoSavedThen({tank(Act::TankSelect, u"Нано"), tank(Act::TankDelete)}),
     {{Edit1, u"60"}},
     {},
     true,
     kNoTank,
     {}},
    {"a deleted tank put back, listed by name",
     {tank(Act::TankSaveAs, u"Нано"), tank(Act::TankSaveAs, u"Большой"),
      tank(Act::TankSelect, u"Нано"), tank(Act::TankDelete), tank(Act::TankUndo)},
     {},
     {},
     true,
     u"Калькулятор удобрений ZEL  ulvora beta  0.2 — Большой",
     {u"Большой", u"Нано"}},
    // The uptake of the design's tank (its plan adds 7,974 mg/l of NO3 a
    // week) from 15 and, a week later, 10: U = 12,974 a week. For the band
    // 10-20 and a 30 % weekly change the target is 12,974 + 0,3 × 15, 17,5
    // in the NO3 field; its single dose rises NO3 by 17,5 / 3. Typed, not
    // saved: the title starred.
    {"the suggested NO3 target applied, the plan following",
     {tank(Act::TankSaveAs, u"Нано"), logbook(Act::LogNo3, u"2026-12-01 15"),
      logbook(Act::LogNo3, u"2026-12-08 10"), logbook(Act::LogSettings, u"30 10-20"),
      logbook(Act::UptakeApply), tick, tick},
     {{Edit2, u"17,5"}, {Edit60, u"5,833"}, {Edit139, u"2,917"}},
     {},
     true,
     kNanoChanged,
     {u"Нано"}},
    {"the applied target taken back",
     {tank(Act::TankSaveAs, u"Нано"), logbook(Act::LogNo3, u"2026-12-01 15"),
      logbook(Act::LogNo3, u"2026-12-08 10"), logbook(Act::LogSettings, u"30 10-20"),
      logbook(Act::UptakeApply), logbook(Act::UptakeUndo), tick, tick},
     {{Edit2, u"8"}, {Edit60, u"2,667"}},
     {},
     true,
     kNano,
     {u"Нано"}},
    // What-if: typing changes the fields, never the saved tank.
    {"a what-if edit: the title starred",
     nanoSavedThen({type(Edit1, u"120"), tick}),
     {{Edit1, u"120"}},
     {},
     true,
     kNanoChanged,
     {u"Нано"}},
    {"a what-if edit, then the tank opened again as saved",
     nanoSavedThen({type(Edit1, u"120"), tank(Act::TankSelect, u"Нано"), tank(Act::TankOpen)}),
     {{Edit1, u"60"}, {Edit52, u"6"}, {Edit26, u"0,75"}},
     {},
     true,
     kNano,
     {u"Нано"}},
    {"an edit saved into the open tank, which opens with it",
     nanoSavedThen({type(Edit1, u"120"), tank(Act::TankSave), tank(Act::TankDefaults),
                    tank(Act::TankSelect, u"Нано"), tank(Act::TankOpen)}),
     {{Edit1, u"120"}, {Edit2, u"10"}, {Edit52, u"12"}, {Edit130, u"12"}},
     {},
     true,
     kNano,
     {u"Нано"}},
    // A refused save changes nothing and says why in one box.
    {"a save refused: a text that does not convert",
     {tick, paste(Edit2, u"1a"), tank(Act::TankSaveAs, u"Нано")},
     {{Edit2, u"1a"}},
     {kBadNumber,
      u"Поле «Необходимая недельная дозировка по NO3, мг/л»: '1a' is not a valid floating "
      u"point value. Аквариум не сохранён."},
     true,
     kNoTank,
     {}},
    // Another program saves while the window is open. Nothing typed: the
    // window follows at its tick and a save keeps the other's volume.
    {"a save after another program's: nothing typed, its volume kept",
     nanoSavedThen({tank(Act::OtherVolume, u"Нано 250"), tick, tank(Act::TankSave)}),
     {{Edit1, u"250"}, {Edit2, u"10"}},
     {},
     true,
     kNano,
     {u"Нано"},
     u"Нано: 250 10; 0 ; "},
    // Typed: the title says the tank was saved elsewhere, the save asks
    // naming what changed; "over" writes the user's field, the other's stays.
    {"typed, another program saved: the title says so",
     nanoSavedThen({type(Edit2, u"12"), tank(Act::OtherVolume, u"Нано 250"), tick}),
     {{Edit1, u"60"}, {Edit2, u"12"}},
     {},
     true,
     kNanoSavedElsewhere,
     {u"Нано"}},
    {"typed, another program saved: asked, both changes kept",
     nanoSavedThen(
         {type(Edit2, u"12"), tank(Act::OtherVolume, u"Нано 250"), tick, tank(Act::TankSave)}),
     {{Edit1, u"250"}, {Edit2, u"12"}},
     {u"Аквариум «Нано» изменён другой программой: объём 250."},
     true,
     kNano,
     {u"Нано"},
     u"Нано: 250 12; 0 ; "},
    // The logbook tab's settings save writes what the user typed: a change
    // and a kit step saved elsewhere stay.
    {"the logbook's settings saved over another program's",
     nanoSavedThen({logbook(Act::LogOpen), logbook(Act::OtherSettings, u"Нано 40 0,5"),
                    logbook(Act::LogSaveSettings, u"10-20")}),
     {},
     {},
     true,
     kNano,
     {u"Нано"},
     u"Нано: 60 10; 40 0,5 10-20; "},
    // Entries by identity: the other program's entry shows at the tick, and
    // a settings save's reload refills the table, whose rows still mean
    // their own entries.
    {"an entry added elsewhere shows at the tick",
     nanoSavedThen(
         {logbook(Act::LogOpen), logbook(Act::OtherNote, u"Нано 2026-12-12 третья B"), tick}),
     {},
     {},
     true,
     kNano,
     {u"Нано"},
     u"Нано: 60 10; 0 ; третья B",
     {u"третья B"}},
    {"the row selected is the entry deleted, after another program's entry",
     nanoSavedThen({logbook(Act::LogNote, u"2026-12-12 вторая A"), logbook(Act::LogOpen),
                    logbook(Act::OtherNote, u"Нано 2026-12-12 третья B"),
                    logbook(Act::LogSaveSettings), logbook(Act::LogDeleteNoted, u"третья B")}),
     {},
     {},
     true,
     kNano,
     {u"Нано"},
     u"Нано: 60 10; 0 ; вторая A",
     {u"вторая A"}},
    {"a save refused: the name is taken",
     nanoSavedThen({type(Edit1, u"120"), tank(Act::TankSaveAs, u"Нано")}),
     {{Edit1, u"120"}},
     {u"Аквариум с таким названием уже есть."},
     true,
     kNanoChanged,
     {u"Нано"}},
};

}  // namespace

std::span<const Scenario> all() {
    return kScenarios;
}

namespace {

struct Recorded {
    std::string_view scenario;
    std::u16string_view texts[kFieldCount - 1];
};

const Recorded kRecorded[] = {
#include "tests/scenarios/every_field.inc"
};

}  // namespace

const std::u16string_view* everyField(std::string_view scenario) {
    for (const Recorded& r : kRecorded)
        if (r.scenario == scenario) return r.texts;
    return nullptr;
}

void otherProgram(const Step& step, const std::filesystem::path& file) {
    storage::Store other(file);
    const auto [tank, rest] = words(step.text);
    const auto [first, second] = words(rest);
    switch (step.act) {
        case Act::OtherVolume: {
            TankInputs t = other.find(tank)->inputs;
            t.texts[0] = rest;
            other.update(tank, t);
            break;
        }
        case Act::OtherSettings: {
            TankSettings s = other.settings(tank);
            s.changePercent = first;
            s.step[0] = second;
            s.separator = u',';
            other.setSettings(tank, s);
            break;
        }
        case Act::OtherNote: {
            LogEntry e;
            e.date = toUtf8(first);
            e.tests[kTestNo3] = u"10";
            e.note = second;
            other.addEntry(tank, e);
            break;
        }
        default:
            break;
    }
}

std::u16string storedSummary(const std::filesystem::path& file) {
    storage::Store s(file);
    std::u16string out;
    for (const storage::Tank& t : s.tanks()) {
        const TankSettings set = settingsIn(s.settings(t.name), u',');
        const TankInputs in = inputsIn(t.inputs, u',');
        out += (out.empty() ? u"" : u"\n") + t.name + u": " + in.texts[0] + u" " + in.texts[1] +
               u"; " + (set.changePercent.empty() ? u"0" : set.changePercent) + u" " + set.step[0] +
               (set.band[0].empty() ? u"" : u" " + set.band[0]) + u";";
        std::u16string notes;
        for (const LogEntry& e : s.log(t.name)) notes += (notes.empty() ? u"" : u", ") + e.note;
        out += u" " + notes;
    }
    return out;
}

std::u16string local(std::u16string_view commaText, char16_t separator) {
    // Only a comma after a digit, before a digit or at the end, is a decimal
    // separator: "ZEL Macro, по NO3, ml" keeps its own.
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    std::u16string s(commaText);
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i] == u',' && digit(s[i - 1]) && (i + 1 == s.size() || digit(s[i + 1])))
            s[i] = separator;
    return s;
}

}  // namespace zel::scenarios
