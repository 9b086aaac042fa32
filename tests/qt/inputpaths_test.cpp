// Every way a field's text changes reaches its change handler once, so the
// text the window shows is the text the formulas read: keys, paste, drag and
// drop, undo, an input method, and the accessibility interface that screen
// readers, voice control and UI automation use. A bad text pasted in is
// reported in one box, as plain text.

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QtTest>

#include "calc/plan.h"
#include "qt/window.h"

using namespace zel;
using namespace zel::ui;

namespace {

int volumeChanges = 0;
// Edit1Change, counted.
void countedEdit1Change(Form& f) {
    ++volumeChanges;
    Edit1Change(f);
}

QAccessibleInterface* accessible(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w);
}

enum class Path {
    AccessibleSetText,
    AccessibleReplace,
    AccessibleInsert,
    AccessibleDelete,
    Typing,
    Paste,
    Undo,
    Drop,
    InputMethod,
    ProgramWrite
};

}  // namespace

Q_DECLARE_METATYPE(Path)

class InputPathsTest : public QObject {
    Q_OBJECT
  private slots:
    // Edit1 starts at "100". Each path leaves a new volume in it; Edit1Change
    // runs once for it and writes the Antistress dose, one millilitre per
    // 10 litres, into Edit52 (both separators alike: whole numbers).
    void volumeReachesThePlan_data() {
        QTest::addColumn<Path>("path");
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("antistress");
        QTest::newRow("accessible setText 50") << Path::AccessibleSetText << "50"
                                               << "5";
        QTest::newRow("accessible replaceText 1->5") << Path::AccessibleReplace << "500"
                                                     << "50";
        QTest::newRow("accessible insertText 0 at end") << Path::AccessibleInsert << "1000"
                                                        << "100";
        QTest::newRow("accessible deleteText last 0") << Path::AccessibleDelete << "10"
                                                      << "1";
        QTest::newRow("typed 0 at end") << Path::Typing << "1000"
                                        << "100";
        QTest::newRow("paste 50 over all") << Path::Paste << "50"
                                           << "5";
        QTest::newRow("paste 50, then undo") << Path::Undo << "100"
                                             << "10";
        QTest::newRow("drop 5 at the start") << Path::Drop << "5100"
                                             << "510";
        QTest::newRow("input method commits 0") << Path::InputMethod << "1000"
                                                << "100";
        QTest::newRow("program writes 50") << Path::ProgramWrite << "50"
                                           << "5";
    }
    void volumeReachesThePlan() {
        QFETCH(Path, path);
        QFETCH(QString, volume);
        QFETCH(QString, antistress);
        TForm2 w;
        w.Timer1->stop();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QLineEdit* e = w.edit(Edit1);
        e->setFocus();
        e->end(false);
        w.form().setChangeHandler(Edit1, countedEdit1Change);
        QAccessibleInterface* a = accessible(e);
        QAccessibleEditableTextInterface* editable = a->editableTextInterface();
        int runs = 1;
        switch (path) {
            case Path::AccessibleSetText:
                a->setText(QAccessible::Value, QStringLiteral("50"));
                break;
            case Path::AccessibleReplace:
                QVERIFY(editable);
                editable->replaceText(0, 1, QStringLiteral("5"));
                break;
            case Path::AccessibleInsert:
                QVERIFY(editable);
                editable->insertText(3, QStringLiteral("0"));
                break;
            case Path::AccessibleDelete:
                QVERIFY(editable);
                editable->deleteText(2, 3);
                break;
            case Path::Typing:
                QTest::keyClick(e, Qt::Key_0);
                break;
            case Path::Paste:
            case Path::Undo:
                QGuiApplication::clipboard()->setText(QStringLiteral("50"));
                e->selectAll();
                e->paste();
                if (path == Path::Undo) {
                    e->undo();
                    runs = 2;
                }
                break;
            case Path::Drop: {
                QMimeData data;
                data.setText(QStringLiteral("5"));
                const QPoint at(0, e->height() / 2);
                // The drag enters the field first and makes it the drop target.
                QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(e, &enter);
                QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(e, &drop);
                break;
            }
            case Path::InputMethod: {
                QInputMethodEvent commit;
                commit.setCommitString(QStringLiteral("0"));
                QCoreApplication::sendEvent(e, &commit);
                break;
            }
            case Path::ProgramWrite:
                w.guarded(Origin::User, [&] { w.form().write(Edit1, u"50"); });
                break;
        }
        QCOMPARE(e->text(), volume);
        QCOMPARE(QString::fromStdU16String(w.form().text(Edit1)), volume);
        QCOMPARE(volumeChanges, runs);
        QCOMPARE(w.edit(Edit52)->text(), antistress);
        QCOMPARE(a->text(QAccessible::Value), volume);
        volumeChanges = 0;
    }

