// The resources of the built programs, read back through the Windows API:
//   resources_test PROGRAM.exe=DESCRIPTION... -- PICTURE.png...
//   resources_test --version-only PROGRAM.exe=DESCRIPTION...
// each program has version 1.0.0.0 (fixed and string), its description, the
// publisher and copyright; unless --version-only (the uninstaller the
// installer writes), also a manifest asking for common controls 6 and
// per-monitor DPI awareness, and icon 1 made of exactly the given PNG files,
// byte for byte, which Windows can load as an icon.
// Prints "N passed, N failed".

#ifndef UNICODE
#define UNICODE  // RT_MANIFEST and the other resource types as wide names
#endif
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Shared by every check; wmain prints both totals, and its exit code also depends on whether any
// program was given.
int passed = 0, failed = 0;

// Counts every outcome but prints only the failures, each prefixed with the program it concerns.
void check(bool ok, const std::wstring& program, const char* what) {
    ok ? ++passed : ++failed;
    if (!ok) std::printf("FAIL %ls: %s\n", program.c_str(), what);
}

// Yields the resource's raw bytes, or an empty string when the resource is absent or cannot be
// locked, so callers compare texts instead of handling errors. FindResourceW takes the name before
// the type.
std::string resource(HMODULE m, LPCWSTR type, LPCWSTR name) {
    HRSRC r = FindResourceW(m, name, type);
    if (!r) return {};
    const void* p = LockResource(LoadResource(m, r));
    return p ? std::string(static_cast<const char*>(p), SizeofResource(m, r)) : std::string();
}

// A file that cannot be opened yields an empty string rather than an error.
std::string fileBytes(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void checkVersion(const std::wstring& program, const std::wstring& description) {
    DWORD ignored = 0;
    // The size is zero when the program has no version resource or cannot be read; the check then
    // fails and the return below skips every query.
    std::vector<char> info(GetFileVersionInfoSizeW(program.c_str(), &ignored));
    check(!info.empty() && GetFileVersionInfoW(program.c_str(), 0, info.size(), info.data()),
          program, "version resource readable");
    if (info.empty()) return;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    const bool hasFixed =
        VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &len);
    check(hasFixed && fixed->dwFileVersionMS == 0x00010000 && fixed->dwFileVersionLS == 0 &&
              fixed->dwProductVersionMS == 0x00010000 && fixed->dwProductVersionLS == 0,
          program, "fixed file and product version 1.0.0.0");
    wchar_t* text = nullptr;
    // Every string is looked up under this one block only, so strings kept under any other block
    // fail these checks.
    const bool hasText = VerQueryValueW(info.data(), L"\\StringFileInfo\\040904B0\\FileVersion",
                                        reinterpret_cast<void**>(&text), &len);
    check(hasText && std::wstring(text) == L"1.0.0.0", program, "FileVersion string 1.0.0.0");
    const std::pair<const wchar_t*, const wchar_t*> strings[] = {
        {L"FileDescription", description.c_str()},
        {L"CompanyName", L"zelcalc developers"},
        {L"LegalCopyright", L"Copyright (C) 2026 zelcalc developers. GNU GPL v3 or later"},
    };
    for (auto [name, want] : strings) {
        // Reset on each pass so that a failed query cannot leave the previous string's pointer in
        // place.
        text = nullptr;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        const bool has =
            VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&text), &len);
        // The names are ASCII, so copying each wide character into a char keeps them intact.
        const std::string what = "version string " + std::string(name, name + wcslen(name));
        check(has && text && std::wstring(text) == want, program, what.c_str());
    }
}

void checkManifest(const std::wstring& program, HMODULE m) {
    // A missing manifest gives an empty string, and both searches then fail; the searches are
    // plain substring matches, so the attribute order and spacing must match exactly.
    const std::string manifest = resource(m, RT_MANIFEST, MAKEINTRESOURCEW(1));
    check(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"") !=
              std::string::npos,
          program, "manifest asks for common controls 6");
    // Both the dpiAwareness value PerMonitorV2 and the older dpiAware value true/pm must be
    // present.
    check(manifest.find(">PerMonitorV2") != std::string::npos &&
              manifest.find(">true/pm<") != std::string::npos,
          program, "manifest declares per-monitor DPI awareness");
}

#pragma pack(push, 2)
// With 2-byte packing this is 14 bytes, the size of each entry after the group's 6-byte header;
// the memcpy below depends on that size.
struct GroupEntry {  // GRPICONDIRENTRY
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

void checkIcon(const std::wstring& program, HMODULE m, const std::vector<std::string>& pngs) {
    const std::string group = resource(m, RT_GROUP_ICON, MAKEINTRESOURCEW(1));
    // The count is the low byte at offset 4 of the header. For example, three pictures need 6 + 3
    // × 14 = 48 bytes in all.
    const std::size_t count = group.size() >= 6 ? static_cast<unsigned char>(group[4]) : 0;
    check(count == pngs.size() && group.size() == 6 + count * sizeof(GroupEntry), program,
          "icon 1 has one picture per PNG file");
    std::vector<bool> found(pngs.size());
    // The size test is repeated here so that a group of any other length is never read entry by
    // entry.
    for (std::size_t i = 0; i < count && group.size() == 6 + count * sizeof(GroupEntry); ++i) {
        GroupEntry e;
        std::memcpy(&e, group.data() + 6 + i * sizeof e, sizeof e);
        const std::string picture = resource(m, RT_ICON, MAKEINTRESOURCEW(e.id));
        // Each PNG file needs at least one picture in the group equal to it byte for byte.
        for (std::size_t k = 0; k < pngs.size(); ++k)
            if (picture == pngs[k]) found[k] = true;
    }
    for (bool f : found) check(f, program, "a PNG file is in the icon as it is");
    HICON icon = static_cast<HICON>(
        LoadImageW(m, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    check(icon != nullptr, program, "Windows loads icon 1");
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    std::vector<std::pair<std::wstring, std::wstring>> programs;  // path, description
    std::vector<std::string> pngs;
    bool afterSeparator = false, versionOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::wstring a = argv[i];
        // The split is at the first '=', so a description may itself contain '='.
        const std::size_t equals = a.find(L'=');
        // "--version-only" may appear anywhere; every argument after "--" is a PNG path, and any
        // other argument without '=' is one failure named after itself.
        if (a == L"--")
            afterSeparator = true;
        else if (a == L"--version-only")
            versionOnly = true;
        else if (afterSeparator)
            pngs.push_back(fileBytes(a));
        else if (equals != std::wstring::npos)
            programs.emplace_back(a.substr(0, equals), a.substr(equals + 1));
        else
            check(false, a, "given as PROGRAM.exe=DESCRIPTION");
    }
    for (const auto& [program, description] : programs) {
        checkVersion(program, description);
        if (versionOnly) continue;
        HMODULE m = LoadLibraryExW(program.c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        check(m != nullptr, program, "loads as a resource file");
        if (!m) continue;
        checkManifest(program, m);
        checkIcon(program, m, pngs);
        FreeLibrary(m);
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    // An empty program list also fails, so a run given nothing to check never passes.
    return failed == 0 && !programs.empty() ? 0 : 1;
}
