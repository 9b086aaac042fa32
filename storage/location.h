#pragma once
// Where the store lives unless --data names another file:
//   Linux:   $XDG_DATA_HOME/zelcalc/zelcalc.db, by default
//            ~/.local/share/zelcalc/zelcalc.db (the folder made with mode 0700)
//   Windows: %LOCALAPPDATA%\zelcalc\zelcalc.db

#include <filesystem>

namespace zel::storage {

// Empty when the environment names no home for it (no HOME, no
// LOCALAPPDATA).
std::filesystem::path defaultStorePath();

}  // namespace zel::storage
