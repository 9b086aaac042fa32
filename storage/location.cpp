/*
 * Works out the store's default file from the environment: LOCALAPPDATA on Windows, elsewhere an
 * absolute XDG_DATA_HOME or else HOME/.local/share, each followed by zelcalc/zelcalc.db.
 */
#include "storage/location.h"

#include <cstdlib>

namespace zel::storage {

std::filesystem::path defaultStorePath() {
#ifdef _WIN32
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    // An unset or empty variable gives the empty path, never a relative one.
    if (!local || !*local) return {};
    return std::filesystem::path(local) / L"zelcalc" / L"zelcalc.db";
#else
    // The freedesktop base-directory rule: a relative XDG_DATA_HOME is invalid
    // and ignored.
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        // Neither variable is usable, so there is no default and the path is empty.
        return {};
    }
    return base / "zelcalc" / "zelcalc.db";
#endif
}

}  // namespace zel::storage
