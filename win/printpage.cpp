// The printed pages on GDI: each box's frame and fill, then its text in
// Tahoma at the box's type size, measured and drawn by the same DrawTextW
// call; then each chart, in points from its corner.

#include "win/printpage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "win/logbook.h"

namespace zel::win {
namespace {

COLORREF colour(Rgb c) {
    return RGB(c.r, c.g, c.b);
}

class Scale {
  public:
    Scale(const RECT& paper, const Paper& p)
        : left_(paper.left),
          top_(paper.top),
          perPoint_(std::min((paper.right - paper.left) / p.width,
                             (paper.bottom - paper.top) / p.height)) {}
    int x(double points) const { return left_ + int(std::lround(points * perPoint_)); }
    int y(double points) const { return top_ + int(std::lround(points * perPoint_)); }
    int length(double points) const { return int(std::lround(points * perPoint_)); }
    double perPoint() const { return perPoint_; }

  private:
    int left_, top_;
    double perPoint_;
};

// The text cut short with "…" (as the Linux window's page, not GDI's "...")
// where it is wider than `width` in the font selected into `dc`:
//   elided(dc, L"Контроль", <width of "Контр…">) -> L"Контр…"
std::wstring elided(HDC dc, const std::wstring& text, int width) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    if (size.cx <= width) return text;
    SIZE dots{};
    GetTextExtentPoint32W(dc, L"…", 1, &dots);
    int fit = 0;
    GetTextExtentExPointW(dc, text.c_str(), int(text.size()), std::max(0, width - int(dots.cx)),
                          &fit, nullptr, &size);
    return text.substr(0, size_t(fit)) + L"…";
}

void paintBox(HDC dc, const Scale& s, const Page& page, const PageBox& b) {
    RECT r{s.x(b.x), s.y(b.y), s.x(b.x + b.w), s.y(b.y + b.h)};
    if (b.framed) {
        HPEN pen = CreatePen(PS_SOLID | PS_INSIDEFRAME, std::max(1, s.length(page.frameWidth)),
                             colour(page.frame));
        HBRUSH brush = CreateSolidBrush(colour(b.fill));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
    if (b.text.empty()) return;
    // A negative height is the type size itself, without the internal leading.
    const auto fontOf = [&](double typePt) {
        return CreateFontW(-std::max(1, s.length(typePt)), 0, 0, 0, b.bold ? FW_BOLD : FW_NORMAL,
                           FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                           L"Tahoma");
    };
    HFONT font = fontOf(b.typePt);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, colour(b.ink));
    SetBkMode(dc, TRANSPARENT);
    r.left += s.length(b.pad);
    r.right -= s.length(b.pad);
    std::wstring text(b.text.begin(), b.text.end());
    const UINT across = DT_NOPREFIX | (b.centred ? DT_CENTER : DT_LEFT);
    const auto done = [&] {
        SelectObject(dc, oldFont);
        DeleteObject(font);
    };
    if (b.fit == TextFit::Wrap) {
        DrawTextW(dc, text.c_str(), int(text.size()), &r, across | DT_WORDBREAK | DT_TOP);
        return done();
    }
    if (b.fit == TextFit::Shrink) {
        // Smaller type on one line while it stays at least half its size,
        // then smaller still over as many lines as the box holds, as the
        // Linux window's page does.
        const int width = r.right - r.left, height = r.bottom - r.top;
        for (double size = b.typePt; size >= b.typePt / 5; size *= 0.95) {
            SelectObject(dc, oldFont);
            DeleteObject(font);
            font = fontOf(size);
            SelectObject(dc, font);
            SIZE one{};
            GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &one);
            if (one.cx <= width) {
                DrawTextW(dc, text.c_str(), int(text.size()), &r,
                          across | DT_SINGLELINE | DT_VCENTER);
                return done();
            }
            if (size > b.typePt / 2) continue;
            RECT need = r;
            const UINT wrap = across | DT_WORDBREAK | DT_EDITCONTROL;
            DrawTextW(dc, text.c_str(), int(text.size()), &need, wrap | DT_CALCRECT);
            if (need.bottom - need.top <= height && need.right - need.left <= width) {
                RECT at = r;
                at.top += (height - (need.bottom - need.top)) / 2;
                DrawTextW(dc, text.c_str(), int(text.size()), &at, wrap);
                return done();
            }
        }
        SelectObject(dc, oldFont);
        DeleteObject(font);
        font = fontOf(b.typePt);
        SelectObject(dc, font);
    }
    text = elided(dc, text, r.right - r.left);
    DrawTextW(dc, text.c_str(), int(text.size()), &r, across | DT_SINGLELINE | DT_VCENTER);
    done();
}

}  // namespace

void paintPlanPage(HDC dc, const RECT& paper, const Page& page) {
    const Scale s(paper, page.paper);
    const int saved = SaveDC(dc);
    for (const PageBox& b : page.boxes) paintBox(dc, s, page, b);
    for (const PageChart& c : page.charts)
        paintChart(dc, {s.x(c.x), s.y(c.y)}, c.layout, s.perPoint());
    RestoreDC(dc, saved);
}

Paper paperOf(HDC dc) {
    const int w = GetDeviceCaps(dc, PHYSICALWIDTH), h = GetDeviceCaps(dc, PHYSICALHEIGHT);
    const int dx = GetDeviceCaps(dc, LOGPIXELSX), dy = GetDeviceCaps(dc, LOGPIXELSY);
    if (w <= 0 || h <= 0 || dx <= 0 || dy <= 0) return kA4;
    return {w * 72.0 / dx, h * 72.0 / dy};
}

RECT paperRect(HDC dc, const Paper& paper) {
    const int dx = std::max(1, GetDeviceCaps(dc, LOGPIXELSX));
    const int dy = std::max(1, GetDeviceCaps(dc, LOGPIXELSY));
    const int left = -GetDeviceCaps(dc, PHYSICALOFFSETX), top = -GetDeviceCaps(dc, PHYSICALOFFSETY);
    return {left, top, left + int(std::lround(paper.width * dx / 72)),
            top + int(std::lround(paper.height * dy / 72))};
}

}  // namespace zel::win
