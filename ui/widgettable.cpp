/*
 * Creates the window's Qt widgets from declarative rows and gives line edits their design colours.
 * buildWidgets walks the rows in order. For each it creates the widget under a parent already in
 * the Registry, styles, sizes and flags it, then registers it by name for later rows and for
 * lookup. applyLook turns a Look into a stylesheet built by sheet plus an alignment.
 * Registry::edit finds an edit by its field number.
 */
#include "ui/widgettable.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

#include "ui/platform.h"

namespace zel::ui {
namespace {

// Colours of the design.
constexpr const char* kCream = "rgb(255,251,240)";
constexpr const char* kMoneyGreen = "rgb(192,220,192)";
constexpr const char* kYellow = "rgb(255,255,0)";
constexpr const char* kFrame = "rgb(100,100,100)";

// Builds an edit's stylesheet: a solid frame in the frame colour, or an outset light-grey border
// when raised; a null background falls back to the palette's base colour.
QString sheet(const char* background, int frameWidth, bool raised = false) {
    const QString border =
        raised ? QStringLiteral("border: %1px outset rgb(220,220,220);").arg(frameWidth)
               : QStringLiteral("border: %1px solid %2;").arg(frameWidth).arg(kFrame);
    // The :disabled rule repeats the background and black text, so a disabled edit keeps its look
    // instead of Qt's greyed one.
    return QStringLiteral(
               "QLineEdit { background: %1; color: black; %2 padding: 0px; }"
               "QLineEdit:disabled { background: %1; color: black; }")
        .arg(background ? background : "palette(base)")
        .arg(border);
}

}  // namespace

// Edits are named by field number, so field 26 is looked up as "Edit26".
QLineEdit* Registry::edit(int field) const {
    return get<QLineEdit>(QStringLiteral("Edit%1").arg(field));
}

void applyLook(QLineEdit* e, Look look) {
    // Text is centred unless the look is Caption or Corner, which align left; each look also picks
    // a background and a frame width.
    Qt::Alignment align = Qt::AlignHCenter;
    switch (look) {
        case Look::Input:
            e->setStyleSheet(sheet(kCream, 2));
            break;
        case Look::Result:
            e->setStyleSheet(sheet(kMoneyGreen, 2));
            break;
        case Look::Caption:
            align = Qt::AlignLeft;
            e->setStyleSheet(sheet(nullptr, 1));
            break;
        case Look::Corner:
            align = Qt::AlignLeft;
            e->setStyleSheet(sheet(kMoneyGreen, 1));
            break;
        case Look::DayHeader:
        case Look::Empty:
        case Look::Plain:
            e->setStyleSheet(sheet(nullptr, 1));
            break;
        case Look::EmptyWhite:
            e->setStyleSheet(sheet("rgb(255,255,255)", 1));
            break;
        case Look::Dosing:
            e->setStyleSheet(sheet(kMoneyGreen, 1));
            break;
        case Look::Control:
            e->setStyleSheet(sheet(kYellow, 1));
            break;
        case Look::SingleDose:
            // Only SingleDose uses the raised border, two pixels wide.
            e->setStyleSheet(sheet(kMoneyGreen, 2, true));
            break;
    }
    e->setAlignment(align | Qt::AlignVCenter);
}

void buildWidgets(std::span<const WidgetSpec> specs, Registry& registry) {
    for (const WidgetSpec& s : specs) {
        // A row's parent must already be in the registry, so the rows must list parents before
        // children; the assert checks this only in debug builds.
        QWidget* parent = registry.widget(QString::fromLatin1(s.parent));
        Q_ASSERT_X(parent, "buildWidgets", s.parent);
        const QString text = QString::fromUtf16(s.text);
        QWidget* w = nullptr;
        switch (s.kind) {
            case Kind::Label: {
                auto* label = new QLabel(text, parent);
                // Plain text, so captions are shown literally and never read as rich text.
                label->setTextFormat(Qt::PlainText);
                label->setAutoFillBackground(false);
                w = label;
                break;
            }
            case Kind::Edit: {
                auto* edit = new QLineEdit(text, parent);
                edit->setFrame(true);
                edit->setTextMargins(0, 0, 0, 0);
                // The look's stylesheet is set here, before the red check further down, which
                // edits the text of this stylesheet.
                applyLook(edit, s.look);
                // Calculator and header inputs: their design decimals follow the locale.
                if (s.look == Look::Input) edit->setProperty("decimalInput", true);
                w = edit;
                break;
            }
            case Kind::GroupBox: {
                auto* box = new QGroupBox(parent);
                box->setStyleSheet(QStringLiteral(
                    "QGroupBox { background: white; border: 1px solid rgb(208,208,191);"
                    " border-radius: 2px; margin: 0px; padding: 0px; }"));
                w = box;
                break;
            }
            case Kind::Picture: {
                auto* picture = new QLabel(parent);
                picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                picture->setScaledContents(false);
                w = picture;
                break;
            }
            case Kind::Radio:
                w = new QRadioButton(parent);
                break;
        }
        // The object name is what later rows give as their parent and what the registry finds.
        w->setObjectName(QString::fromLatin1(s.name));
        // The font is set before measuring, so the label width below uses the real font.
        w->setFont(tahoma(s.fontPx, s.bold));
        int width = s.w;
        // Labels size themselves to their text: never clip it when the font
        // on this machine runs a few pixels wider than the design's.
        // Trailing tabs only widen a label; they never count here.
        if (s.kind == Kind::Label) {
            QString shown = text;
            while (shown.endsWith(u'\t')) shown.chop(1);
            // The width is the larger of the design width and the text advance plus one pixel: a
            // design width of 100 and text of 112 give 113.
            width = std::max(width, w->fontMetrics().horizontalAdvance(shown) + 1);
        }
        w->setGeometry(s.x, s.y, width, s.h);
        // For an edit, every "color: black" in its sheet, in the normal and the disabled rule
        // alike, becomes red; any other widget gets a stylesheet holding only the red colour.
        if (s.red) {
            if (auto* edit = qobject_cast<QLineEdit*>(w))
                edit->setStyleSheet(
                    edit->styleSheet().replace("color: black", "color: rgb(255,0,0)"));
            else
                w->setStyleSheet(QStringLiteral("color: rgb(255,0,0);"));
        }
        // Disabled and hidden come last, so the row's flags win over anything the creation steps
        // set.
        if (s.disabled) w->setEnabled(false);
        if (s.hidden) w->setVisible(false);
        // The widget is registered only once it is fully set up, under the name set above.
        registry.add(w->objectName(), w);
    }
}

}  // namespace zel::ui
