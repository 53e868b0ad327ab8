#pragma once
// Overlapping framed text windows on the 80 x 25 screen. The interior of the top window is the
// output viewport of the cell layer.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "textkit/vio.h"

namespace textkit {

struct Fenster {
  std::uint16_t magic = 0;
  std::uint16_t x = 0, y = 0, width = 0, height = 0;
  std::int16_t cursor_col = 0, cursor_row = 0;
  std::uint16_t cursor_start = 6, cursor_end = 7;
  std::uint16_t title_attr = 0x71, frame_attr = 0x71, interior_attr = 0x70;
  std::unique_ptr<std::string> title;  // a private copy, or none
  std::uint16_t overlap_mask = 0;
  std::uint8_t frame_byte = 0x20;      // low 5 bits frame style, high 3 bits title place (1)
  std::uint8_t flags = 0;
  std::vector<Cell> saved_area;        // empty when none
};

inline constexpr std::uint8_t WIN_SHADOW = 0x01;
inline constexpr std::uint8_t WIN_CURSOR_ON = 0x02;
inline constexpr std::uint8_t WIN_HIDDEN = 0x04;
inline constexpr std::uint8_t WIN_SHOWN = 0x08;
inline constexpr std::uint8_t WIN_REDRAW_FRAME = 0x20;
inline constexpr std::uint8_t WIN_REAPPLY_INTERIOR = 0x40;

inline constexpr int kWinStackSize = 16;

Fenster* WinNeu(int x, int y, int width, int height);
int WinAktivieren(Fenster* w);
int WinVerbergen(Fenster* w);
int WinEntfernen(Fenster* w);
int WinFarben(Fenster* w, int title_attr, int frame_attr, int interior_attr);
int WinSchatten(Fenster* w);
int WinTitel(Fenster* w, std::string_view text, int place);
int WinLoeschen();
int WinCursor(int on);
int WinCursorForm(int start, int end);
int WinCursorPos(int col, int row);
int WinPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int WinRollenAuf(int n);
int WinRollenAb(int n);

// The active (top) window; the screen record when no window is shown.
Fenster* WinAktiv();

// Allocation failure injection for tests: the next `count` allocations of the window layer fail.
void WinFailNextAllocations(int count);

// A window held for the life of its owner, a screen's dialog for the time the screen runs, an
// editor's window for the session: WinEntfernen takes it away, and puts back the screen under it,
// when the owner ends, whichever way it returns. When the program ends by an exception instead, the
// screen is left as it stands (a fatal report stays as it was drawn) and the kit session frees the
// window. Empty when WinNeu gave none.
class ScopedWindow {
 public:
  ScopedWindow() = default;
  explicit ScopedWindow(Fenster* window) : window_(window) {}
  ~ScopedWindow() { Remove(); }
  ScopedWindow(ScopedWindow&& other) noexcept;
  ScopedWindow& operator=(ScopedWindow&& other);
  ScopedWindow(const ScopedWindow&) = delete;
  ScopedWindow& operator=(const ScopedWindow&) = delete;

  Fenster* get() const { return window_; }
  explicit operator bool() const { return window_ != nullptr; }

 private:
  void Remove();

  Fenster* window_ = nullptr;
  int exceptions_at_open_ = std::uncaught_exceptions();
};

}  // namespace textkit
