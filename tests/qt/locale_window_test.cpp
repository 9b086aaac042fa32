// The real window under a locale whose decimal point is two bytes in UTF-8
// (ps_AF.UTF-8: "٫", U+066B). Qt sets the C library's locale from the
// environment when the application starts, so anything below the window that
// formats through printf and reads digits at fixed byte offsets shows 1 as
// "1٫□" here. After the design example's two ticks every field must read as
// recorded for both windows, in the window's own separator, with no
// replacement character anywhere. ctest runs it under LC_ALL=ps_AF.UTF-8,
// which ./dev.sh generates.

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <QtTest>
#include <clocale>
#include <cstring>

#include "qt/window.h"
#include "tests/scenarios/scenarios.h"

using namespace zel;
using namespace zel::scenarios;
using zel::ui::TForm2;

namespace {

constexpr char kScenario[] = "design example, second tick";

const Scenario* scenario(std::string_view name) {
    for (const Scenario& sc : all())
        if (sc.name == name) return &sc;
    return nullptr;
}

}  // namespace

class LocaleWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        // The application has set the C library's locale from LC_ALL by now.
        QVERIFY2(std::strlen(std::localeconv()->decimal_point) == 2,
                 "run under LC_ALL=ps_AF.UTF-8 (./dev.sh generates it): the C library's "
                 "decimal point must be two bytes");
        QVERIFY2(QLocale::system().decimalPoint() == QString(QChar(0x066B)),
                 qPrintable("the locale's decimal point is " + QLocale::system().decimalPoint()));
    }

    void designExampleInTheLocalesSeparator() {
        const Scenario* sc = scenario(kScenario);
        QVERIFY(sc);
        const std::u16string_view* every = everyField(kScenario);
        QVERIFY(every);

        TForm2 w{std::filesystem::path()};
        w.Timer1->stop();  // only these ticks run the pass
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const char16_t sep = w.form().separator();
        QCOMPARE(QChar(sep), QChar(0x066B));
        w.Timer1Timer();
        w.Timer1Timer();

        for (const Cell& c : sc->cells)
            QCOMPARE(w.edit(c.field)->text(), QString::fromStdU16String(local(c.text, sep)));
        for (int f = 1; f < kFieldCount; ++f) {
            const QLineEdit* e = w.edit(Field(f));
            if (!e) continue;  // Edit63 and Edit141 do not exist
            QVERIFY2(!e->text().contains(QChar::ReplacementCharacter),
                     qPrintable(QString("Edit%1 reads '%2'").arg(f).arg(e->text())));
            QCOMPARE(e->text(), QString::fromStdU16String(local(every[f - 1], sep)));
        }
    }
};

QTEST_MAIN(LocaleWindowTest)
#include "locale_window_test.moc"
