// uptake: how much of each nutrient a tank consumes, from its last tests,
// and the weekly targets that keep each level in its band; --apply saves
// them into the tank.

#include "calc/uptake.h"
#include "cli/commands.h"
#include "cli/json.h"
#include "numrules/errors.h"
#include "numrules/numbers.h"

namespace zel::cli {
namespace {

// The header's weekly targets of a tank, as one line:
//   "NO3 8; PO4 0,6; ZEL Micro по Fe 0,1; ZEL Fe+Mn по Fe 0,1 (мг/л в неделю)"
std::u16string targetsLine(const TankInputs& inputs, char16_t sep) {
    // Builds the "Было" and "Стало" lines shown after an applied save. Fields 1 to 4 of the inputs
    // are written through textIn under the report's own separator, so the before and after lines
    // match in form.
    return u"NO3 " + textIn(inputs, 1, sep) + u"; PO4 " + textIn(inputs, 2, sep) +
           u"; ZEL Micro по Fe " + textIn(inputs, 3, sep) + u"; ZEL Fe+Mn по Fe " +
           textIn(inputs, 4, sep) + u" (мг/л в неделю)";
}

// Joins a nutrient's notes with single spaces and puts no space before the first note. One note
// gives that note alone, and no notes give an empty string.
std::u16string reasonOf(const NutrientUptake& n) {
    std::u16string reason;
    for (const std::u16string& note : n.notes) reason += (reason.empty() ? u"" : u" ") + note;
    return reason;
}

// Builds one object per nutrient, keyed by kNutrientKeys[n]. A nutrient without an estimate gets
// only "reason", or stays an empty object when it has no notes. With an estimate but no
// suggestion, "target" and "holds" are written as JSON null, so those keys exist whenever an
// estimate does.
Json reportJson(const UptakeReport& r) {
    Json o = Json::object();
    for (std::size_t n = 0; n < kNutrients; ++n) {
        const NutrientUptake& u = r.nutrients[n];
        Json one = Json::object();
        if (const auto& e = u.estimate) {
            one.add("uptake", jsonNumber(e->weekly));
            one.add("low", jsonNumber(e->low));
            one.add("high", jsonNumber(e->high));
            one.add("from", Json::string(formatDate(e->from)));
            one.add("to", Json::string(formatDate(e->to)));
            if (const auto& s = u.suggestion) {
                one.add("target", jsonNumber(s->target));
                one.add("holds", Json::boolean(s->holds));
                one.add("settable", Json::boolean(s->settable));
                one.add("weekLow", jsonNumber(s->low));
                one.add("weekHigh", jsonNumber(s->high));
            } else {
                one.add("target", Json());
                one.add("holds", Json());
            }
            one.add("tooWide", Json::boolean(e->tooWide));
        }
        if (!u.notes.empty()) one.add("reason", Json::string(toUtf8(reasonOf(u))));
        o.add(std::string(kNutrientKeys[n]), std::move(one));
    }
    return o;
}

// Writes the tank's name, then every nutrient's lines from uptakeLines, then one line per
// corrective fill. A fill whose result is Edit75 (the phosphate result field of the
// corrective-dose calculator) is labelled phosphate, and any other fill is labelled nitrate.
std::u16string reportText(const std::u16string& tank, const UptakeReport& r, char16_t sep) {
    std::u16string text = u"Аквариум: " + tank + u"\n";
    for (std::size_t n = 0; n < kNutrients; ++n)
        for (const std::u16string& line : uptakeLines(r, n, sep)) text += line + u"\n";
    for (const CorrectiveFill& c : r.corrective)
        text += std::u16string(
                    u"Разовая доза до середины диапазона сейчас (расчёт корректирующих "
                    u"доз, ") +
                (c.result == Edit75 ? u"фосфат" : u"нитрат") + u", с " + c.testedText + u" до " +
                c.wantedText + u" мг/л): " + c.ml + u" мл.\n";
    return text;
}

}  // namespace

std::string uptakeOptions(std::string_view, char16_t, const Services&) {
    return "    --apply             save the suggested weekly targets into the tank\n";
}

// Checks run in this order: arguments, then help or version, then the tank name. The store is
// opened read-write only with --apply, and a report is printed only after the tank step succeeded.
int runUptake(Context& c) {
    CommonOptions common;
    std::vector<std::string> names;
    bool apply = false;
    readArguments(
        c.args, c.command, common,
        [&](Option& o) {
            if (o.name() != "apply") return false;
            o.flag();
            apply = true;
            return true;
        },
        namesInto(names, 1));
    // When help or version handled the call, its code ends the command before any name is
    // required.
    if (const auto done = helpOrVersion(c, common)) return *done;
    requireNames(c, names, {"NAME"});

    // An explicit separator option wins over the locale's separator.
    const char16_t sep = common.separator.value_or(c.localeSeparator);
    const Date today = c.services.today();
    UptakeReport report;
    std::u16string tankName;
    TankInputs before;
    bool applied = false, changedMeanwhile = false;
    const int status = onTank(
        common, c, names[0],
        [&](storage::Store& s, const storage::Tank& tank) {
            tankName = tank.name;
            before = tank.inputs;
            report =
                estimateUptake(inputsIn(tank.inputs, sep), tank.settings, s.log(tank.name), today);
            // A false report.changed means no suggested target differs from the tank's, so nothing
            // is written.
            if (!apply || !report.changed) return;
            // Written only over the tank the estimate was made from: one
            // saved meanwhile by another program is left as it is.
            s.change(tank.name, [&](std::optional<storage::Tank>& now) {
                // A tank removed since it was read makes the change throw.
                if (!now) throw storage::noTank(tank.name);
                // Any edit to inputs or settings since the read sets changedMeanwhile, and the
                // command then exits with kStoreError.
                if (now->inputs != tank.inputs || now->settings != tank.settings) {
                    changedMeanwhile = true;
                    now.reset();
                    return;
                }
                // Only the inputs are replaced; the settings stay as stored.
                now->inputs = report.suggested;
                applied = true;
            });
        },
        apply ? storage::Store::Use::ReadWrite : storage::Store::Use::Read);
    // A failed tank step returns its own status before anything is printed.
    if (status != kOk) return status;
    if (changedMeanwhile) {
        c.err << "zelcalc: the tank '" << escaped(toUtf8(tankName))
              << "' was saved by another program meanwhile; nothing applied: run it again\n";
        return kStoreError;
    }

    bool any = false;
    // At least one nutrient needs an estimate. Otherwise each nutrient's reason goes to stderr,
    // and the command exits with kNumberError.
    for (const NutrientUptake& n : report.nutrients) any = any || n.estimate;
    if (!any) {
        for (std::size_t n = 0; n < kNutrients; ++n)
            c.err << "zelcalc: " << toUtf8(reasonOf(report.nutrients[n])) << '\n';
        return kNumberError;
    }
    // Using --apply with nothing saved is an error. In text mode the report still reaches stdout;
    // it is never empty, since it starts with the tank line.
    if (apply && !applied) {
        std::string out =
            common.format == Format::Json ? "" : toUtf8(reportText(tankName, report, sep));
        c.err << "zelcalc: nothing to apply: no suggested weekly target differs from the tank's\n";
        if (!out.empty()) emit(c.out, c.err, out);
        return kNumberError;
    }
    if (common.format == Format::Json) {
        Json o = reportJson(report);
        // The "applied" key appears only when the save happened.
        if (applied) o.add("applied", Json::boolean(true));
        return emit(c.out, c.err, o.dump() + "\n");
    }
    std::u16string text = reportText(tankName, report, sep);
    // before holds the inputs read before the change, so both lines are shown.
    if (applied)
        text += u"\nСохранено в аквариум.\nБыло:  " + targetsLine(before, sep) + u"\nСтало: " +
                targetsLine(report.suggested, sep) + u"\n";
    return emit(c.out, c.err, toUtf8(text));
}

}  // namespace zel::cli