    // The Macro NO3 dose of Variant 1 for a volume set through the
    // accessibility interface: 8 mg/l ÷ 265,8 × 50 l ÷ 3 = 0,5016 -> 0,5 ml.
    void accessibleVolumeDoses() {
        TForm2 w;
        w.Timer1->stop();
        const QString sep = QString(QChar(w.form().separator()));
        accessible(w.edit(Edit1))->setText(QAccessible::Value, QStringLiteral("50"));
        for (Field f : {Edit26, Edit28, Edit31}) QCOMPARE(w.edit(f)->text(), "0" + sep + "5");
        w.Timer1Timer();
        QCOMPARE(w.edit(Edit26)->text(), "0" + sep + "5");
    }

    // One failure, one box. Steps: "paste T" pastes T over Edit4's text,
    // "tick" runs a recalculation pass. Every box is recorded, and while it
    // is open a tick arrives, as ticks do inside the box's modal loop.
    void oneFailureOneBox_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("boxes");
        const QString abc = QStringLiteral("'abc' is not a valid floating point value.");
        const QString abcd = QStringLiteral("'abcd' is not a valid floating point value.");
        QTest::newRow("the handler's box, ticks during and after it")
            << QStringList{"paste abc", "tick", "tick"} << QStringList{abc};
        QTest::newRow("a new text is a new failure")
            << QStringList{"paste abc", "tick", "paste abcd", "tick"} << QStringList{abc, abcd};
        QTest::newRow("back to a text already shown, no clean tick between")
            << QStringList{"paste abc", "paste abcd", "paste abc", "tick"}
            << QStringList{abc, abcd, abc};
        QTest::newRow("a clean tick, then the same failure again")
            << QStringList{"paste abc", "paste 2", "tick", "paste abc", "tick"}
            << QStringList{abc, abc};
    }
    void oneFailureOneBox() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, boxes);
        TForm2 w;
        w.Timer1->stop();
        QStringList shown;
        w.setErrorBox([&](QWidget*, const QString&, const QString& text) {
            shown << text;
            w.Timer1Timer();
        });
        QLineEdit* e = w.edit(Edit4);
        for (const QString& step : steps) {
            if (step == "tick") {
                w.Timer1Timer();
            } else {
                QGuiApplication::clipboard()->setText(step.section(' ', 1));
                e->selectAll();
                e->paste();
            }
        }
        QCOMPARE(shown, boxes);
    }

    // The box quotes the pasted text as it is: markup is neither rendered
    // nor followed.
    void boxShowsPlainText_data() {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("bold") << "<b>5</b>";
        QTest::newRow("picture") << "<img src=\"file:///nonexistent/x.png\">";
    }
    void boxShowsPlainText() {
        QFETCH(QString, pasted);
        TForm2 w;
        w.Timer1->stop();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QString text;
        Qt::TextFormat format = Qt::AutoText, labelFormat = Qt::AutoText;
        QTimer::singleShot(0, &w, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            text = box->text();
            format = box->textFormat();
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                labelFormat = label->textFormat();
            box->accept();
        });
        QGuiApplication::clipboard()->setText(pasted);
        w.edit(Edit4)->selectAll();
        w.edit(Edit4)->paste();
        QCOMPARE(text, "'" + pasted + "' is not a valid floating point value.");
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(labelFormat, Qt::PlainText);
    }
};

QTEST_MAIN(InputPathsTest)
#include "inputpaths_test.moc"
