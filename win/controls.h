#pragma once
// What the Win32 window's files share inside the window: the record it
// keeps of each control it built, the window's fixed colours from
// layout/looks.h as COLORREF, the classes of its own controls and the small
// drawing helpers. Not for use outside win/.

#include <windows.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/keyfilter.h"
#include "layout/chart.h"
#include "layout/controls.h"
#include "layout/labels.h"
#include "layout/looks.h"
#include "win/pictures.h"
#include "win/window.h"

namespace zel::win {

constexpr COLORREF rgb(layout::Rgb c) {
    return RGB(c.r, c.g, c.b);
}

// The window's fixed colours (layout/looks.h).
constexpr COLORREF kWhite = rgb(layout::kWindowColours.background.rgb);
constexpr COLORREF kBlack = rgb(layout::kWindowColours.text.rgb);
constexpr COLORREF kFrame = rgb(layout::kFrame);
constexpr COLORREF kRaisedEdge = rgb(layout::kRaisedEdge);
constexpr COLORREF kRaisedLight = rgb(layout::kRaisedLight);
constexpr COLORREF kBoxFrame = rgb(layout::kBoxFrame);

// One colour of a pair: the design's, or the system's for its role.
inline COLORREF colourOf(const layout::Colour& c, int systemRole) {
    return c.desktop ? GetSysColor(systemRole) : rgb(c.rgb);
}

constexpr UINT_PTR kTimer1 = 1;
constexpr int kPageControlId = 100;

constexpr wchar_t kWindowClass[] = L"TForm2";
constexpr wchar_t kPanelClass[] = L"ZelPanel";
constexpr wchar_t kPictureClass[] = L"ZelPicture";
constexpr wchar_t kRowsClass[] = L"ZelRows";

std::wstring wide(std::u16string_view s);
// A control's text as it stands.
std::u16string textOf(HWND h);
// How a label's caption is drawn and measured: one line, left, centred in
// the label's height.
constexpr UINT kLabelText = DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX;
using layout::shownCaption;
std::vector<std::u16string_view> lines(std::u16string_view text);
int textWidth(HFONT font, std::u16string_view text);
TEXTMETRICW metricsOf(HFONT font);
void fill(HDC dc, int x, int y, int w, int h, COLORREF colour);
// The window a control belongs to.
TForm2* formOf(HWND h);

// The exports' files (exports.cpp). Writes all of `bytes` to `path` through
// a file beside it that replaces the target only once it is whole: the
// system's reason, or empty.
std::wstring writeWhole(const std::wstring& path, const std::string& bytes);
// "Не удалось сохранить «PATH»: REASON"
std::wstring cannotSave(const std::wstring& path, const std::wstring& reason);
// The user's Documents folder, where the Save dialogs start; empty if none.
std::wstring documentsFolder();

// The tab row (pagecontrol.cpp): the tabs where the window draws them, in
// the control's coordinates; the tab at a point, or -1.
std::vector<RECT> tabRects(HWND tabs);
int tabAt(HWND tabs, POINT p);
// A tab's caption as the control keeps it.
std::wstring tabCaption(HWND tabs, int tab);
// Sent to the tab row: opens tab WPARAM as a press on it does.
constexpr UINT kOpenTabMessage = WM_APP + 1;
// What accessibility tools read of the tab row (accessibility.cpp): the
// answer to WM_GETOBJECT for OBJID_CLIENT, and the events of another tab
// opened (and focused, when the row has the focus).
LRESULT tabRowObject(HWND tabs, WPARAM flags);
void tabRowChanged(HWND tabs);
// Names each control of `named` for accessibility tools by its labels'
// captions joined with ", ", the controls found by `control`:
//   {"SetTapPo4", {"SetTapLabel", "SetPo4Heading"}} -> "Из-под крана:, PO4"
void nameByLabels(const std::function<HWND(std::string_view)>& control,
                  std::span<const layout::NamedBy> named);

// What typing `typed` into a field holding `text` does (keys.cpp).
using KeyRule = std::function<KeyOutcome(std::u16string_view text, char16_t typed)>;
// Holds an edit field to `rule` on every way a text goes in: each typed
// character through the rule, and a text that comes otherwise (a paste, a
// drop, an input method, an undo) typed again through it, key by key, so
// that what the rule refuses never stands in the field; what is taken out
// stays out, as with Delete. Ctrl+V and Ctrl+Z type control characters,
// which the rules refuse. Writes from code (WM_SETTEXT) are taken as they
// are:
//   a paste of "5x0%" into an empty field held to logKey(kSetChange) -> "50"
void holdToKeyRule(HWND field, KeyRule rule);

// What the window keeps of each control it built.
struct TForm2::Control {
    const layout::ControlRow* row = nullptr;
    HWND hwnd = nullptr;
    Field field = Field(0);
    layout::LookStyle style{};
    bool box = false;  // a group box draws its frame
    const Bitmap* picture = nullptr;
    const char* address = nullptr;  // a link label's page
    HFONT font = nullptr;
    int frame = 0, insetTop = 0, insetBottom = 0;  // an edit field's non-client band
    int pitch = 0;                                 // rows of a several-line label
    Action click = nullptr;                        // what a push button runs
    const Chart* chart = nullptr;                  // what a chart control paints
    bool wrap = false;  // a label of sentences, wrapped at word breaks from its top
};

}  // namespace zel::win
