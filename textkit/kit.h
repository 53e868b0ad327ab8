#pragma once
// The text-window kit's state for one run (or one test): the video state, the viewport, the mouse
// state and the event reader's memory, bound to the platform backends. Exactly one session is
// active at a time; the kit's operations work on it. A session on a terminal has the screen
// operations and the input; a session on input devices alone (a graphics window) has the keyboard,
// the mouse, the event reader and the clock, and its screen operations are a programming error.
#include <cstdint>
#include <memory>

#include "platform/clock/clock.h"
#include "platform/terminal/terminal.h"

namespace textkit {

// The kit's shared last-error variable (codes 2, 20, 21, 22 here; the window layer adds 1 .. 8).
extern std::uint16_t ToolboxError;

struct KitState;  // defined by the kit's sources

class KitSession {
 public:
  KitSession(platform::Terminal& terminal, platform::Clock& clock);
  KitSession(platform::InputDevices& input, platform::Clock& clock);
  ~KitSession();
  KitSession(const KitSession&) = delete;
  KitSession& operator=(const KitSession&) = delete;

 private:
  std::unique_ptr<KitState> state_;
};

// The session's text display; throws std::logic_error in a session without one.
platform::TextDisplay& KitTerminal();
KitState& Kit();

}  // namespace textkit
