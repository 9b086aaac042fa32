// tank list, show, save, rename, delete: the user's named tanks in the
// store's file. Reading never makes the file; a failed change leaves it as
// it was, and a damaged file is only reported (the window moves it aside).

#include <optional>

#include "calc/json.h"
#include "calc/logbook.h"
#include "calc/plansheet.h"
#include "calc/report.h"
#include "calc/tankinputs.h"
#include "cli/commands.h"
#include "numrules/errors.h"
#include "storage/exchange.h"

namespace zel::cli {
namespace {

// Reads a command line of names only, with the common options: the names,
// or nothing when --help or --version answered it (`status` set).
std::optional<std::vector<std::string>> readNames(const Context& c, CommonOptions& common,
                                                  std::vector<std::string_view> names,
                                                  int& status) {
    std::vector<std::string> got;
    readArguments(c.args, c.command, common, {}, namesInto(got, names.size()));
    if (const auto done = helpOrVersion(c, common)) {
        status = *done;
        return std::nullopt;
    }
    requireNames(c, got, names);
    return got;
}

// Each tank as the export file writes it, so that a script reads one shape
// from `tank list --json`, `tank show --json` and `export`.
std::vector<Json> tankObjects(const std::vector<storage::Tank>& tanks) {
    return Json::parse(storage::exportTanks(tanks)).find("tanks")->items();
}

// The tank under the window's captions, its texts with the separator in
// force:
//   Аквариум: Нано
//   Объем воды в аквариуме, л.: 60
//   ...
//   Режим: nitrate — ZEL Macro по NO3
//   Создан: 2026-12-14T09:30:00Z
//   Изменён: 2026-12-14T09:30:00Z
std::string tankText(const storage::Tank& t, char16_t sep) {
    std::u16string text = u"Аквариум: " + t.name + u"\n";
    for (std::size_t i = 0; i < kTankFields.size(); ++i) {
        const std::u16string_view caption = kInputCaptions[i];
        const std::u16string value = textIn(t.inputs, i, sep);
        text += caption.substr(0, caption.find_last_not_of(u'\t') + 1);
        text += value.empty() ? u":\n" : u": " + value + u"\n";
    }
    const std::string_view key = modeKey(t.inputs.mode);
    text += u"Режим: " + std::u16string(key.begin(), key.end()) + u" — " +
            std::u16string(modeName(t.inputs.mode)) + u"\n";
    return toUtf8(text) + "Создан: " + t.created + "\nИзменён: " + t.updated + "\n";
}

}  // namespace

std::string tankSaveOptions(std::string_view, char16_t sep, const Services&) {
    return reportInputLines("plan", sep) +
           "    --mode nitrate|phosphate|separate\n"
           "                        the tank's dosing mode (nitrate)\n"
           "    --variant 1|2       the plan the tank follows (1)\n"
           "    --change PERCENT    the weekly water change (none)\n"
           "    --change-day mon|tue|wed|thu|fri|sat|sun\n"
           "                        its day (sun)\n"
           "    --tap-no3 T         the tap water's NO3, mg/l (0)\n"
           "    --tap-po4 T         the tap water's PO4, mg/l (0)\n"
           "    --tap-fe T          the tap water's Fe, mg/l (0)\n"
           "    --band-no3 LOW-HIGH the NO3 wanted, mg/l (none)\n"
           "    --band-po4 LOW-HIGH the PO4 wanted, mg/l (none)\n"
           "    --band-fe LOW-HIGH  the Fe wanted, mg/l (none)\n"
           "    --step-no3 T        what the NO3 kit tells apart, mg/l (2,5)\n"
           "    --step-po4 T        what the PO4 kit tells apart, mg/l (0,25)\n"
           "    --step-fe T         what the Fe kit tells apart, mg/l (0,05)\n";
}

int runTankList(Context& c) {
    CommonOptions common;
    int status = kOk;
    if (!readNames(c, common, {}, status)) return status;
    std::vector<storage::Tank> tanks;
    if (const int failed = withStore(common, c, storage::Store::Use::Read, [&](storage::Store& s) {
            // With --json each tank whole, as export writes it.
            tanks = common.format == Format::Json ? s.wholeTanks() : s.tanks();
        }))
        return failed;
    if (common.format == Format::Json) {
        Json list = Json::array();
        for (Json& t : tankObjects(tanks)) list.push(std::move(t));
        return emit(c.out, c.err, list.dump() + "\n");
    }
    std::string names;
    for (const storage::Tank& t : tanks) names += toUtf8(t.name) + "\n";
    return emit(c.out, c.err, names);
}

int runTankShow(Context& c) {
    CommonOptions common;
    int status = kOk;
    const auto names = readNames(c, common, {"NAME"}, status);
    if (!names) return status;
    storage::Tank tank;
    if (const int failed = onTank(
            common, c, (*names)[0],
            [&](storage::Store& s, const storage::Tank& found) {
                tank = found;
                tank.log = s.log(found.name);
            },
            storage::Store::Use::Read))
        return failed;
    if (common.format == Format::Json)
        return emit(c.out, c.err, tankObjects({tank})[0].dump() + "\n");
    return emit(c.out, c.err, tankText(tank, common.separator.value_or(c.localeSeparator)));
}

int runTankSave(Context& c) {
    CommonOptions common;
    std::optional<DosingMode> mode;
    struct Given {
        std::string option;
        std::size_t index;  // in kTankFields
        std::string bytes;
    };
    std::vector<Given> texts;  // in command-line order
    std::vector<std::string> names;
    // The settings given, each applied over the stored ones.
    std::vector<std::function<void(TankSettings&)>> settings;
    std::vector<Given> settingNumbers;  // checked as a field takes them
    const Report& plan = *findReport("plan");
    readArguments(
        c.args, c.command, common,
        [&](Option& o) {
            if (o.name() == "mode") {
                mode = modeValue(o);
                return true;
            }
            if (o.name() == "variant") {
                const std::string v = o.value();
                if (v != "1" && v != "2") throw UsageError{"option '--variant' takes 1 or 2"};
                settings.push_back([v](TankSettings& s) { s.variant = v == "1" ? 1 : 2; });
                return true;
            }
            if (o.name() == "change-day") {
                const std::optional<int> day = weekdayFromKey(o.value());
                if (!day)
                    throw UsageError{
                        "option '--change-day' takes mon, tue, wed, thu, fri, sat or sun"};
                settings.push_back([d = *day](TankSettings& s) { s.changeDay = d; });
                return true;
            }
            if (o.name() == "change") {
                const std::string v = o.value();
                settingNumbers.push_back({o.spelled(), 0, v});
                settings.push_back([v](TankSettings& s) { s.changePercent = fromUtf8(v); });
                return true;
            }
            for (std::size_t n = 0; n < kNutrients; ++n) {
                const std::string key(kNutrientKeys[n]);
                if (o.name() == "tap-" + key) {
                    const std::string v = o.value();
                    settingNumbers.push_back({o.spelled(), 0, v});
                    settings.push_back([v, n](TankSettings& s) { s.tap[n] = fromUtf8(v); });
                    return true;
                }
                if (o.name() == "step-" + key) {
                    const std::string v = o.value();
                    settingNumbers.push_back({o.spelled(), 0, v});
                    settings.push_back([v, n](TankSettings& s) { s.step[n] = fromUtf8(v); });
                    return true;
                }
                if (o.name() == "band-" + key) {
                    const std::string v = o.value();
                    if (!isUtf8(v)) throw UsageError{"option '" + o.spelled() + "' takes LOW-HIGH"};
                    settings.push_back([v, n](TankSettings& s) { s.band[n] = fromUtf8(v); });
                    return true;
                }
            }
            for (const ReportInput& in : plan.inputs)
                for (std::size_t i = 0; i < kTankFields.size(); ++i)
                    if (in.option == o.name() && in.field == kTankFields[i]) {
                        texts.push_back({o.spelled(), i, o.value()});
                        return true;
                    }
            return false;
        },
        namesInto(names, 1));
    if (const auto done = helpOrVersion(c, common)) return *done;
    requireNames(c, names, {"NAME"});

    const char16_t sep = common.separator.value_or(c.localeSeparator);
    for (const Given& t : texts)
        if (!textAccepted(t.option, t.bytes, kTankFields[t.index], sep,
                          common.separator.has_value(), c.err))
            return kNumberError;
    for (const Given& t : settingNumbers)
        if (!textAccepted(t.option, t.bytes, Edit2, sep, common.separator.has_value(), c.err))
            return kNumberError;
    // What the store holds is read and written in one transaction, so that
    // another save at the same time is neither lost nor half overwritten;
    // only what this line gives is written over it.
    struct Refused {
        Problem problem;
    };
    std::optional<Problem> refused;
    const int status = withStore(common, c, storage::Store::Use::ReadWrite, [&](storage::Store& s) {
        const std::u16string name = tankNameArgument(names[0]);
        try {
            s.change(name, [&](std::optional<storage::Tank>& tank) {
                if (!tank) {
                    tank.emplace();
                    tank->name = name;
                    tank->inputs = designInputs(sep);
                    tank->settings.separator = sep;  // as a tank without settings reads
                }
                if (!texts.empty()) {
                    tank->inputs = inputsIn(tank->inputs, sep);
                    for (const Given& t : texts) tank->inputs.texts[t.index] = fromUtf8(t.bytes);
                }
                if (mode) tank->inputs.mode = *mode;
                if (!settings.empty()) {
                    TankSettings wanted = settingsIn(tank->settings, sep);
                    for (const auto& apply : settings) apply(wanted);
                    // Refused before anything is written.
                    if (const auto p = settingsProblem(wanted)) throw Refused{*p};
                    tank->settings = wanted;
                }
            });
        } catch (const Refused& r) {
            refused = r.problem;
        }
    });
    if (refused) {
        c.err << "--" << refused->field << ": " << refused->message << '\n';
        return kNumberError;
    }
    return status;
}

int runTankRename(Context& c) {
    CommonOptions common;
    int status = kOk;
    const auto names = readNames(c, common, {"OLD", "NEW"}, status);
    if (!names) return status;
    return withStore(common, c, storage::Store::Use::ReadWrite, [&](storage::Store& s) {
        const std::u16string from = tankNameArgument((*names)[0]);
        const std::u16string to = tankNameArgument((*names)[1]);
        // No file is no tank: nothing to rename, and nothing made.
        if (!s.exists()) throw storage::noTank(from);
        s.rename(from, to);
    });
}

int runTankDelete(Context& c) {
    CommonOptions common;
    int status = kOk;
    const auto names = readNames(c, common, {"NAME"}, status);
    if (!names) return status;
    return withStore(common, c, storage::Store::Use::ReadWrite, [&](storage::Store& s) {
        const std::u16string name = tankNameArgument((*names)[0]);
        if (!s.exists()) throw storage::noTank(name);  // and nothing made
        s.remove(name);
    });
}

}  // namespace zel::cli
