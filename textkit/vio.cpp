// Screen cells, the video state with its pages, the virtual screen and the scroll helpers.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "textkit/kit_state.h"
#include "textkit/vio.h"

namespace textkit {

namespace {

using platform::kScreenCells;
using platform::kScreenCols;
using platform::kScreenRows;

// Reads and writes character cells in an output area of 80 by 25, which is either the addressed
// display page or a buffer the caller lends. Cell, string and rectangle operations clip their
// coordinates, then fetch the area through VioOutput, which sets up the video state on first use.
// Page, target and buffer changes must keep the output pointer in step with the target, since the
// cell operations look at nothing else. Saving and restoring copy between page and buffer,
// whichever of them is the target.
constexpr std::uint16_t kNoVirtualScreen = 20;
constexpr std::uint16_t kVirtualScreenRefused = 21;
constexpr std::uint16_t kUnknownTarget = 22;
constexpr std::uint8_t kBlank = ' ';

VideoState& Video() { return Kit().video; }

// The output area of the cell operations (2000 cells), initialising the video state first.
Cell* VioOutput() {
  // Mode 2 both shows and addresses page 0. VioSetPage does the initialisation itself, so nothing
  // it calls may come back here while the state is still uninitialised.
  if (!Video().initialised) VioSetPage(2, 0);
  return Video().output;
}

// The part of a rectangle that lies on the screen, and how far it is from the asked corner.
struct ScreenRect {
  int col, row, w, h;
  int skip_cols, skip_rows;
};

// Cuts the rectangle to the screen; one that lies outside, or has no positive width or height,
// gives nullopt. Column -3 with width 10 becomes column 0 with width 7 and skip_cols 3, which the
// copying operations need to find their place in the caller's buffer.
std::optional<ScreenRect> ClipToScreen(int col, int row, int w, int h) {
  const long left = std::max(0L, static_cast<long>(col));
  const long top = std::max(0L, static_cast<long>(row));
  const long right = std::min(static_cast<long>(kScreenCols), static_cast<long>(col) + w);
  const long bottom = std::min(static_cast<long>(kScreenRows), static_cast<long>(row) + h);
  if (left >= right || top >= bottom) return std::nullopt;
  return ScreenRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                    static_cast<int>(bottom - top), static_cast<int>(left - col), static_cast<int>(top - row)};
}

// The cell at (col, row) of the output area, or nullptr off the screen: a stray coordinate must not
// write outside the 2000 cells.
Cell* CellAt(int col, int row) {
  // Fetched before the range check, so even an off-screen access initialises the video state.
  Cell* out = VioOutput();
  if (col < 0 || col >= kScreenCols || row < 0 || row >= kScreenRows) return nullptr;
  // Column 5 of row 2 is cell 2 * 80 + 5 = 165.
  return out + Kit().row_offset[static_cast<std::size_t>(row)] + col;
}

// Checks no range: callers pass rows and columns that ClipToScreen has already cut.
Cell* RowStart(Cell* out, int row, int col) { return out + Kit().row_offset[static_cast<std::size_t>(row)] + col; }

// Runs fn(cell) over every on-screen cell of the rectangle.
template <typename Fn>
void ForEachRectCell(int col, int row, int w, int h, Fn fn) {
  const auto rect = ClipToScreen(col, row, w, h);
  if (!rect) return;
  Cell* out = VioOutput();
  for (int r = rect->row; r < rect->row + rect->h; ++r) {
    Cell* line = RowStart(out, r, rect->col);
    std::for_each(line, line + rect->w, fn);
  }
}

// Writes the characters of text from cell number start on, row after row, up to the last cell.
template <typename Fn>
void ForEachStringCell(int col, int row, std::string_view text, Fn fn) {
  if (row < 0 || row >= kScreenRows) return;
  Cell* out = VioOutput();
  // The text runs over linear cell numbers, so from column 78 of row 0 the third character lands
  // on column 0 of row 1. A negative column counts back from the row's start; cells before number
  // 0 are skipped while their characters are still used up. Unlike the viewport's strings, the
  // text ends at the last cell and does not turn to the top.
  long index = Kit().row_offset[static_cast<std::size_t>(row)] + static_cast<long>(col);
  for (char ch : text) {
    if (ch == '\0' || index >= kScreenCells) return;
    if (index >= 0) fn(out[index], static_cast<std::uint8_t>(ch));
    ++index;
  }
}

void InitialiseVideoState() {
  VideoState& video = Video();
  video.target = VIO_SCREEN;
  video.page = 0;
  // Throws in a session without a text display; the flag is set last, so the state then still
  // counts as uninitialised.
  video.screen = KitTerminal().Page(0).data();
  video.output = video.screen;
  video.initialised = true;
}

// Both the monochrome and the colour adapter's memory are the terminal's pages here.
void AddressPage(int page) {
  VideoState& video = Video();
  video.page = page;
  video.screen = KitTerminal().Page(page).data();
  // While the virtual screen is the target, output stays on the buffer; the new page takes effect
  // when the target goes back to the screen.
  if (video.target == VIO_SCREEN) video.output = video.screen;
}

void FillLine(Cell* line, int w, std::uint8_t attr) { std::fill_n(line, w, MakeCell(kBlank, attr)); }

}  // namespace

