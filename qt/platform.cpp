#include "qt/platform.h"

#include <QDate>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

#include "layout/controls.h"
#include "layout/logview.h"

namespace zel::ui {
namespace {
QString& fontFamily() {
    static QString family;
    return family;
}
// Whether the family is the Tahoma loaded from the Wine fonts folder.
bool& tahomaLoaded() {
    static bool loaded = false;
    return loaded;
}
}  // namespace

char16_t separatorFrom(const QString& decimalPoint) {
    if (decimalPoint.size() != 1) return u'.';
    return decimalPoint.at(0).unicode();
}

Date localToday() {
    const QDate d = QDate::currentDate();
    return layout::localDate(d.year(), unsigned(d.month()), unsigned(d.day()));
}

char16_t systemDecimalSeparator() {
    return separatorFrom(QLocale::system().decimalPoint());
}

QString loadTahoma() {
    QString family;
    for (const char* file : {"tahoma.ttf", "tahomabd.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/") +
                                                         QLatin1String(file));
        if (id >= 0 && family.isEmpty()) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) family = families.front();
        }
    }
    tahomaLoaded() = !family.isEmpty();
    if (family.isEmpty()) family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    fontFamily() = family;
    // The window's font is the program's: every text starts out in it (a
    // field lays out its first text before it is given its own font), and a
    // message box reads in it too.
    QGuiApplication::setFont(tahoma(11));
    return family;
}

QFont tahoma(int pixelHeight, bool bold) {
    if (fontFamily().isEmpty()) loadTahoma();
    QFont font(fontFamily());
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    // Tahoma carries hand-tuned bitmaps at 11 and 13 px (its bold face only
    // there); unsmoothed, unshaped glyphs select them, as on the desktop the
    // design was made for.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

bool overstrikesBold(const QFont& font, qreal devicePixelRatio) {
    if (!font.bold() || !tahomaLoaded() || font.family() != fontFamily()) return false;
    const qreal devicePixels = font.pixelSize() * devicePixelRatio;
    return devicePixels != 11 && devicePixels != 13;
}

bool loadQtTranslations() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

QString applicationTitle(const QString& executablePath) {
    const std::u16string title = layout::applicationTitle(
        QFileInfo(executablePath).fileName().toStdU16String(), [](std::u16string_view s) {
            return QString::fromUtf16(s.data(), s.size()).toLower().toStdU16String();
        });
    return QString::fromStdU16String(title);
}

}  // namespace zel::ui
