#include "qt/platform.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QStringList>

namespace zel::ui {
namespace {
QString& fontFamily() {
    static QString family;
    return family;
}
}  // namespace

char16_t separatorFrom(const QString& decimalPoint) {
    if (decimalPoint.size() != 1) return u'.';
    return decimalPoint.at(0).unicode();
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
    QString name = QFileInfo(executablePath).fileName();
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0) name.truncate(dot);
    if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
    return name;
}

}  // namespace zel::ui
