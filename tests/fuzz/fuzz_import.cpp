// The tanks file's reader (storage/exchange.h, `zelcalc import`) on any
// bytes: it returns tanks or refuses the file with the import fault and a
// message in UTF-8, never anything else. What it returns is a store's worth
// of tanks (each name as a store keeps it and named once, each text one its
// field takes under the tank's separator), and exporting them gives a file
// that reads back to the same tanks and exports to the same bytes.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_output_checks.h"
#include "numrules/errors.h"
#include "storage/exchange.h"

using namespace zel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<storage::Tank> tanks;
    try {
        tanks = storage::importTanks(text);
    } catch (const storage::StoreError& e) {
        fuzz::check(e.fault() == storage::Fault::BadImport, "refused with another fault", e.what());
        fuzz::check(fuzz::validUtf8(e.what()), "a message that is not UTF-8", e.what());
        return 0;
    }
    for (std::size_t i = 0; i < tanks.size(); ++i) {
        const storage::Tank& t = tanks[i];
        const std::string name = toUtf8(t.name);
        fuzz::check(storage::tankName(t.name) == t.name, "a name a store would not keep", name);
        for (std::size_t j = 0; j < i; ++j)
            fuzz::check(tanks[j].name != t.name, "a name taken twice", name);
        for (std::size_t f = 0; f < kTankFields.size(); ++f)
            fuzz::check(!inputProblem(kTankFields[f], t.inputs.texts[f], t.inputs.separator),
                        "a text its field refuses", toUtf8(t.inputs.texts[f]));
    }
    const std::string exported = storage::exportTanks(tanks);
    std::vector<storage::Tank> sorted = tanks;
    std::sort(sorted.begin(), sorted.end(), [](const storage::Tank& a, const storage::Tank& b) {
        return toUtf8(a.name) < toUtf8(b.name);
    });
    const std::vector<storage::Tank> again = storage::importTanks(exported);
    fuzz::check(again == sorted, "an export that reads back to other tanks", exported);
    fuzz::check(storage::exportTanks(again) == exported, "an export that changes on a round trip",
                exported);
    return 0;
}
