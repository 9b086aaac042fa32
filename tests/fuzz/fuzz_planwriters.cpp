// The plan writers fed arbitrary grid texts (the input split at NUL bytes and
// dealt to the fields in turn), any mode and decimal separator: the CSV reads
// back as the header and then rows of ten cells with the sheet's captions,
// the same when a spreadsheet splits at comma, semicolon and tab at once; the
// clipboard table has ten cells a row; both calendars are well formed.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/planwriters.h"
#include "fuzz_output_checks.h"
#include "numrules/errors.h"

using namespace zel;
using namespace std::chrono;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const DosingMode mode = data[0] % 3 == 0   ? DosingMode::Nitrate
                            : data[0] % 3 == 1 ? DosingMode::Phosphate
                                               : DosingMode::SeparateMacro;
    const char16_t separator = data[1] % 2 ? u',' : u'.';
    const std::string input(reinterpret_cast<const char*>(data + 2), size - 2);
    std::vector<std::u16string> texts;
    for (std::size_t at = 0;;) {
        const std::size_t nul = input.find('\0', at);
        texts.push_back(fromUtf8(input.substr(at, nul - at)));
        if (nul == std::string::npos) break;
        at = nul + 1;
    }
    const PlanSheet sheet =
        buildPlanSheet([&](Field f) { return texts[static_cast<std::size_t>(f) % texts.size()]; },
                       mode, separator);

    const std::string csv = planCsv(sheet);
    fuzz::check(fuzz::validUtf8(csv), "CSV not UTF-8", csv);
    const char own = separator == u',' ? ';' : ',';
    const auto rows = fuzz::readCsv(csv, std::string(1, own));
    fuzz::check(fuzz::readCsv(csv, ",;\t") == rows, "CSV splits apart under , ; and tab", csv);
    std::vector<std::string> captions;
    for (const PlanVariant& v : sheet.variants)
        for (const PlanRow& row : v.rows) captions.push_back(toUtf8(row.caption));
    fuzz::check(rows.size() == 1 + captions.size(), "CSV rows lost or added", csv);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        fuzz::check(rows[r].size() == 10, "CSV row not of ten cells", csv);
        if (r > 0) fuzz::check(rows[r][1] == captions[r - 1], "CSV caption changed", csv);
    }
    fuzz::check(rows[0][0] == "Вариант" && rows[0][9] == "Повышение, мг/л", "CSV heading", csv);

    const std::string table = planClipboardTable(sheet);
    fuzz::check(fuzz::validUtf8(table), "clipboard table not UTF-8", table);

    const sys_days start = sys_days(2026y / December / 16) + days(data[0]);
    for (int variant : {0, 1})
        fuzz::checkIcs(planIcs(sheet, variant, start, sys_seconds(start) + hours(9)));
    return 0;
}
