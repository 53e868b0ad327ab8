// The steps from which showing, raising and taking away windows are composed.
#include <algorithm>

#include "textkit/window_state.h"

namespace textkit {

namespace {

// Places 0 to 2 are left, centre and right on the top row, 3 to 5 the same on the bottom row. With
// x 10, width 20 and 6 letters the text starts at column 12, 17 or 22.
void DrawTitle(const Fenster& w) {
  const std::string& text = *w.title;
  const int length = static_cast<int>(text.size());
  const int place = TitlePlace(w);
  const int row = place < 3 ? w.y : w.y + w.height - 1;
  int col = w.x + 2;
  if (place == 2 || place == 5) col = w.x + w.width - length - 2;
  if (place == 1 || place == 4) {
    VioFillRectAttr(w.x, row, w.width, 1, static_cast<std::uint8_t>(w.title_attr));
    col = w.x + (w.width - length) / 2;
  }
  VioPutStringAttr(col, row, text, static_cast<std::uint8_t>(w.title_attr));
}

// Shadows count as covered, and rectangles that only touch do not meet: columns 0 to 9 and 10 to
// 19 stay apart.
bool CoveredRectsMeet(const Fenster& a, const Fenster& b) {
  return a.x < b.x + CoveredWidth(b) && b.x < a.x + CoveredWidth(a) && a.y < b.y + CoveredHeight(b) &&
         b.y < a.y + CoveredHeight(a);
}

// The mask after the entry at b left the stack: bits above b move down one place, the rest stay.
std::uint16_t MaskWithoutEntry(std::uint16_t mask, int b) {
  // For b = 2 the mask 1101 becomes 101: bit 0 stays, bit 2 is dropped and bit 3 moves to place 2.
  const unsigned below = (1u << b) - 1u;
  return static_cast<std::uint16_t>((mask & below) | ((mask >> 1) & ~below));
}

std::size_t CellCount(const Fenster& w) { return static_cast<std::size_t>(w.width) * w.height; }

}  // namespace

void DrawFrameAndTitle(const Fenster& w) {
  VioBox(w.x, w.y, w.width, w.height, FrameStyle(w), static_cast<std::uint8_t>(w.frame_attr));
  if (w.title != nullptr) DrawTitle(w);
}

void SetViewportTo(const Fenster& w) {
  ViewSet(InteriorCol(w), InteriorRow(w), InteriorWidth(w), InteriorHeight(w),
          static_cast<std::uint8_t>(w.interior_attr));
}

void ReapplyInteriorAttr(const Fenster& w) {
  VioFillRectAttr(InteriorCol(w), InteriorRow(w), InteriorWidth(w), InteriorHeight(w),
                  static_cast<std::uint8_t>(w.interior_attr));
}

// Catches up on changes flagged while w was not on top. It draws straight to the screen, so w must
// already lie there uncovered.
void ApplyPendingChanges(Fenster& w) {
  if (w.flags & WIN_REDRAW_FRAME) DrawFrameAndTitle(w);
  SetViewportTo(w);
  if (w.flags & WIN_REAPPLY_INTERIOR) ReapplyInteriorAttr(w);
  w.flags &= static_cast<std::uint8_t>(~(WIN_REDRAW_FRAME | WIN_REAPPLY_INTERIOR));
}

// Runs before the stack changes, since it files the cursor under the window still on top. Only the
// screen record takes over the shape; windows keep the one set by WinCursor or WinCursorForm. The
// cursor stays hidden until RestoreCursor.
void SaveActiveCursor() {
  WinState& s = Wins();
  Fenster& active = *WinAktiv();
  int col = 0, row = 0, start = 0, end = 0;
  VioGetCursor(col, row, start, end);
  active.cursor_col = static_cast<std::int16_t>(col - InteriorCol(active));
  active.cursor_row = static_cast<std::int16_t>(row - InteriorRow(active));
  if (&active == &s.screen) {
    s.screen.cursor_start = static_cast<std::uint16_t>(start);
    s.screen.cursor_end = static_cast<std::uint16_t>(end);
  }
  VioSetCursorShape(kHiddenCursorStart, 0);
}

void RestoreCursor(const Fenster& w) {
  VioSetCursor(InteriorCol(w) + w.cursor_col, InteriorRow(w) + w.cursor_row);
  if (w.flags & WIN_CURSOR_ON) VioSetCursorShape(w.cursor_start, w.cursor_end);
}

// The saved area changes its meaning here: first it holds the screen under the window, shadow
// strip included, afterwards the window's own cells without the shadow. The swap buffer carries
// those cells until the old contents are back on the screen.
void LiftWindow(Fenster& w) {
  std::vector<Cell>& swap = Wins().swap;
  VioGetRect(w.x, w.y, w.width, w.height, swap.data());
  VioPutRect(w.x, w.y, CoveredWidth(w), CoveredHeight(w), w.saved_area.data());
  std::copy_n(swap.begin(), CellCount(w), w.saved_area.begin());
}

// The window's cells must leave the saved area before the screen under it is read in, and that
// must happen before they cover it. The shadow was not stored, so it is drawn anew.
void PutBackWindow(Fenster& w) {
  std::vector<Cell>& swap = Wins().swap;
  std::copy_n(w.saved_area.begin(), CellCount(w), swap.begin());
  VioGetRect(w.x, w.y, CoveredWidth(w), CoveredHeight(w), w.saved_area.data());
  VioPutRect(w.x, w.y, w.width, w.height, swap.data());
  if (w.flags & WIN_SHADOW) VioShadow(w.x, w.y, w.width, w.height);
}

void LiftFromUnder(const std::vector<int>& chain) {
  WinState& s = Wins();
  // Each saved area was taken with the lower windows in place, so lifting goes from the top down
  // and putting back from the bottom up.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) LiftWindow(*s.stack[static_cast<std::size_t>(*it)]);
  for (std::size_t k = 1; k < chain.size(); ++k) PutBackWindow(*s.stack[static_cast<std::size_t>(chain[k])]);
}

int StackIndex(const Fenster* w) {
  const WinState& s = Wins();
  for (int i = 1; i <= s.count; ++i)
    if (s.stack[static_cast<std::size_t>(i)] == w) return i;
  return -1;
}

// Bit 0 is set for every window, as all lie over the screen. A window at index 3 that meets only
// entry 1 gets 1 | 2 = 3.
std::uint16_t OverlapMaskFor(const Fenster& w, int below) {
  const WinState& s = Wins();
  std::uint16_t mask = 1;
  for (int i = 1; i < below; ++i)
    if (CoveredRectsMeet(w, *s.stack[static_cast<std::size_t>(i)])) mask |= static_cast<std::uint16_t>(1u << i);
  return mask;
}

// One upward pass is enough, because a mask names only lower entries. If 2 overlaps 1 and 3
// overlaps only 2, starting at 1 gives 1, 2, 3.
std::vector<int> OverlapChain(int b) {
  const WinState& s = Wins();
  std::vector<int> members{b};
  unsigned member_bits = 1u << b;
  for (int j = b + 1; j <= s.count; ++j) {
    if ((s.stack[static_cast<std::size_t>(j)]->overlap_mask & member_bits) == 0) continue;
    members.push_back(j);
    member_bits |= 1u << j;
  }
  return members;
}

void RemoveFromStack(int b) {
  WinState& s = Wins();
  for (int j = b; j < s.count; ++j) {
    Fenster* moved = s.stack[static_cast<std::size_t>(j + 1)];
    moved->overlap_mask = MaskWithoutEntry(moved->overlap_mask, b);
    s.stack[static_cast<std::size_t>(j)] = moved;
  }
  s.stack[static_cast<std::size_t>(s.count)] = nullptr;
  --s.count;
}

// The caller must have made sure of a free slot. The count rises first, because the mask compares
// w with the entries below its own index.
void PushOnStack(Fenster& w) {
  WinState& s = Wins();
  ++s.count;
  s.stack[static_cast<std::size_t>(s.count)] = &w;
  w.overlap_mask = OverlapMaskFor(w, s.count);
}

}  // namespace textkit
