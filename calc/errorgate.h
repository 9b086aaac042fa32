#pragma once
// Which failures reach an error box.
//
// The recalculation pass meets the same bad text again at every tick, also
// while an error box is open, and it meets the text that the field's own
// handler has just reported. So: never more than one box at a time (a
// failure while one is open is dropped), and a failure already shown, by a
// handler or by a tick, is not shown again until its message or the input
// texts change, or a tick runs clean.
//
//   gate.shouldReport(key)  -> true, box shown ... closed
//   gate.shouldReport(key)  -> false (same failure, same texts)
//   gate.shouldReport(key2) -> true  (the texts changed)

#include <functional>
#include <optional>
#include <string>

namespace zel {

class Form;

enum class Origin { User, Tick };

class ErrorGate {
  public:
    // key: what identifies a repeated failure (message and input texts).
    bool shouldReport(const std::u16string& key);
    // A tick that ran to its end forgets the failure last shown, so the same
    // failure coming back later is reported again.
    void tickSucceeded() { lastShown_.reset(); }
    void boxOpened() { boxOpen_ = true; }
    void boxClosed() { boxOpen_ = false; }
    bool boxOpen() const { return boxOpen_; }

  private:
    bool boxOpen_ = false;
    std::optional<std::u16string> lastShown_;
};

// What identifies a failure: its message and the texts of every field with
// a change handler, the ones a user edits to mend it. The same bad text
// fails the field's handler and then each tick with the same message, so
// both share one key.
std::u16string failureKey(const Form& form, const std::u16string& message);

// Runs one event's calc/ work under the gate: a NumError ends the work at
// its step and, when the gate lets it through, `show` gets the error box's
// text ("'1a' is not a valid floating point value.") and shows the box; the
// box counts as open while `show` runs. A tick that runs to its end is
// remembered as clean. Returns whether the work ran to its end.
bool runGuarded(Form& form, ErrorGate& gate, Origin origin, const std::function<void()>& work,
                const std::function<void(const std::u16string& boxText)>& show);

}  // namespace zel
