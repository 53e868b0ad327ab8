// Output into the active window: clearing, the text cursor, formatted text and scrolling.
#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "textkit/input.h"
#include "textkit/window_state.h"

namespace textkit {

namespace {

constexpr int kMaxCursorLine = 14;
constexpr int kPrintfBufferSize = 512;
// A tab writes this many blanks wherever it starts; there are no fixed tab stops.
constexpr int kTabWidth = 4;

bool IsCursorLine(int line) { return line >= 0 && line <= kMaxCursorLine; }

bool InInterior(const Fenster& w, int col, int row) {
  return col >= 0 && row >= 0 && col < InteriorWidth(w) && row < InteriorHeight(w);
}

// Writes text from a position in the active window's interior, moving on as a terminal would.
class InteriorWriter {
 public:
  // The window must be the active one and the start inside its interior, because the characters go
  // through the viewport and the scrolling acts on the active window.
  InteriorWriter(const Fenster& w, int col, int row)
      : width_(InteriorWidth(w)), height_(InteriorHeight(w)), col_(col), row_(row) {}

  void Write(char c) {
    switch (static_cast<unsigned char>(c)) {
      case 7: Beep(); break;
      // Backspace only moves left, erasing nothing, and stops at column 0 instead of going back a
      // line.
      case 8: col_ = std::max(col_ - 1, 0); break;
      case 9:
        for (int i = 0; i < kTabWidth; ++i) Put(' ');
        break;
      // A line feed also returns to column 0, so no carriage return is needed before it.
      case 10:
        col_ = 0;
        NextLine();
        break;
      case 13: col_ = 0; break;
      case 11:
      case 12: break;
      default: Put(static_cast<std::uint8_t>(c));
    }
  }
  int col() const { return col_; }
  int row() const { return row_; }

 private:
  // Wraps as soon as the last column is filled, so the position stays inside the interior and the
  // next WinPrintf can start there. Filling the last cell of the bottom row therefore scrolls at
  // once.
  void Put(std::uint8_t ch) {
    ViewPutChar(col_, row_, ch);
    if (++col_ < width_) return;
    col_ = 0;
    NextLine();
  }
  void NextLine() {
    if (row_ + 1 < height_)
      ++row_;
    else
      WinRollenAuf(1);
  }

  int width_, height_, col_, row_;
};

enum class ScrollDirection { kUp, kDown };

// Moves the interior one line at a time and leaves the cursor where it is. The freed lines take
// the viewport's attribute. A count of 0 or less changes nothing and still succeeds.
int Scroll(int n, ScrollDirection direction) {
  if (n <= 0) return 1;
  const Fenster& w = *WinAktiv();
  const int col = InteriorCol(w), row = InteriorRow(w), width = InteriorWidth(w), height = InteriorHeight(w);
  const std::uint8_t attr = ViewGet().attr;
  MousePointerHidden pointer_hidden;
  // With n at least the height no old line would remain, for example 5 lines in an interior of 5,
  // so the interior is simply blanked.
  if (height < 2 || n >= height) {
    VioFillRect(col, row, width, height, ' ', attr);
    return 1;
  }
  for (int i = 0; i < n; ++i) {
    if (direction == ScrollDirection::kUp)
      VioScrollUp(col, row, width, height, attr);
    else
      VioScrollDown(col, row, width, height, attr);
  }
  return 1;
}

}  // namespace

// Acts on the active window, which is why a window shown for the first time is pushed on the stack
// before this is called.
int WinLoeschen() {
  const Fenster& w = *WinAktiv();
  MousePointerHidden pointer_hidden;
  VioFillRect(InteriorCol(w), InteriorRow(w), InteriorWidth(w), InteriorHeight(w), ' ',
              static_cast<std::uint8_t>(w.interior_attr));
  VioSetCursor(InteriorCol(w), InteriorRow(w));
  return 1;
}

int WinCursor(int on) {
  if (on != 0 && on != 1) return WinRefuse(WIN_ERR_ARGUMENT);
  Fenster& w = *WinAktiv();
  if (on == 1) {
    w.flags |= WIN_CURSOR_ON;
    VioSetCursorShape(w.cursor_start, w.cursor_end);
    return 1;
  }
  int col = 0, row = 0, start = 0, end = 0;
  VioGetCursor(col, row, start, end);
  // A hidden cursor has no shape worth keeping: keep the one the window had.
  if ((start & kHiddenCursorStart) == 0) {
    w.cursor_start = static_cast<std::uint16_t>(start);
    w.cursor_end = static_cast<std::uint16_t>(end);
  }
  w.flags &= static_cast<std::uint8_t>(~WIN_CURSOR_ON);
  VioSetCursorShape(kHiddenCursorStart, 0);
  return 1;
}

// While the cursor is off the shape is only stored; WinCursor(1) or RestoreCursor brings it to the
// screen later.
int WinCursorForm(int start, int end) {
  if (!IsCursorLine(start) || !IsCursorLine(end)) return WinRefuse(WIN_ERR_ARGUMENT);
  Fenster& w = *WinAktiv();
  w.cursor_start = static_cast<std::uint16_t>(start);
  w.cursor_end = static_cast<std::uint16_t>(end);
  if (w.flags & WIN_CURSOR_ON) VioSetCursorShape(start, end);
  return 1;
}

int WinCursorPos(int col, int row) {
  const Fenster& w = *WinAktiv();
  if (!InInterior(w, col, row)) return WinRefuse(WIN_ERR_DOES_NOT_FIT);
  VioSetCursor(InteriorCol(w) + col, InteriorRow(w) + row);
  return 1;
}

// Gives the number of characters processed, control characters included and at most 511, or -1
// when the cursor lies outside the active interior or formatting fails. The position comes from
// the real cursor, because the record's own cursor fields are brought up to date only by
// SaveActiveCursor.
int WinPrintf(const char* format, ...) {
  const Fenster& w = *WinAktiv();
  int col = 0, row = 0, start = 0, end = 0;
  VioGetCursor(col, row, start, end);
  col -= InteriorCol(w);
  row -= InteriorRow(w);
  if (!InInterior(w, col, row)) return -1;

  char text[kPrintfBufferSize];
  va_list args;
  va_start(args, format);
  const int formatted = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (formatted < 0) return -1;
  // A longer text is cut at the buffer's end rather than written past it.
  const int length = std::min(formatted, kPrintfBufferSize - 1);

  InteriorWriter writer(w, col, row);
  for (int i = 0; i < length; ++i) writer.Write(text[i]);
  VioSetCursor(InteriorCol(w) + writer.col(), InteriorRow(w) + writer.row());
  return length;
}

int WinRollenAuf(int n) { return Scroll(n, ScrollDirection::kUp); }
int WinRollenAb(int n) { return Scroll(n, ScrollDirection::kDown); }

}  // namespace textkit
