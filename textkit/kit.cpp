/*
 * Keeps the one active kit state: a KitSession creates and registers it, the rest of the kit
 * reaches it through Kit and KitTerminal, and the session's end unregisters it.
 */
#include "textkit/kit.h"

#include <stdexcept>

#include "textkit/kit_state.h"
#include "textkit/window_state.h"

namespace textkit {

std::uint16_t ToolboxError = 0;

namespace {
// Borrowed from the running session, which owns the state; null between sessions.
KitState* active_state = nullptr;
}  // namespace

KitState::KitState(platform::TextDisplay* display_backend, platform::InputDevices& input_backend,
                   platform::Clock& clock_backend)
    : display(display_backend),
      input(input_backend),
      clock(clock_backend),
      windows(std::make_unique<WinState>()) {
  // Row r begins at cell r * kScreenCols, so row 0 is at 0.
  for (int row = 0; row < kRowTableSize; ++row)
    row_offset[static_cast<std::size_t>(row)] = static_cast<std::uint16_t>(row * platform::kScreenCols);
}

KitState::~KitState() = default;

namespace {
std::unique_ptr<KitState> StartSession(platform::TextDisplay* display, platform::InputDevices& input,
                                       platform::Clock& clock) {
  if (active_state != nullptr) throw std::logic_error("a kit session is already active");
  auto state = std::make_unique<KitState>(display, input, clock);
  // Registered only after construction succeeded, so a constructor that throws leaves no session
  // active.
  active_state = state.get();
  ToolboxError = 0;
  return state;
}
}  // namespace

KitSession::KitSession(platform::Terminal& terminal, platform::Clock& clock)
    : state_(StartSession(&terminal, terminal, clock)) {}

// Without a display Kit still works, but KitTerminal throws.
KitSession::KitSession(platform::InputDevices& input, platform::Clock& clock)
    : state_(StartSession(nullptr, input, clock)) {}

// The body runs before the members are destroyed, so the pointer never refers to a freed state.
KitSession::~KitSession() { active_state = nullptr; }

KitState& Kit() {
  if (active_state == nullptr) throw std::logic_error("the text-window kit is used without a session");
  return *active_state;
}

platform::TextDisplay& KitTerminal() {
  platform::TextDisplay* display = Kit().display;
  if (display == nullptr) throw std::logic_error("the kit session has no text display");
  return *display;
}

}  // namespace textkit
