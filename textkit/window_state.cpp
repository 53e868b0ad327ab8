/*
 * Keeps the window layer's session state and answers the basic questions about it: which records
 * are live, which window is on top, and where a window's interior and covered area lie. Everything
 * stateful goes through Wins(), so a kit session with its window state must exist before any such
 * call. Buffers and records ask WinAllocationAllowed first, which lets tests make a chosen
 * allocation fail.
 */
#include "textkit/window_state.h"

#include <algorithm>
#include <new>

#include "textkit/kit_state.h"

namespace textkit {

// The screen poses as a window whose frame lies just outside the visible cells: 65535 + 1 wraps to
// interior column 0, and 82 - 2 gives 80 columns. Thus cursor and viewport code needs no special
// case when no window is shown.
WinState::WinState() {
  screen.magic = kScreenMagic;
  screen.x = static_cast<std::uint16_t>(-1);
  screen.y = static_cast<std::uint16_t>(-1);
  screen.width = platform::kScreenCols + 2;
  screen.height = platform::kScreenRows + 2;
  screen.interior_attr = 0x07;
  screen.flags = WIN_SHOWN | WIN_CURSOR_ON;
  stack[0] = &screen;
}

WinState& Wins() { return *Kit().windows; }

int WinRefuse(std::uint16_t code) {
  ToolboxError = code;
  return 0;
}

bool WinIsLive(const Fenster* w) {
  if (w == nullptr) return false;
  // Look the pointer up before reading it, so that a freed record is never touched.
  const auto& records = Wins().records;
  const bool known = std::any_of(records.begin(), records.end(), [w](const auto& r) { return r.get() == w; });
  return known && w->magic == kWinMagic;
}

bool WinAllocationAllowed() {
  int& failing = Wins().failing_allocations;
  if (failing > 0) {
    --failing;
    return false;
  }
  return true;
}

// Replaces the failures still pending rather than adding to them; 0 or a negative count cancels
// them.
void WinFailNextAllocations(int count) { Wins().failing_allocations = std::max(count, 0); }

bool WinAllocateCells(std::vector<Cell>& cells, int count) {
  if (!WinAllocationAllowed()) return false;
  try {
    cells.assign(static_cast<std::size_t>(count), Cell{0});
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// The cast to 16 bits is needed for the screen record, whose x of 65535 must give column 0, not
// 65536.
int InteriorCol(const Fenster& w) { return static_cast<std::uint16_t>(w.x + 1); }
int InteriorRow(const Fenster& w) { return static_cast<std::uint16_t>(w.y + 1); }
int InteriorWidth(const Fenster& w) { return w.width - 2; }
int InteriorHeight(const Fenster& w) { return w.height - 2; }
int CoveredWidth(const Fenster& w) { return w.width + ((w.flags & WIN_SHADOW) ? 1 : 0); }
int CoveredHeight(const Fenster& w) { return w.height + ((w.flags & WIN_SHADOW) ? 1 : 0); }
int TitlePlace(const Fenster& w) { return w.frame_byte >> 5; }
int FrameStyle(const Fenster& w) { return w.frame_byte & 0x1F; }

Fenster* WinAktiv() {
  WinState& s = Wins();
  return s.stack[static_cast<std::size_t>(s.count)];
}

}  // namespace textkit
