// The tanks tab in the window, beyond the shared scenarios: how the window
// starts with and without a store (writing nothing without one), a damaged
// file said once and kept aside, two windows on one file, the dialogs each
// button asks, export and import, and a window closed without a save.

#include <QCryptographicHash>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>

#include "layout/tanks.h"
#include "qt/pagecontrol.h"
#include "qt/tanks.h"
#include "qt/window.h"
#include "storage/location.h"
#include "storage/store.h"

using namespace zel;
using namespace zel::ui;

namespace {

const QString kCaption = QString::fromUtf16(u"Калькулятор удобрений ZEL  ulvora beta  0.2 ");

QString q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

std::filesystem::path storeIn(const QTemporaryDir& folder) {
    return std::filesystem::path(folder.filePath("zelcalc.db").toStdString());
}

// Every file under `folder` with its bytes' digest, hidden ones included.
QStringList contents(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        QString digest;
        if (it.fileInfo().isFile() && f.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
        out << QDir(folder).relativeFilePath(path) + " " + digest;
    }
    out.sort();
    return out;
}

// A tank of 60 l with NO3 10 in the separate Macro mode, typed under a comma.
TankInputs nano() {
    TankInputs t = designInputs(u',');
    t.texts[0] = u"60";
    t.texts[1] = u"10";
    t.mode = DosingMode::SeparateMacro;
    return t;
}

// A window on a store, its timer stopped (the tests tick it) and every
// dialog answered from the fields below.
struct Window {
    TForm2 w;
    QStringList boxes;
    QStringList prompts;     // what the name dialog asked ...
    QStringList startTexts;  // ... and the text it started from
    QStringList confirms;
    std::optional<QString> name;
    bool yes = true;
    QString file;

    explicit Window(const std::filesystem::path& store) : w(store) {
        w.Timer1->stop();
        w.setErrorBox([this](QWidget*, const QString&, const QString& text) { boxes << text; });
        TankTab& t = w.tanks();
        t.setNameDialog([this](QWidget*, const QString& prompt, const QString& text) {
            prompts << prompt;
            startTexts << text;
            return name;
        });
        t.setConfirmBox([this](QWidget*, const QString& text) {
            confirms << text;
            return yes;
        });
        t.setFileDialog([this](QWidget*, bool, const QString&) { return file; });
    }
    TankTab& tanks() { return w.tanks(); }
    QStringList listed() {
        QStringList out;
        for (int i = 0; i < tanks().list->count(); ++i) out << tanks().list->item(i)->text();
        return out;
    }
    void select(const QString& tank) {
        const auto found = tanks().list->findItems(tank, Qt::MatchExactly);
        QVERIFY(found.size() == 1);
        tanks().list->setCurrentItem(found.front());
    }
    void saveAs(const QString& tank) {
        name = tank;
        tanks().saveAsButton->click();
    }
    QString text(Field f) const { return w.edit(f)->text(); }
};

}  // namespace

