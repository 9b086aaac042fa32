#pragma once
// The logbook tab of the open tank, as data for both windows: its page and
// controls (logRows()), the entry editor's (entryRows()), the logbook
// table's columns and how each cell is written, the texts of its boxes, the
// keystroke rules of its fields, and the desk that does the work behind its
// buttons, so that a window only carries texts in and out and paints the
// chart's shapes.
//
//   LogDesk log(tankDesk);                       // the tank TankDesk has open
//   log.reload(u',', today);
//   log.entries()[0]                             -> the first entry by date
//   logCells(log.entries()[0], u',')[1]          -> "12,5" (its NO3)
//   log.add(entry).problem                       -> "Поле «NO3, мг/л»: '1a' is not ..."
//   layoutChart(log.chart(0), 480, 160)          -> the NO3 chart's shapes
//
// The page is not among windowRows(): a face builds logRows() after the
// window's rows (the page control exists by then), and the entry editor's
// rows into its own dialog, registered under kEntryDialog.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/keyfilter.h"
#include "calc/logbook.h"
#include "calc/projection.h"
#include "calc/uptake.h"
#include "layout/chart.h"
#include "layout/controls.h"
#include "layout/labels.h"
#include "layout/tanks.h"

namespace zel::layout {

// --- The tab's controls, by name ---
inline constexpr char kLogPage[] = "TabSheet10";
inline constexpr char16_t kLogCaption[] = u"Журнал";
// Kind::Table: the logbook, one row per entry by date, read-only; a row
// selected at a time (double click or Enter: edit it).
inline constexpr char kLogTable[] = "LogTable";
// Kind::Chart: the chart of the nutrient picked in kLogChartPick.
inline constexpr char kLogChart[] = "LogChart";
inline constexpr char kLogChartPick[] = "LogChartPick";  // Kind::Combo: NO3, PO4, Fe
// The open tank, or that none is: with none every other control is disabled.
inline constexpr char kLogStatus[] = "LogStatus";
inline constexpr char kLogAdd[] = "LogAdd";
inline constexpr char kLogEdit[] = "LogEdit";
inline constexpr char kLogDelete[] = "LogDelete";
inline constexpr char kLogUndo[] = "LogUndo";
// The settings group and its fields.
inline constexpr char kSettingsBox[] = "LogSettings";
inline constexpr char kSetVariant[] = "SetVariant";      // Kind::Combo: variant 1, 2
inline constexpr char kSetChange[] = "SetChange";        // the weekly change, %
inline constexpr char kSetChangeDay[] = "SetChangeDay";  // Kind::Combo: Monday .. Sunday
inline constexpr std::array<const char*, kNutrients> kSetTap = {"SetTapNo3", "SetTapPo4",
                                                                "SetTapFe"};
inline constexpr std::array<const char*, kNutrients> kSetBand = {"SetBandNo3", "SetBandPo4",
                                                                 "SetBandFe"};
inline constexpr char kSetSave[] = "SetSave";
// Beside the chart: what the tank consumes of the nutrient charted, the
// suggestion and its notes (Kind::Label, its lines wrapped at word breaks
// within its width), and the two buttons that put the suggested weekly
// targets into the header's fields and take them back.
inline constexpr char kUptakeText[] = "UptakeText";
inline constexpr char kUptakeApply[] = "UptakeApply";
inline constexpr char kUptakeUndo[] = "UptakeUndo";

// The page and its controls, in creation order: the page first (a row of
// kind Page under RzPageControl1, after the tanks tab).
std::span<const ControlRow> logRows();

// --- The entry editor, a dialog of its own ---
inline constexpr char kEntryDialog[] = "LogEntryDialog";
inline constexpr int kEntryDialogWidth = 380, kEntryDialogHeight = 300;
inline constexpr char16_t kNewEntryCaption[] = u"Новая запись журнала";
inline constexpr char16_t kEditEntryCaption[] = u"Запись журнала";
inline constexpr char kEntryDate[] = "EntryDate";
inline constexpr std::array<const char*, kTests> kEntryTests = {"EntryNo3", "EntryPo4", "EntryFe",
                                                                "EntryK",   "EntryGh",  "EntryKh"};
inline constexpr char kEntryChange[] = "EntryChange";
// Kind::Combo: "нет", then each product (kProducts' order).
inline constexpr char kEntryProduct[] = "EntryProduct";
inline constexpr char kEntrySkipped[] = "EntrySkipped";  // Kind::Check
inline constexpr char kEntryExtra[] = "EntryExtra";
inline constexpr char kEntryNote[] = "EntryNote";
inline constexpr char kEntryOk[] = "EntryOk";  // the default button
inline constexpr char kEntryCancel[] = "EntryCancel";
// Its controls under kEntryDialog, in creation (and focus) order.
std::span<const ControlRow> entryRows();

// Which captions name the tab's and the editor's fields, as kNamedBy does
// the window's: "SetTapPo4" -> "Из-под крана:, PO4".
inline constexpr NamedBy kLogNamedBy[] = {
    {kSetVariant, {"SetVariantLabel"}},
    {kSetChange, {"SetChangeLabel"}},
    {kSetChangeDay, {"SetChangeLabel"}},
    {kSetTap[0], {"SetTapLabel", "SetNo3Heading"}},
    {kSetTap[1], {"SetTapLabel", "SetPo4Heading"}},
    {kSetTap[2], {"SetTapLabel", "SetFeHeading"}},
    {kSetBand[0], {"SetBandLabel", "SetNo3Heading"}},
    {kSetBand[1], {"SetBandLabel", "SetPo4Heading"}},
    {kSetBand[2], {"SetBandLabel", "SetFeHeading"}},
    {kLogChartPick, {"LogChartLabel"}},
    {kEntryDate, {"EntryDateLabel"}},
    {kEntryTests[0], {"EntryTestLabel", "EntryNo3Label"}},
    {kEntryTests[1], {"EntryTestLabel", "EntryPo4Label"}},
    {kEntryTests[2], {"EntryTestLabel", "EntryFeLabel"}},
    {kEntryTests[3], {"EntryTestLabel", "EntryKLabel"}},
    {kEntryTests[4], {"EntryTestLabel", "EntryGhLabel"}},
    {kEntryTests[5], {"EntryTestLabel", "EntryKhLabel"}},
    {kEntryChange, {"EntryChangeLabel"}},
    {kEntryProduct, {"EntryProductLabel"}},
    {kEntryExtra, {"EntryExtraLabel"}},
    {kEntryNote, {"EntryNoteLabel"}},
};

// The product combo's item of an entry's product, and back: 0 for none.
int productItem(const std::optional<Product>& product);
std::optional<Product> productOfItem(int item);

// --- The logbook table ---
struct LogColumn {
    std::u16string_view heading;
    int width;    // pixels at 96 dpi
    bool number;  // right-aligned
};
inline constexpr std::size_t kLogColumns = 10;
// Date, NO3, PO4, Fe, K, GH, KH, change %, the dose departing from the plan, note.
const std::array<LogColumn, kLogColumns>& logColumns();
// An entry's cells, its numbers under `separator`:
//   {"2026-12-01", "12,5", "0,8", "", "", "", "", "50", "ZEL Fe+Mn: пропуск", ""}
// the dose cell "ZEL Micro: +2,5 мл" for an extra one.
std::array<std::u16string, kLogColumns> logCells(const LogEntry& entry, char16_t separator);

// --- Boxes ---
std::u16string confirmDeleteEntry(const LogEntry& entry);  // "Удалить запись от 2026-12-01?"
inline constexpr char16_t kNoTankOpen[] =
    u"Аквариум не открыт: откройте или сохраните его на вкладке «Аквариумы».";

// A field as its caption names it, for the boxes: "no3" -> "NO3, мг/л",
// "band-po4" -> "Диапазон PO4, мг/л"; an unknown key as it is.
std::u16string fieldCaption(std::string_view field);
// One box's text for a refused record: the field's caption, the reason,
// what was not done:
//   refusal({"change", "'120' is not ..."}, u"Запись не сохранена.")
//   -> "Поле «Подмена воды, %»: '120' is not ... Запись не сохранена."
std::u16string refusal(const Problem& problem, std::u16string_view outcome);

// --- Keys ---
// What typing `typed` into the named field of the tab or the editor does,
// with `text` the field's text before: the numbers take the rules of the
// header's decimal fields (Edit2); the date digits and '-'; a band digits,
// one '-' and one separator on each side of it; other fields take anything.
//   logKey(kEntryDate, u"2026", u'-', u',')   -> {u'-'}
//   logKey(kSetBand[0], u"5,5-1", u'.', u',') -> {u','}
//   logKey(kEntryTests[0], u"1,", u',', u',') -> {0}
KeyOutcome logKey(std::string_view control, std::u16string_view text, char16_t typed,
                  char16_t separator);
// Whether logKey filters the field (a face then lets no input method type
// into it).
bool logKeyFiltered(std::string_view control);

// --- The desk behind the buttons ---
inline constexpr int kProjectionWeeks = 8;

class LogDesk {
  public:
    // Over the tanks desk's store and its open tank.
    explicit LogDesk(TankDesk& tanks);

