// The keystroke filters of the numeric inputs and the refresh that a mouse
// press over the page control runs.
//
// Keystrokes: an event filter on each filtered field sees the key press
// before the field does, works out the character the key types and hands it
// to the field's rule: the window's fields to the one path of EditKeyPress,
// the logbook's to layout::logKey. A discarded character never reaches the
// field; a replaced one (a full stop typed as the comma separator) reaches it
// as a key press of the replacement. Keys that type no character (Delete,
// arrows, Home, End, Tab, Shift+Insert) pass untouched, so the clipboard keys
// that are not characters still work, while Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z
// type control characters and are refused. The window's fields take every
// other change to their change handlers; the logbook's, which have none, put
// what a paste, a drop, an undo or an input method brings through the same
// rule (followKeyRules).
//
// Mouse: an application event filter watches every button press. The press
// reaches the window first and its widgets afterwards (focus, tab change,
// caret); the refresh runs at the first of these deliveries whose pointer
// lies over RzPageControl1 or anything on its pages, disabled fields
// included, and exactly once per press.

#include "qt/keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWindow>
#include <optional>

#include "calc/calculators.h"
#include "calc/keyfilter.h"
#include "qt/pagecontrol.h"
#include "qt/window.h"

namespace zel::ui {

// Ctrl held without Alt (Ctrl+Alt is AltGr, which types the character of its
// text).
bool isCtrlCombination(const QKeyEvent& e) {
    return (e.modifiers() & Qt::ControlModifier) && !(e.modifiers() & Qt::AltModifier);
}

// The character a key press types into a field, as a standard edit field
// receives it: the event's text, except that Ctrl+letter types its control
// character whatever text the platform attached (Ctrl+C -> 3, Ctrl+V -> 22),
// and Ctrl+Backspace and Ctrl+Enter type 127 and 10. Keys that type nothing
// give nothing.
std::optional<char16_t> typedCharacter(const QKeyEvent& e) {
    const int key = e.key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete) return {};
    if (isCtrlCombination(e)) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<char16_t>(key - Qt::Key_A + 1);
        if (key == Qt::Key_Backspace) return char16_t{127};
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return char16_t{10};
        return {};
    }
    const QString text = e.text();
    if (text.isEmpty()) return {};
    return text.at(0).unicode();
}

// Whether the event, passed on unchanged, inserts exactly `key`.
bool typesExactly(const QKeyEvent& e, char16_t key) {
    return !isCtrlCombination(e) && e.text().size() == 1 && e.text().at(0).unicode() == key;
}

// A plain key press that types `key`: digits, the separator, Backspace, Enter.
QKeyEvent keyPressFor(char16_t key) {
    int code = Qt::Key_unknown;
    if (key == kBackspace)
        code = Qt::Key_Backspace;
    else if (key == kEnter)
        code = Qt::Key_Return;
    else if (key >= 0x20 && key < 0x7f)
        code = QChar(key).toUpper().unicode();  // Qt key codes of ASCII are the characters
    return QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, QString(QChar(key)));
}

namespace {

// Sits on a filtered field and sees its key presses first.
class KeyWatch : public QObject {
  public:
    KeyWatch(QLineEdit* field, KeyRule rule) : QObject(field), rule_(std::move(rule)) {
        // Typed characters must come as key presses, never as input-method
        // commits that would pass the filter by.
        field->setAttribute(Qt::WA_InputMethodEnabled, false);
        field->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || replaying_) return false;
        auto* e = static_cast<QKeyEvent*>(event);
        const std::optional<char16_t> typed = typedCharacter(*e);
        if (!typed) return false;
        const char16_t key = rule_(*typed);
        if (key == 0) return true;
        if (typesExactly(*e, key)) return false;
        QKeyEvent replacement = keyPressFor(key);
        replaying_ = true;
        QCoreApplication::sendEvent(watched, &replacement);
        replaying_ = false;
        return true;
    }

  private:
    KeyRule rule_;
    bool replaying_ = false;
};

// Sees each of the user's edits of a field (textEdited comes before
// textChanged, so the text before it is still the last one seen) and puts
// what it inserted through the rule.
class KeyRulesKeeper : public QObject {
  public:
    KeyRulesKeeper(QLineEdit* field, TextKeyRule rule)
        : QObject(field), field_(field), rule_(std::move(rule)), last_(field->text()) {
        connect(field, &QLineEdit::textEdited, this, &KeyRulesKeeper::edited);
        connect(field, &QLineEdit::textChanged, this, [this](const QString& t) { last_ = t; });
    }

