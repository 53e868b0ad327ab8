#pragma once
// The kit's state for one session. Internal to the kit's sources.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/terminal/terminal.h"
#include "textkit/vio.h"

namespace textkit {

inline constexpr int kRowTableSize = 60;

struct VideoState {
  bool initialised = false;
  int page = 0;
  Cell* screen = nullptr;          // the addressed display page
  Cell* virtual_screen = nullptr;  // caller-owned, 2000 cells, or none
  std::uint16_t target = VIO_SCREEN;
  Cell* output = nullptr;          // where every cell operation writes and reads
};

struct MouseState {
  bool initialised = false;
  bool used = false;  // a driver answered the reset
  bool cursor_visible = false;
  int button_count = 255;
  bool text_coordinates = true;
  std::optional<std::vector<std::uint8_t>> saved_driver_state;
};

// What the event reader remembers from one read to the next.
struct EventMemory {
  int buttons = 0;
  int x = 0;
  int y = 0;
  bool alt_down = false;
};

struct WinState;  // the window layer's part, defined by its sources

struct KitState {
  KitState(platform::TextDisplay* display_backend, platform::InputDevices& input_backend,
           platform::Clock& clock_backend);
  ~KitState();
  KitState(const KitState&) = delete;
  KitState& operator=(const KitState&) = delete;

  platform::TextDisplay* display;  // none in a session on input devices alone
  platform::InputDevices& input;
  platform::Clock& clock;
  std::array<std::uint16_t, kRowTableSize> row_offset{};  // row * 80, so that no cell operation multiplies
  VideoState video;
  Viewport viewport;
  MouseState mouse;
  EventMemory events;
  std::optional<int> shadow_mode;  // the video mode as the first shadow found it
  // The window stack and records: the session's windows go with it, and the next one starts without any.
  std::unique_ptr<WinState> windows;
};

// --- helpers shared by the kit's cell sources ---------------------------------------------------

inline constexpr Cell MakeCell(std::uint8_t ch, std::uint8_t attr) {
  return static_cast<Cell>(attr << 8 | ch);
}
inline constexpr std::uint8_t CellChar(Cell cell) { return static_cast<std::uint8_t>(cell & 0xFF); }
inline constexpr std::uint8_t CellAttr(Cell cell) { return static_cast<std::uint8_t>(cell >> 8); }

// Hides the mouse pointer for the life of the guard, when a driver is used and the pointer shows,
// so that cells written meanwhile are not drawn over by it.
class MousePointerHidden {
 public:
  MousePointerHidden();
  ~MousePointerHidden();
  MousePointerHidden(const MousePointerHidden&) = delete;
  MousePointerHidden& operator=(const MousePointerHidden&) = delete;

 private:
  bool hid_ = false;
};

}  // namespace textkit