    // Reads the open tank's settings and logbook again and projects its
    // levels for kProjectionWeeks from `today` (the face's local date), as
    // `zelcalc projection` does, the chart's days before it included (from
    // chartStart: the last weeks' tests). A store fault is said in the outcome; the
    // tab then shows nothing.
    TankOutcome reload(char16_t separator, Date today);
    const std::optional<std::u16string>& tank() const { return tank_; }
    TankDesk& tanks() const { return tanks_; }
    // The date the last reload projected from.
    Date today() const { return today_; }
    // The status line: the open tank and its count of entries, or kNoTankOpen.
    std::u16string status() const;

    // By date, then in the order they were added; numbers under the separator
    // of the last reload.
    const std::vector<LogEntry>& entries() const { return entries_; }
    const TankSettings& settings() const { return settings_; }
    const Projection& projection() const { return projection_; }
    // The chart of nutrient 0 (NO3), 1 (PO4) or 2 (Fe); a face lays it out
    // on its own size (layoutChart).
    Chart chart(int nutrient) const;
    // What the editor opens with for a new entry: the date of `today` (the
    // face's local date as the editor opens; by default the date of the
    // last reload), nothing else, under the separator of the last reload.
    LogEntry newEntry(std::optional<Date> today = std::nullopt) const;
    // The entry of that id, as the last reload read it; nullptr when it is
    // not in the open tank's logbook.
    const LogEntry* entry(std::int64_t id) const;
    // Runs after every reload, whoever asked for it: the views that show
    // the desk refill from it.
    void onReload(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

    // Each checks the record first: a refusal is one box's text naming the
    // field, and nothing is stored. Success reloads.
    TankOutcome add(const LogEntry& entry);
    TankOutcome update(const LogEntry& entry);  // the entry of entry.id
    TankOutcome remove(std::int64_t id);
    // Puts back the last entry deleted while the window is open, into the
    // tank it was deleted from.
    TankOutcome undoRemove();
    bool canUndo() const { return !removed_.empty(); }
    // Writes the settings the user changed (`typed` against `read`, what
    // the tab showed; by default the settings of the last reload) over the
    // settings as stored now, in one transaction: a setting saved elsewhere
    // meanwhile, and those the tab does not show (the kits' steps), stay.
    TankOutcome saveSettings(const TankSettings& typed);
    TankOutcome saveSettings(const TankSettings& typed, const TankSettings& read);

    // --- What the tank consumes, and the suggested weekly targets ---
    // From the saved tank and its logbook, as `zelcalc uptake` says it; the
    // texts under the separator of the last reload.
    const UptakeReport& uptake() const { return uptake_; }
    // The text beside the chart of nutrient 0, 1 or 2: uptakeLines, one a
    // line; empty with no tank open.
    std::u16string uptakeText(int nutrient) const;
    // What applying writes, in this order: the header's weekly targets the
    // suggestion changes, then the corrective calculator's inputs. A face
    // writes each text into its field as typing would, so the design's own
    // handlers follow; `current` reads a field's text now, so that
    // undoApply() can put it back. Nothing when every field holds its text
    // already.
    struct FieldText {
        Field field;
        std::u16string text;
    };
    using FieldReader = std::function<std::u16string(Field)>;
    std::vector<FieldText> apply(const FieldReader& current);
    // Whether apply() would change a field now.
    bool canApply(const FieldReader& current) const;
    // The texts the last apply() replaced, to write back the same way; empty
    // when there is nothing to take back. Undo is possible while the window
    // stays open, whatever was opened since.
    std::vector<FieldText> undoApply();
    bool canUndoApply() const { return !applied_.empty(); }

  private:
    TankOutcome failed(const storage::StoreError& e) const;
    std::vector<FieldText> pending() const;
    TankOutcome stored();

    TankDesk& tanks_;
    std::optional<std::u16string> tank_;
    char16_t separator_ = u',';
    Date today_{};
    TankSettings settings_;
    std::vector<LogEntry> entries_;
    Projection projection_;
    TankInputs saved_;  // the open tank's inputs as stored
    UptakeReport uptake_;
    std::vector<std::vector<FieldText>> applied_;
    struct Removed {
        std::u16string tank;
        LogEntry entry;
    };
    std::vector<Removed> removed_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace zel::layout
