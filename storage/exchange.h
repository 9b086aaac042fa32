#pragma once
// The tanks as a JSON file, for backups and for moving them to another
// computer: what `zelcalc export` writes and `zelcalc import` reads, and
// the windows' export and import. Reading and writing again gives the same
// bytes.
//
//   {
//     "format": "zelcalc-tanks",
//     "version": 3,
//     "tanks": [
//       {
//         "name": "Нано",
//         "volume": "60",
//         "no3": "10",
//         "po4": "0,6",
//         "micro-fe": "0,1",
//         "femn-fe": "0,1",
//         "separator": ",",
//         "mode": "nitrate",
//         "created": "2026-12-14T09:30:00Z",
//         "updated": "2026-12-14T09:30:00Z",
//         "settings": {
//           "variant": 1,
//           "change": "30",
//           "change-day": "sun",
//           "tap-no3": "", "tap-po4": "", "tap-fe": "",
//           "band-no3": "10-20", "band-po4": "", "band-fe": "",
//           "step-no3": "", "step-po4": "", "step-fe": "",
//           "separator": ",",
//           "plan-since": "2026-12-01"
//         },
//         "log": [
//           {"date": "2026-12-01", "no3": "12,5", "kh": "4", "separator": ","},
//           {"date": "2026-12-02", "product": "micro", "extra": "2,5",
//            "note": "листья желтеют", "separator": ","}
//         ]
//       }
//     ]
//   }
//
// (The writer puts each member on a line of its own.) The five inputs are
// the texts as typed, with the separator they were typed with; "mode" is
// nitrate, phosphate or separate; times are UTC. "settings" holds every
// member, named as the command line's options are, and "plan-since", the
// day the tank's plan last changed (YYYY-MM-DD, or "" for none: the uptake
// reads the tests since); an entry of "log" holds
// its "date" and "separator" and only the members it has a value for: the
// tests "no3", "po4", "fe", "k", "gh", "kh", a water "change" in %, a
// "product" (macro, macro-nk, macro-pk, femn, antistress, micro) with
// "skipped": true, "given": true (the planned dose given) or an "extra"
// dose in ml, and a "note". Entries carry no ids: an importing store gives
// its own. The bottles are this computer's and stay out of the file.
// "given" came without a new version: a reader that does not know it
// refuses the member rather than dropping it, and a file without given
// doses reads as before.
//
// Tanks come sorted by name, each logbook by date. A version 1 file (tanks
// only) reads with the default settings and an empty logbook, a version 2
// file with no day of the plan. A reader
// refuses a file whose "version" is newer than its own; members it does not
// know are refused too, so that nothing a newer file holds is dropped unseen.

#include <string>
#include <string_view>
#include <vector>

#include "storage/store.h"

namespace zel::storage {

inline constexpr std::string_view kExchangeFormat = "zelcalc-tanks";
inline constexpr int kExchangeVersion = 3;

// The file's text, ending in a newline.
std::string exportTanks(std::vector<Tank> tanks);
// Every tank of the file, each value checked as its field would take it;
// raises StoreError(BadImport, "where: what"), e.g.
//   "tanks[1].po4: '1a' is not a valid floating point value."
//   "tanks[0].log[3].change: '120' is not a percentage from 0 to 100."
std::vector<Tank> importTanks(std::string_view text);

}  // namespace zel::storage
