#pragma once
// What the window needs of the desktop: the user's decimal separator, the
// Tahoma font, Qt's own texts in Russian and the application title.

#include <QFont>
#include <QString>

#include "calc/projection.h"

namespace zel::ui {

// The decimal separator of the user's locale (LC_ALL / LC_NUMERIC / LANG, as
// Qt reads them); "." when it cannot be read or is longer than one character.
char16_t systemDecimalSeparator();
// The local date now, as the system's calendar has it: where the logbook's
// projection and a new entry start, and the calendar file's first day.
Date localToday();
char16_t separatorFrom(const QString& decimalPoint);

// Loads Tahoma (regular and bold) from the Wine fonts folder when it is there
// and makes the window's font, tahoma(11), the application's default font;
// returns the family to use, a sans-serif fallback otherwise.
QString loadTahoma();

// The window's font family (as loadTahoma() decided) at a pixel height:
// 11 px is 8 pt, 13 px is 10 pt at 96 dpi.
QFont tahoma(int pixelHeight, bool bold = false);

// Whether a font must be drawn twice, a device pixel apart, to look bold
// on a device of `devicePixelRatio`: Tahoma's bold face is bold only in its
// hand-tuned bitmaps at 11 and 13 px; scaled (1.5x, 2x) its outlines are as
// thin as the regular face's. Overstriking is how a desktop synthesises bold
// for a face that has none; a family with true bold outlines needs none.
//   overstrikesBold(tahoma(11, true), 1.0) -> false
//   overstrikesBold(tahoma(11, true), 2.0) -> true (when Tahoma is loaded)
bool overstrikesBold(const QFont& font, qreal devicePixelRatio);

// Qt's own texts (an edit field's context menu, the file and print dialogs)
// in the window's language, Russian, whatever the locale: installs
// qtbase_ru.qm from Qt's translations folder on the application. Returns
// whether it was found (Debian: qt6-translations-l10n).
bool loadQtTranslations();

// The application title: the executable's file name without its folder and
// without everything from its first full stop, every character after the
// first in lower case: "/opt/ZelCalc.Bin" -> "Zelcalc".
QString applicationTitle(const QString& executablePath);

}  // namespace zel::ui