// --- single cells -------------------------------------------------------------------------------

void VioPutAttr(int col, int row, std::uint8_t attr) {
  if (Cell* cell = CellAt(col, row)) *cell = MakeCell(CellChar(*cell), attr);
}

std::uint8_t VioGetAttr(int col, int row) { return CellAttr(VioGetCell(col, row)); }

void VioPutChar(int col, int row, std::uint8_t ch) {
  if (Cell* cell = CellAt(col, row)) *cell = MakeCell(ch, CellAttr(*cell));
}

std::uint8_t VioGetChar(int col, int row) { return CellChar(VioGetCell(col, row)); }

void VioPutCell(int col, int row, std::uint8_t ch, std::uint8_t attr) {
  if (Cell* cell = CellAt(col, row)) *cell = MakeCell(ch, attr);
}

// Off the screen the result is 0, which a real cell can also hold, so it can't serve as a range
// test. VioGetAttr and VioGetChar inherit this.
Cell VioGetCell(int col, int row) {
  const Cell* cell = CellAt(col, row);
  return cell != nullptr ? *cell : Cell{0};
}

void VioPutString(int col, int row, std::string_view text) {
  ForEachStringCell(col, row, text, [](Cell& cell, std::uint8_t ch) { cell = MakeCell(ch, CellAttr(cell)); });
}

void VioPutStringAttr(int col, int row, std::string_view text, std::uint8_t attr) {
  ForEachStringCell(col, row, text, [attr](Cell& cell, std::uint8_t ch) { cell = MakeCell(ch, attr); });
}

// --- whole screen -------------------------------------------------------------------------------

void VioFillAttr(std::uint8_t attr) {
  Cell* out = VioOutput();
  std::for_each(out, out + kScreenCells, [attr](Cell& cell) { cell = MakeCell(CellChar(cell), attr); });
}

void VioFillChar(std::uint8_t ch) {
  Cell* out = VioOutput();
  std::for_each(out, out + kScreenCells, [ch](Cell& cell) { cell = MakeCell(ch, CellAttr(cell)); });
}

void VioClear(std::uint8_t ch, std::uint8_t attr) { std::fill_n(VioOutput(), kScreenCells, MakeCell(ch, attr)); }

// --- rectangles ---------------------------------------------------------------------------------

void VioFillRectAttr(int col, int row, int w, int h, std::uint8_t attr) {
  ForEachRectCell(col, row, w, h, [attr](Cell& cell) { cell = MakeCell(CellChar(cell), attr); });
}

void VioFillRectChar(int col, int row, int w, int h, std::uint8_t ch) {
  ForEachRectCell(col, row, w, h, [ch](Cell& cell) { cell = MakeCell(ch, CellAttr(cell)); });
}

void VioFillRect(int col, int row, int w, int h, std::uint8_t ch, std::uint8_t attr) {
  const auto rect = ClipToScreen(col, row, w, h);
  if (!rect) return;
  Cell* out = VioOutput();
  for (int r = rect->row; r < rect->row + rect->h; ++r) std::fill_n(RowStart(out, r, rect->col), rect->w, MakeCell(ch, attr));
}

void VioPutRect(int col, int row, int w, int h, const Cell* cells) {
  const auto rect = ClipToScreen(col, row, w, h);
  if (!rect) return;
  Cell* out = VioOutput();
  for (int r = 0; r < rect->h; ++r) {
    // The caller's rows keep the full width w even when clipped. For a 10-wide rectangle at column
    // -3, row -1, the first cell copied is 1 * 10 + 3 = number 13.
    const Cell* source = cells + static_cast<long>(r + rect->skip_rows) * w + rect->skip_cols;
    std::copy_n(source, rect->w, RowStart(out, rect->row + r, rect->col));
  }
}

// Buffer cells whose place is off the screen are left as they were, so the caller must fill them
// beforehand if it reads them.
void VioGetRect(int col, int row, int w, int h, Cell* cells) {
  const auto rect = ClipToScreen(col, row, w, h);
  if (!rect) return;
  const Cell* out = VioOutput();
  for (int r = 0; r < rect->h; ++r) {
    Cell* dest = cells + static_cast<long>(r + rect->skip_rows) * w + rect->skip_cols;
    std::copy_n(out + Kit().row_offset[static_cast<std::size_t>(rect->row + r)] + rect->col, rect->w, dest);
  }
}

// --- scrolling ----------------------------------------------------------------------------------

void VioScrollUp(int col, int row, int w, int h, std::uint8_t attr) {
  const auto rect = ClipToScreen(col, row, w, h);
  if (!rect) return;
  Cell* out = VioOutput();
  const int bottom = rect->row + rect->h - 1;
  // Goes from the top down so that each row is read before it is overwritten. For rows 5 to 8,
  // rows 6 to 8 move to 5 to 7 and row 8 is blanked; a single row is just blanked.
  for (int r = rect->row; r < bottom; ++r)
    std::copy_n(RowStart(out, r + 1, rect->col), rect->w, RowStart(out, r, rect->col));
  FillLine(RowStart(out, bottom, rect->col), rect->w, attr);
}