class TanksWindowTest : public QObject {
    Q_OBJECT
  private slots:
    // Without a file, or with one that holds no tank, the window starts as
    // designed, and nothing the user does short of a save writes anywhere:
    // no folder, no file.
    void startWithoutSavedTank_data() {
        QTest::addColumn<bool>("file");
        QTest::newRow("no file, not even its folder") << false;
        QTest::newRow("a file without tanks") << true;
    }
    void startWithoutSavedTank() {
        QFETCH(bool, file);
        QTemporaryDir data;
        const QByteArray xdg = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        const std::filesystem::path path = storage::defaultStorePath();
        if (xdg.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", xdg);
        QCOMPARE(QString::fromStdString(path.string()), data.filePath("zelcalc/zelcalc.db"));
        if (file) {
            storage::Store s(path);
            s.create(u"Нано", nano());
            s.remove(u"Нано");
        }
        const QStringList before = contents(data.path());
        {
            Window x(path);
            x.w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&x.w));
            QCOMPARE(x.w.windowTitle(), kCaption);
            QCOMPARE(x.text(Edit1), QStringLiteral("100"));
            QVERIFY(x.w.RzRadioButton1->isChecked());
            QCOMPARE(x.listed(), QStringList());
            QVERIFY(!x.tanks().openButton->isEnabled());
            QVERIFY(!x.tanks().undoButton->isEnabled());
            x.w.Timer1Timer();
            x.w.RzPageControl1->setCurrentWidget(x.w.TabSheet9);
            x.tanks().defaultsButton->click();
            x.w.edit(Edit1)->setText("120");
            x.name.reset();  // "Сохранить" asks a name; the user cancels
            x.tanks().saveButton->click();
            QCOMPARE(x.prompts.size(), 1);
            x.w.Timer1Timer();
            x.w.close();
            QCOMPARE(x.boxes, QStringList());
        }
        QCOMPARE(contents(data.path()), before);
    }

    // The tank opened last comes back: its texts in the fields and its mode
    // selected before any pass has run.
    void startWithSavedTank() {
        QTemporaryDir data;
        {
            storage::Store s(storeIn(data));
            TankInputs big = designInputs(u',');
            big.texts[0] = u"200";
            s.create(u"Большой", big);
            s.create(u"Нано", nano());
            s.setLastOpened(u"Нано");
        }
        Window x(storeIn(data));
        const QString sep(QChar(x.w.form().separator()));
        const QString texts[] = {"60", "10", "0" + sep + "6", "0" + sep + "1", "0" + sep + "1"};
        for (int i = 0; i < 5; ++i) QCOMPARE(x.text(Field(Edit1 + i)), texts[i]);
        QVERIFY(x.w.RzRadioButton3->isChecked());
        QVERIFY(x.w.edit(Edit3)->isEnabled());
        QCOMPARE(x.text(Edit7), QString::fromUtf16(u"Zel Macro N+\u041A ml"));
        QCOMPARE(x.text(Edit26), QString());  // no pass yet
        QCOMPARE(x.text(Edit53), QString());
        QCOMPARE(x.w.windowTitle(), kCaption + QString::fromUtf16(u"— Нано"));
        QCOMPARE(x.listed(), (QStringList{"Большой", "Нано"}));
        QCOMPARE(x.tanks().list->currentItem()->text(), QStringLiteral("Нано"));
        QVERIFY(x.tanks().status->text().contains(QStringLiteral("«Нано»")));
        x.w.Timer1Timer();
        QCOMPARE(x.text(Edit26), "0" + sep + "75");
    }

    // A file that is not a database: one box once the window shows, the
    // file kept aside under another name, the window as designed; the next
    // save makes a new file.
    void damagedFile() {
        QTemporaryDir data;
        const QByteArray junk = QByteArray("not a tanks file\n").repeated(300);
        {
            QFile f(data.filePath("zelcalc.db"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(junk);
        }
        Window x(storeIn(data));
        QCOMPARE(x.boxes, QStringList());  // not before the window stands
        x.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&x.w));
        QTRY_COMPARE(x.boxes.size(), 1);
        QVERIFY2(x.boxes[0].startsWith(QString::fromUtf16(u"Файл аквариумов «")) &&
                     x.boxes[0].contains(QString::fromUtf16(u"повреждён")),
                 qPrintable(x.boxes[0]));
        const QStringList aside =
            QDir(data.path()).entryList({"zelcalc.db.damaged-*"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QVERIFY(x.boxes[0].contains(aside[0]));
        QFile kept(data.filePath(aside[0]));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), junk);
        QVERIFY(!QFile::exists(data.filePath("zelcalc.db")));
        QCOMPARE(x.w.windowTitle(), kCaption);
        QCOMPARE(x.text(Edit1), QStringLiteral("100"));

        x.w.Timer1Timer();
        QTest::qWait(50);
        QCOMPARE(x.boxes.size(), 1);
        x.saveAs("Нано");
        QCOMPARE(x.boxes.size(), 1);
        QVERIFY(QFile::exists(data.filePath("zelcalc.db")));
        QCOMPARE(x.listed(), QStringList{"Нано"});
    }

    // A tank saved in one window is listed in the other at its next tick;
    // the open tank renamed or deleted elsewhere leaves the title.
    void twoWindows() {
        QTemporaryDir data;
        Window a(storeIn(data)), b(storeIn(data));
        a.saveAs("Нано");
        QCOMPARE(a.listed(), QStringList{"Нано"});
        QCOMPARE(b.listed(), QStringList());
        b.w.Timer1Timer();
        QCOMPARE(b.listed(), QStringList{"Нано"});
        QCOMPARE(b.w.windowTitle(), kCaption);  // listed, not opened

        b.select("Нано");
        b.name = "Креветочник";
        b.tanks().renameButton->click();
        a.w.Timer1Timer();
        QCOMPARE(a.listed(), QStringList{"Креветочник"});
        // The desk knows a tank by its name: renamed elsewhere, it is no
        // longer the one open here (the fields stay as they are).
        QCOMPARE(a.w.windowTitle(), kCaption);
        QCOMPARE(a.text(Edit1), QStringLiteral("100"));

        a.select("Креветочник");
        a.tanks().openButton->click();
        QCOMPARE(a.w.windowTitle(), kCaption + QString::fromUtf16(u"— Креветочник"));
        b.w.Timer1Timer();
        b.select("Креветочник");
        b.tanks().deleteButton->click();
        a.w.Timer1Timer();
        QCOMPARE(a.listed(), QStringList());
        QCOMPARE(a.w.windowTitle(), kCaption);
        QCOMPARE(a.boxes + b.boxes, QStringList());
    }

    // Each dialog asks in the layout's words, starting from the right text;
    // a cancelled one changes nothing.
    void dialogs() {
        QTemporaryDir data;
        Window x(storeIn(data));
        x.name.reset();
        x.tanks().saveButton->click();  // none open: asks a new name
        x.tanks().saveAsButton->click();
        QCOMPARE(x.prompts, QStringList(2, q(layout::kAskNewName)));
        QCOMPARE(x.startTexts, QStringList(2, QString()));
        QVERIFY(!QFile::exists(data.filePath("zelcalc.db")));

        x.saveAs("Нано");
        x.select("Нано");
        x.prompts.clear();
        x.startTexts.clear();
        x.name.reset();
        x.tanks().renameButton->click();
        QCOMPARE(x.prompts, QStringList{q(layout::askRename(u"Нано"))});
        QCOMPARE(x.startTexts, QStringList{"Нано"});
        QCOMPARE(x.listed(), QStringList{"Нано"});

        // A deletion asks once; No keeps the tank, Yes deletes it, and only
        // then can it be put back.
        x.yes = false;
        x.tanks().deleteButton->click();
        QCOMPARE(x.confirms, QStringList{q(layout::confirmDelete(u"Нано"))});
        QCOMPARE(x.listed(), QStringList{"Нано"});
        QVERIFY(!x.tanks().undoButton->isEnabled());
        x.yes = true;
        x.tanks().deleteButton->click();
        QCOMPARE(x.listed(), QStringList());
        QVERIFY(x.tanks().undoButton->isEnabled());
        x.tanks().undoButton->click();
        QCOMPARE(x.listed(), QStringList{"Нано"});
        QVERIFY(!x.tanks().undoButton->isEnabled());
        QCOMPARE(x.boxes, QStringList());
    }

    // A double click or Enter on a listed tank opens it, as "Открыть" does.
    void openFromTheList_data() {
        QTest::addColumn<bool>("enter");
        QTest::newRow("double click") << false;
        QTest::newRow("Enter") << true;
    }
    void openFromTheList() {
        QFETCH(bool, enter);
        QTemporaryDir data;
        storage::Store(storeIn(data)).create(u"Нано", nano());
        Window x(storeIn(data));
        x.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&x.w));
        x.w.RzPageControl1->setCurrentWidget(x.w.TabSheet9);
        QListWidget* list = x.tanks().list;
        QListWidgetItem* item = list->item(0);
        if (enter) {
            list->setFocus();
            list->setCurrentItem(item);
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            const QPoint at = list->visualItemRect(item).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(x.text(Edit1), QStringLiteral("60"));
        QVERIFY(x.w.RzRadioButton3->isChecked());
        QCOMPARE(x.text(Edit52), QStringLiteral("6"));  // both passes run at once
        QCOMPARE(x.w.windowTitle(), kCaption + QString::fromUtf16(u"— Нано"));
    }

    // An import file whose names are new is taken whole; names in use are
    // replaced only when the user says so; a file that is not one changes
    // nothing. Each failure is one box.
    void exportImport_data() {
        QTest::addColumn<bool>("inUse");  // the other store has a "Нано" of 100 l
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("junk");       // the file is no export
        QTest::addColumn<QString>("volume");  // the other store's "Нано" afterwards
        QTest::addColumn<int>("asked");
        QTest::newRow("new names: imported, nothing asked") << false << true << false << "60" << 0;
        QTest::newRow("a name in use, No: nothing imported")
            << true << false << false << "100" << 1;
        QTest::newRow("a name in use, Yes: replaced") << true << true << false << "60" << 1;
        QTest::newRow("not an export: one box, nothing imported")
            << true << true << true << "100" << 0;
    }
    void exportImport() {
        QFETCH(bool, inUse);
        QFETCH(bool, yes);
        QFETCH(bool, junk);
        QFETCH(QString, volume);
        QFETCH(int, asked);
        QTemporaryDir from, to, files;
        storage::Store(storeIn(from)).create(u"Нано", nano());
        if (inUse) storage::Store(storeIn(to)).create(u"Нано", designInputs(u','));
        const QString file = files.filePath("tanks");
        {
            Window x(storeIn(from));
            x.file = file;  // the suffix comes with the export
            x.tanks().exportButton->click();
            QCOMPARE(x.boxes, QStringList());
        }
        QVERIFY(QFile::exists(file + ".json"));
        if (junk) {
            QFile f(file + ".json");
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("{\"tanks\": 7}");
        }
        Window y(storeIn(to));
        y.file = file + ".json";
        y.yes = yes;
        y.tanks().importButton->click();
        QCOMPARE(y.confirms.size(), asked);
        if (asked) QCOMPARE(y.confirms[0], q(layout::confirmReplace({u"Нано"})));
        QCOMPARE(y.boxes.size(), junk ? 1 : 0);
        if (junk)
            QVERIFY2(y.boxes[0].startsWith(QString::fromUtf16(u"Файл не импортирован")),
                     qPrintable(y.boxes[0]));
        QCOMPARE(y.listed(), QStringList{"Нано"});
        const auto tank = storage::Store(storeIn(to)).find(u"Нано");
        QVERIFY(tank);
        QCOMPARE(q(tank->inputs.texts[0]), volume);
    }

    void exportIntoAMissingFolder() {
        QTemporaryDir data;
        Window x(storeIn(data));
        x.saveAs("Нано");
        x.file = data.filePath("none/tanks.json");
        x.tanks().exportButton->click();
        QCOMPARE(
            x.boxes,
            QStringList{
                QString::fromUtf16(u"Не удалось сохранить «%1»: такой папки нет").arg(x.file)});
        QVERIFY(!QDir(data.filePath("none")).exists());
    }

    // Typing never changes a saved tank, and closing neither asks nor saves.
    void closingKeepsTheSavedTank() {
        QTemporaryDir data;
        storage::Store(storeIn(data)).create(u"Нано", nano());
        {
            Window x(storeIn(data));
            x.w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&x.w));
            x.select("Нано");
            x.tanks().openButton->click();
            QTest::keyClicks(x.w.edit(Edit1), "5");
            QCOMPARE(x.w.windowTitle(), kCaption + QString::fromUtf16(u"— Нано *"));
            QVERIFY(x.w.close());
            QCOMPARE(x.prompts.size() + x.confirms.size() + x.boxes.size(), 0);
        }
        QCOMPARE(storage::Store(storeIn(data)).find(u"Нано")->inputs, nano());
    }
};

QTEST_MAIN(TanksWindowTest)
#include "tanks_window_test.moc"
