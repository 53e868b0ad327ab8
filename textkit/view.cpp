// The viewport: window-relative cell operations, clipped to the current window.
#include <cstdint>

#include "textkit/kit_state.h"
#include "textkit/vio.h"

namespace textkit {

namespace {

constexpr std::uint16_t kViewportOffScreen = 2;

const Viewport& View() { return Kit().viewport; }

// Positions compare unsigned, so a negative one lies far outside. An empty viewport holds nothing.
bool InsideView(int x, int y) {
  return static_cast<unsigned>(x) < View().width && static_cast<unsigned>(y) < View().height;
}

// Sizes are 16-bit unsigned; the part beyond the viewport's right or bottom edge is cut off.
int CutToView(int start, int size, unsigned limit) {
  const unsigned length = static_cast<std::uint16_t>(size);
  return static_cast<int>(static_cast<unsigned>(start) + length > limit ? limit - static_cast<unsigned>(start) : length);
}

template <typename Op>
void AtView(int x, int y, Op op) {
  if (!InsideView(x, y)) return;
  MousePointerHidden pointer_hidden;
  op(View().col + x, View().row + y);
}

template <typename Result, typename Op>
Result ReadAtView(int x, int y, Op op) {
  if (!InsideView(x, y)) return Result{0};
  MousePointerHidden pointer_hidden;
  return op(View().col + x, View().row + y);
}

template <typename Op>
void RectAtView(int x, int y, int w, int h, Op op) {
  if (!InsideView(x, y)) return;
  const int cut_w = CutToView(x, w, View().width);
  const int cut_h = CutToView(y, h, View().height);
  MousePointerHidden pointer_hidden;
  op(View().col + x, View().row + y, cut_w, cut_h);
}

// Writes text from (x, y) to the right, row by row, turning from the last row back to the first; it
// stops at the end of the text or when it comes back to the top-left cell.
template <typename Put>
void StringAtView(int x, int y, std::string_view text, Put put) {
  if (!InsideView(x, y)) return;
  const Viewport& view = View();
  MousePointerHidden pointer_hidden;
  unsigned cx = static_cast<unsigned>(x);
  unsigned cy = static_cast<unsigned>(y);
  for (char ch : text) {
    if (ch == '\0') return;
    put(view.col + static_cast<int>(cx), view.row + static_cast<int>(cy), static_cast<std::uint8_t>(ch));
    if (++cx == view.width) {
      cx = 0;
      if (++cy == view.height) cy = 0;
    }
    if (cx == 0 && cy == 0) return;
  }
}

}  // namespace

int ViewSet(int col, int row, int w, int h, std::uint8_t attr) {
  const auto u16 = [](int v) { return static_cast<unsigned>(static_cast<std::uint16_t>(v)); };
  if (u16(col) + u16(w) > platform::kScreenCols || u16(row) + u16(h) > platform::kScreenRows) {
    ToolboxError = kViewportOffScreen;
    return 0;
  }
  Kit().viewport = Viewport{static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row),
                            static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), attr};
  return 1;
}

const Viewport& ViewGet() { return View(); }

void ViewPutAttr(int x, int y, std::uint8_t attr) {
  AtView(x, y, [attr](int col, int row) { VioPutAttr(col, row, attr); });
}

void ViewPutChar(int x, int y, std::uint8_t ch) {
  AtView(x, y, [ch](int col, int row) { VioPutChar(col, row, ch); });
}

void ViewPutCell(int x, int y, std::uint8_t ch, std::uint8_t attr) {
  AtView(x, y, [ch, attr](int col, int row) { VioPutCell(col, row, ch, attr); });
}

std::uint8_t ViewGetAttr(int x, int y) { return ReadAtView<std::uint8_t>(x, y, VioGetAttr); }
std::uint8_t ViewGetChar(int x, int y) { return ReadAtView<std::uint8_t>(x, y, VioGetChar); }
Cell ViewGetCell(int x, int y) { return ReadAtView<Cell>(x, y, VioGetCell); }

void ViewPutString(int x, int y, std::string_view text) { StringAtView(x, y, text, VioPutChar); }

void ViewPutStringAttr(int x, int y, std::string_view text, std::uint8_t attr) {
  StringAtView(x, y, text, [attr](int col, int row, std::uint8_t ch) { VioPutCell(col, row, ch, attr); });
}

void ViewFillRectAttr(int x, int y, int w, int h, std::uint8_t attr) {
  RectAtView(x, y, w, h, [attr](int col, int row, int cw, int ch) { VioFillRectAttr(col, row, cw, ch, attr); });
}

void ViewFillRectChar(int x, int y, int w, int h, std::uint8_t ch) {
  RectAtView(x, y, w, h, [ch](int col, int row, int cw, int chh) { VioFillRectChar(col, row, cw, chh, ch); });
}

void ViewFillRect(int x, int y, int w, int h, std::uint8_t ch, std::uint8_t attr) {
  RectAtView(x, y, w, h,
             [ch, attr](int col, int row, int cw, int chh) { VioFillRect(col, row, cw, chh, ch, attr); });
}

// The caller's buffer keeps its own row length w; only the part inside the viewport is copied.
void ViewPutRect(int x, int y, int w, int h, const Cell* cells) {
  RectAtView(x, y, w, h, [w, cells](int col, int row, int cw, int chh) {
    for (int r = 0; r < chh; ++r) VioPutRect(col, row + r, cw, 1, cells + static_cast<long>(r) * w);
  });
}

void ViewGetRect(int x, int y, int w, int h, Cell* cells) {
  RectAtView(x, y, w, h, [w, cells](int col, int row, int cw, int chh) {
    for (int r = 0; r < chh; ++r) VioGetRect(col, row + r, cw, 1, cells + static_cast<long>(r) * w);
  });
}

}  // namespace textkit