void VioScrollDown(int col, int row, int w, int h, std::uint8_t attr) {
  const auto rect = ClipToScreen(col, row, w, h);
  if (!rect) return;
  Cell* out = VioOutput();
  // Goes from the bottom up, for the same reason in the other direction.
  for (int r = rect->row + rect->h - 1; r > rect->row; --r)
    std::copy_n(RowStart(out, r - 1, rect->col), rect->w, RowStart(out, r, rect->col));
  FillLine(RowStart(out, rect->row, rect->col), rect->w, attr);
}

// --- video mode, page, cursor, palette ---------------------------------------------------------

void VioSetMode(int mode) {
  KitTerminal().SetVideoMode(mode);
  // The next cell operation sets the state up again: page 0, with the screen as target even if the
  // virtual screen was chosen. The registered buffer stays registered.
  Video().initialised = false;
}

int VioGetMode() { return KitTerminal().VideoMode(); }

// With how 0 the page is shown, with 1 it is addressed for cell operations, with 2 both.
// Addressing one page while another shows lets a picture be built unseen and then shown with 0.
int VioSetPage(int how, int page) {
  // A refused call changes nothing, not even the initialisation; a page beyond the adapter's
  // memory is refused rather than addressed.
  if (how < 0 || how > 2 || page < 0 || page >= platform::kPageCount) return 0;
  // Must come before AddressPage, because the initialisation sets the page to 0.
  if (!Video().initialised) InitialiseVideoState();
  if (how != 1) KitTerminal().ShowPage(page);
  if (how != 0) AddressPage(page);
  return 1;
}

void VioSetCursorShape(int start, int end) { KitTerminal().SetCursorShape(start, end); }

// Acts on the addressed page, which need not be the one shown.
void VioSetCursor(int col, int row) { KitTerminal().SetCursorPosition(Video().page, col, row); }

void VioGetCursor(int& col, int& row, int& start, int& end) {
  const platform::CursorState cursor = KitTerminal().Cursor(Video().page);
  col = cursor.col;
  row = cursor.row;
  start = cursor.start;
  end = cursor.end;
}

void VioSetPaletteRegister(int reg, int value) { KitTerminal().SetPaletteRegister(reg, value); }

// --- virtual screen -----------------------------------------------------------------------------

int VioSetVirtualScreen(Cell* buffer) {
  // Initialises first, so that video.screen is there to fall back on and a pending set-up can't
  // reset the target afterwards.
  VioOutput();
  // A buffer that is not aligned for cells can't be written cell by cell.
  if (buffer != nullptr && reinterpret_cast<std::uintptr_t>(buffer) % alignof(Cell) != 0) {
    ToolboxError = kVirtualScreenRefused;
    return 0;
  }
  VideoState& video = Video();
  video.virtual_screen = buffer;
  // A buffer in use is swapped at once, and nullptr sends the output back to the screen, so no
  // cell operation goes on using the old buffer. The caller must keep a registered buffer alive
  // until it is replaced or withdrawn this way.
  if (video.target == VIO_VIRTUAL) {
    if (buffer == nullptr) video.target = VIO_SCREEN;
    video.output = buffer != nullptr ? buffer : video.screen;
  }
  return 1;
}

int VioSelectTarget(std::uint16_t target) {
  // Without this, the first cell operation would initialise later and undo the choice made here.
  VioOutput();
  VideoState& video = Video();
  if (target == video.target) return 1;
  if (target == VIO_VIRTUAL) {
    if (video.virtual_screen == nullptr) {
      // A refusal leaves target and output alone. Success does not clear ToolboxError, so the code
      // means something just after a return of 0.
      ToolboxError = kNoVirtualScreen;
      return 0;
    }
    video.target = target;
    video.output = video.virtual_screen;
    return 1;
  }
  if (target != VIO_SCREEN) {
    ToolboxError = kUnknownTarget;
    return 0;
  }
  video.target = target;
  video.output = video.screen;
  return 1;
}

int VioSaveScreen() {
  VioOutput();
  VideoState& video = Video();
  if (video.virtual_screen == nullptr) {
    ToolboxError = kNoVirtualScreen;
    return 0;
  }
  // Copies the addressed page, not the current output, and overwrites anything drawn in the
  // buffer.
  std::copy_n(video.screen, kScreenCells, video.virtual_screen);
  return 1;
}

int VioRestoreScreen() {
  VioOutput();
  VideoState& video = Video();
  if (video.virtual_screen == nullptr) {
    ToolboxError = kNoVirtualScreen;
    return 0;
  }
  // Goes to the page addressed now, which may differ from the one that was saved.
  std::copy_n(video.virtual_screen, kScreenCells, video.screen);
  return 1;
}

}  // namespace textkit
