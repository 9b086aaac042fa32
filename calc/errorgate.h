#pragma once
// Which failures reach an error box.
//
// The recalculation pass meets the same bad text again at every tick, also
// while an error box is open. So: never more than one box at a time (a
// failure while one is open is dropped), and a tick failure is reported once
// until its failing step, its message or its input texts change. A failure of
// a handler the user started (typing, clicking) is always reported unless a
// box is already open.
//
//   gate.shouldReport(Origin::Tick, key)  -> true, box shown ... closed
//   gate.shouldReport(Origin::Tick, key)  -> false (same key)
//   gate.shouldReport(Origin::Tick, key2) -> true  (the texts changed)

#include <optional>
#include <string>

namespace zel {

enum class Origin { User, Tick };

class ErrorGate {
  public:
    // key: what identifies a repeated failure (step, message, input texts).
    bool shouldReport(Origin origin, const std::u16string& key);
    // A tick that ran to its end clears the memory of the last tick failure,
    // so the same failure coming back later is reported again.
    void tickSucceeded() { lastTickFailure_.reset(); }
    void boxOpened() { boxOpen_ = true; }
    void boxClosed() { boxOpen_ = false; }
    bool boxOpen() const { return boxOpen_; }

  private:
    bool boxOpen_ = false;
    std::optional<std::u16string> lastTickFailure_;
};

}  // namespace zel
