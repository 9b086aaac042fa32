#pragma once
// The tanks as a JSON file, for backups and for moving them to another
// computer: what `zelcalc export` writes and `zelcalc import` reads, and
// the windows' export and import. Reading and writing again gives the same
// bytes.
//
//   {
//     "format": "zelcalc-tanks",
//     "version": 1,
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
//         "updated": "2026-12-14T09:30:00Z"
//       }
//     ]
//   }
//
// The five inputs are the texts as typed, with the separator they were
// typed with; "mode" is nitrate, phosphate or separate; times are UTC.
// Tanks come sorted by name. A reader refuses a file whose "version" is
// newer than its own; members it does not know are refused too, so that
// nothing a newer file holds is dropped unseen.

#include <string>
#include <string_view>
#include <vector>

#include "storage/store.h"

namespace zel::storage {

inline constexpr std::string_view kExchangeFormat = "zelcalc-tanks";
inline constexpr int kExchangeVersion = 1;

// The file's text, ending in a newline.
std::string exportTanks(std::vector<Tank> tanks);
// Every tank of the file, each value checked as its field would take it;
// raises StoreError(BadImport, "where: what"), e.g.
//   "tanks[1].po4: '1a' is not a valid floating point value."
std::vector<Tank> importTanks(std::string_view text);

}  // namespace zel::storage
