#pragma once
// The small modal dialog that asks a tank's name: the prompt, one edit field
// and OK / Cancel, built in memory (the program has no resource script for
// dialogs). Enter is OK, Esc is Cancel.

#include <windows.h>

#include <optional>
#include <string>

namespace zel::win {

// The text typed, as typed (any Unicode), or nothing when the user cancels;
// the field starts with `initial`, selected:
//   askName(owner, L"Аквариумы", L"Название нового аквариума:", L"") -> L"Нано"
std::optional<std::wstring> askName(HWND owner, const std::wstring& caption,
                                    const std::wstring& prompt, const std::wstring& initial);

}  // namespace zel::win
