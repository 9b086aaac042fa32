#include "win/namedialog.h"

#include <vector>

namespace zel::win {
namespace {

constexpr WORD kPromptId = 100, kNameId = 101;
// The system's classes of a dialog item, by atom.
constexpr WORD kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082;

// A dialog template in memory: the header (DLGTEMPLATE, no menu, the
// standard class, the caption, the font), then each item on a DWORD
// boundary (DLGITEMTEMPLATE, its class atom, its text, no creation data).
class Template {
  public:
    Template(DWORD style, WORD items, short cx, short cy, const std::wstring& caption) {
        dword(style | DS_SETFONT);
        dword(0);
        words_.push_back(items);
        for (short v : {short(0), short(0), cx, cy}) words_.push_back(WORD(v));
        words_.push_back(0);  // no menu
        words_.push_back(0);  // the dialog class
        text(caption);
        words_.push_back(8);  // Tahoma 8 pt, as the window
        text(L"Tahoma");
    }
    void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom,
              const std::wstring& caption) {
        if (words_.size() % 2) words_.push_back(0);
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(0);
        for (short v : {x, y, cx, cy}) words_.push_back(WORD(v));
        words_.push_back(id);
        words_.push_back(0xFFFF);
        words_.push_back(atom);
        text(caption);
        words_.push_back(0);  // no creation data
    }
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

  private:
    void dword(DWORD v) {
        words_.push_back(LOWORD(v));
        words_.push_back(HIWORD(v));
    }
    void text(const std::wstring& s) {
        words_.insert(words_.end(), s.begin(), s.end());
        words_.push_back(0);
    }
    std::vector<WORD> words_;  // the heap's alignment keeps the start on a DWORD
};

struct Asked {
    const std::wstring* initial;
    std::optional<std::wstring> typed;  // set by OK
};

INT_PTR CALLBACK nameProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_INITDIALOG: {
            SetWindowLongPtrW(dialog, DWLP_USER, lp);
            const auto* asked = reinterpret_cast<const Asked*>(lp);
            HWND field = GetDlgItem(dialog, kNameId);
            SetWindowTextW(field, asked->initial->c_str());
            SendMessageW(field, EM_SETSEL, 0, -1);
            SetFocus(field);
            return FALSE;  // the focus is set
        }
        case WM_COMMAND:
            if (LOWORD(wp) == IDOK) {
                auto* asked = reinterpret_cast<Asked*>(GetWindowLongPtrW(dialog, DWLP_USER));
                HWND field = GetDlgItem(dialog, kNameId);
                std::wstring typed(size_t(GetWindowTextLengthW(field)) + 1, L'\0');
                typed.resize(size_t(GetWindowTextW(field, typed.data(), int(typed.size()))));
                asked->typed = std::move(typed);
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wp) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            break;
    }
    return FALSE;
}

}  // namespace

std::optional<std::wstring> askName(HWND owner, const std::wstring& caption,
                                    const std::wstring& prompt, const std::wstring& initial) {
    // In dialog units: the prompt on two lines (a long name wraps), the
    // field under it, the buttons at the bottom right.
    Template t(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 4, 240, 72, caption);
    t.item(SS_LEFT | SS_NOPREFIX, 7, 7, 226, 18, kPromptId, kStatic, prompt);
    t.item(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 7, 29, 226, 13, kNameId, kEdit, L"");
    t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 129, 51, 50, 14, IDOK, kButton, L"ОК");
    t.item(BS_PUSHBUTTON | WS_TABSTOP, 183, 51, 50, 14, IDCANCEL, kButton, L"Отмена");
    Asked asked{&initial, {}};
    const INT_PTR answer = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.get(), owner,
                                                   nameProc, LPARAM(&asked));
    // Only OK gives a name: a dialog ended otherwise (Cancel, Esc, the
    // close box, a quit request) gives none.
    if (answer != IDOK || !asked.typed) return std::nullopt;
    return asked.typed;
}

}  // namespace zel::win