  private:
    void edited(const QString& now) {
        if (correcting_) return;
        const std::u16string before = last_.toStdU16String(), after = now.toStdU16String();
        // What the edit left alone: the same characters at the start and at
        // the end of both texts; between them it removed some and inserted
        // the rest.
        std::size_t head = 0, tail = 0;
        while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
        while (tail < before.size() - head && tail < after.size() - head &&
               before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
            ++tail;
        const std::u16string_view inserted =
            std::u16string_view(after).substr(head, after.size() - head - tail);
        std::u16string start = before.substr(0, head), end = before.substr(before.size() - tail);
        std::u16string typed;
        bool emptied = false;
        for (char16_t c : inserted) {
            const KeyOutcome out = rule_(start + typed + end, c);
            if (out.clearFirst) {
                start.clear(), typed.clear(), end.clear();
                emptied = true;
            }
            // A text brings no Backspace or Enter to act on.
            if (out.key >= 0x20) typed += out.key;
        }
        const std::u16string kept = start + typed + end;
        if (kept == after) return;

        correcting_ = true;
        // The edit undone and done again as typed: one step back for undo.
        // An undo or redo that brought a refused text back, or an edit that
        // cannot be undone alone, is set right in place instead.
        bool undone = false;
        if (!emptied && field_->isUndoAvailable() && !field_->isRedoAvailable()) {
            field_->undo();
            undone = field_->text().toStdU16String() == before;
            if (!undone) field_->redo();
        }
        if (undone) {
            const std::size_t removed = before.size() - head - tail;
            if (removed > 0)
                field_->setSelection(int(head), int(removed));
            else
                field_->setCursorPosition(int(head));
            field_->insert(QString::fromStdU16String(typed));
        } else {
            field_->setText(QString::fromStdU16String(kept));
            field_->setCursorPosition(int(start.size() + typed.size()));
        }
        correcting_ = false;
    }

    QLineEdit* field_;
    TextKeyRule rule_;
    QString last_;
    bool correcting_ = false;
};

// What identifies one press across its deliveries (window, then widget).
struct PressId {
    quint64 timestamp;
    QPointF global;
    Qt::MouseButton button;
    bool operator==(const PressId&) const = default;
};

// Sits on the application and sees every mouse press before anything else.
class PressWatch : public QObject {
  public:
    explicit PressWatch(TForm2& form) : QObject(&form), form_(form) {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress)
            mousePress(watched, static_cast<QMouseEvent*>(event));
        return false;
    }

  private:
    void mousePress(QObject* watched, const QMouseEvent* e) {
        // Only the first delivery of a press counts: the window's own, or,
        // for a press sent straight to a widget, the widget's spontaneous one.
        // Presses passed on to parents are not spontaneous; a disabled widget
        // sees its press twice. All deliveries of one press share its time,
        // place and button.
        if (watched->isWindowType()) {
            if (watched != form_.windowHandle()) return;
        } else if (watched->isWidgetType() && e->spontaneous()) {
            if (static_cast<QWidget*>(watched)->window() != &form_) return;
        } else {
            return;
        }
        const PressId id{e->timestamp(), e->globalPosition(), e->button()};
        if (lastPress_ == id) return;
        lastPress_ = id;
        const QWidget* under = form_.childAt(form_.mapFromGlobal(e->globalPosition().toPoint()));
        const QWidget* pages = form_.RzPageControl1;
        if (under && (under == pages || pages->isAncestorOf(under)))
            form_.RzPageControl1MouseActivate();
    }

    TForm2& form_;
    std::optional<PressId> lastPress_;
};

}  // namespace

void filterKeys(QLineEdit* field, KeyRule rule) {
    new KeyWatch(field, std::move(rule));
}

void followKeyRules(QLineEdit* field, TextKeyRule rule) {
    filterKeys(field, [field, rule](char16_t typed) {
        const KeyOutcome out = rule(field->text().toStdU16String(), typed);
        if (out.clearFirst) field->clear();
        return out.key;
    });
    new KeyRulesKeeper(field, std::move(rule));
}

void TForm2::wireInputHandlers() {
    for (int f = 1; f < kFieldCount; ++f) {
        QLineEdit* e = edit(Field(f));
        if (!e || keyRules(Field(f)).filter == KeyFilter::None) continue;
        filterKeys(e, [this, field = Field(f)](char16_t typed) {
            EditKeyPress(field, typed);
            return typed;
        });
    }
    new PressWatch(*this);
}

void TForm2::EditKeyPress(Field field, char16_t& Key) {
    const KeyOutcome out = pressKey(
        form_, field, Key,
        [this](Origin origin, const std::function<void()>& work) { return guarded(origin, work); });
    // Enter keeps the focus in its field, Edit72 included.
    if (out.keepFocus) edit(field)->setFocus(Qt::OtherFocusReason);
    Key = out.key;
}

void TForm2::Edit1KeyPress(char16_t& Key) {
    EditKeyPress(Edit1, Key);
}
void TForm2::Edit2KeyPress(char16_t& Key) {
    EditKeyPress(Edit2, Key);
}
void TForm2::Edit3KeyPress(char16_t& Key) {
    EditKeyPress(Edit3, Key);
}
void TForm2::Edit4KeyPress(char16_t& Key) {
    EditKeyPress(Edit4, Key);
}
void TForm2::Edit5KeyPress(char16_t& Key) {
    EditKeyPress(Edit5, Key);
}
void TForm2::Edit71KeyPress(char16_t& Key) {
    EditKeyPress(Edit71, Key);
}
void TForm2::Edit72KeyPress(char16_t& Key) {
    EditKeyPress(Edit72, Key);
}
void TForm2::Edit73KeyPress(char16_t& Key) {
    EditKeyPress(Edit73, Key);
}
void TForm2::Edit74KeyPress(char16_t& Key) {
    EditKeyPress(Edit74, Key);
}
void TForm2::Edit76KeyPress(char16_t& Key) {
    EditKeyPress(Edit76, Key);
}
void TForm2::Edit77KeyPress(char16_t& Key) {
    EditKeyPress(Edit77, Key);
}
void TForm2::Edit79KeyPress(char16_t& Key) {
    EditKeyPress(Edit79, Key);
}
void TForm2::Edit80KeyPress(char16_t& Key) {
    EditKeyPress(Edit80, Key);
}
void TForm2::Edit82KeyPress(char16_t& Key) {
    EditKeyPress(Edit82, Key);
}
void TForm2::Edit83KeyPress(char16_t& Key) {
    EditKeyPress(Edit83, Key);
}

void TForm2::RzPageControl1MouseActivate() {
    guarded(Origin::User, [this] { zel::RzPageControl1MouseActivate(form_); });
}

}  // namespace zel::ui
