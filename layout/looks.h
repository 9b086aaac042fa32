#pragma once
// How each look of an edit field is drawn, and the window's fixed colours,
// for both windows. Colours come in pairs: where the design fixes a
// background (the window's white, cream, money green, yellow) the text on it
// is the design's black; where it takes the desktop's edit colour (grid
// captions, day headers, empty cells) the text takes the desktop's edit text
// colour with it, so that any desktop theme, light or dark, stays readable.
// A red field keeps red (255, 0, 0) text on either. A disabled field keeps
// its background and greys its text as the desktop greys a disabled field's:
// the design's grey on a design colour, the desktop's disabled text on the
// desktop's edit colour.
//
//   lookStyle(Look::Input)   -> cream behind black, 2-px flat frame, centred
//   lookStyle(Look::Caption) -> the desktop's edit colours, 1-px flat frame, left

#include <cstdint>

#include "layout/controls.h"

namespace zel::layout {

struct Rgb {
    std::uint8_t r, g, b;
    constexpr bool operator==(const Rgb&) const = default;
};

// A colour of the design, or the desktop's own for its role (the edit
// background, the edit text).
struct Colour {
    bool desktop;
    Rgb rgb;  // when not the desktop's
};
inline constexpr Colour kDesktop{true, {}};

struct ColourPair {
    Colour background, text;
};

// The design's colours.
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kCream{255, 251, 240};
inline constexpr Rgb kMoneyGreen{192, 220, 192};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kRed{255, 0, 0};
// The text of a disabled field on a light design colour: the grey a light
// desktop gives disabled text (contrast 4.9:1 on cream, so it still reads).
inline constexpr Rgb kDisabledText{109, 109, 109};
inline constexpr Rgb kFrame{100, 100, 100};       // the flat frame of the fields
inline constexpr Rgb kRaisedEdge{220, 220, 220};  // the single-dose cells' bottom and right edges
inline constexpr Rgb kRaisedLight = kWhite;       // their top and left edges
inline constexpr Rgb kBoxFrame{208, 208, 191};    // the thin rounded frame of the group boxes

// The window, its pages and its group boxes: black on the fixed white.
inline constexpr ColourPair kWindowColours{{false, kWhite}, {false, kBlack}};

// The dosing-mode radio buttons stand on the window's white: an empty white
// disc in the design's frame, the selected one with a black dot, whatever
// the desktop's colours (a dark desktop would otherwise fill the discs
// black and draw the dot light, so that the selection reads backwards).
inline constexpr ColourPair kRadioColours{{false, kWhite}, {false, kBlack}};

// The page control's tab row: tabs with a bevelled top-right corner, drawn in
// their page's colour (white) with a silver outline, silver under the mouse;
// the open tab opens into its page, the others stand two pixels lower. The
// pane under the tabs is white in a silver frame.
struct TabRowLook {
    Rgb outline;
    Rgb hovered;
    Rgb pageColour;
    int cut;           // the bevelled corner, in pixels
    int padding;       // left and right of a tab's caption
    int lowered;       // how much lower a tab stands when it is not open
    Rgb scrollArrows;  // the arrow buttons shown when the tabs overflow
};
inline constexpr Rgb kSilver{192, 192, 192};
inline constexpr TabRowLook kTabRow{kSilver, kSilver, kWhite, 6, 8, 2, kMoneyGreen};

enum class Align { Left, Centre };

struct LookStyle {
    ColourPair colours;
    int frame;    // frame width in pixels at 96 dpi
    bool raised;  // light top and left edges, darker bottom and right
    Align align;
};

constexpr LookStyle lookStyle(Look look) {
    constexpr auto fixed = [](Rgb background) {
        return ColourPair{{false, background}, {false, kBlack}};
    };
    constexpr ColourPair desktop{kDesktop, kDesktop};
    switch (look) {
        case Look::Input:
            return {fixed(kCream), 2, false, Align::Centre};
        case Look::Result:
            return {fixed(kMoneyGreen), 2, false, Align::Centre};
        case Look::Caption:
            return {desktop, 1, false, Align::Left};
        case Look::Corner:
            return {fixed(kMoneyGreen), 1, false, Align::Left};
        case Look::Dosing:
            return {fixed(kMoneyGreen), 1, false, Align::Centre};
        case Look::Control:
            return {fixed(kYellow), 1, false, Align::Centre};
        case Look::SingleDose:
            return {fixed(kMoneyGreen), 2, true, Align::Centre};
        case Look::DayHeader:
        case Look::Empty:
        // A white empty day takes the desktop's edit colour like every other
        // empty day: on a light desktop the two are the same white, and on a
        // dark one a fixed white would stand out as a stray light cell.
        case Look::EmptyWhite:
        case Look::Plain:
            break;
    }
    return {desktop, 1, false, Align::Centre};
}

// The colours of an edit field's row: its look's pair, with red text where
// the row says so; disabled, the text is greyed for its background:
//   coloursOf(Edit3's row, false) -> cream behind kDisabledText
//   coloursOf(a caption's row, false) -> the desktop's edit colour behind the
//                                        desktop's disabled text
constexpr ColourPair coloursOf(const ControlRow& row, bool enabled = true) {
    ColourPair c = lookStyle(row.look).colours;
    if (!enabled)
        c.text = c.background.desktop ? kDesktop : Colour{false, kDisabledText};
    else if (row.red)
        c.text = {false, kRed};
    return c;
}

}  // namespace zel::layout
