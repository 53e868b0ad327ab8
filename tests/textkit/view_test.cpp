/*
 * Checks that the View calls turn viewport coordinates into screen cells, cut what lies outside
 * and leave the rest of the screen alone. Tests that draw first call Open, which paints the
 * background and sets a viewport; then they write through the View functions and compare absolute
 * screen positions. A cell holds the attribute in its high byte and the character in its low byte,
 * so 0x2061 is 'a' in attribute 0x20.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/textkit/kit_fixture.h"
#include "textkit/input.h"
#include "textkit/vio.h"

namespace textkit {
namespace {

using testing::KitFixture;

// A screen of '.' in attribute 7 with a viewport set on it.
class ViewTest : public KitFixture {
 protected:
  // The '.' cells are the background on which a stray write shows. ASSERT_EQ returns only from
  // this helper, so a refused viewport marks the test as failed but its body still goes on.
  void Open(int col, int row, int w, int h) {
    VioClear('.', 7);
    ASSERT_EQ(ViewSet(col, row, w, h, 0x1F), 1);
  }
};

TEST_F(ViewTest, StartsAsTheWholeScreen) {
  const Viewport& view = ViewGet();
  EXPECT_EQ((std::array<int, 5>{view.col, view.row, view.width, view.height, view.attr}),
            (std::array<int, 5>{0, 0, 80, 25, 7}));
}

struct SetCase {
  int col, row, w, h;
  int result;
};

void PrintTo(const SetCase& c, std::ostream* os) {
  *os << c.w << "x" << c.h << " at column " << c.col << ", row " << c.row;
}

// Test names allow letters, digits and '_' only.
std::string NameOf(int value) { return value < 0 ? "Minus" + std::to_string(-value) : std::to_string(value); }

class ViewSetLimits : public ViewTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(ViewSetLimits, RefusesAViewportOffTheScreenAndKeepsTheOldOne) {
  const SetCase& c = GetParam();
  // A known viewport is set first, so that a refusal can be told from a call that reset or half
  // changed it.
  ASSERT_EQ(ViewSet(5, 6, 7, 8, 0x30), 1);
  ToolboxError = 0;
  EXPECT_EQ(ViewSet(c.col, c.row, c.w, c.h, 0x4E), c.result);
  const Viewport& view = ViewGet();
  if (c.result == 1) {
    EXPECT_EQ((std::array<int, 5>{view.col, view.row, view.width, view.height, view.attr}),
              (std::array<int, 5>{c.col, c.row, c.w, c.h, 0x4E}));
    EXPECT_EQ(ToolboxError, 0);
  } else {
    EXPECT_EQ((std::array<int, 5>{view.col, view.row, view.width, view.height, view.attr}),
              (std::array<int, 5>{5, 6, 7, 8, 0x30}));
    EXPECT_EQ(ToolboxError, 2);
  }
}

// A rectangle may touch the screen's edge but not pass it: 70 + 10 = 80 columns and 0 + 25 rows
// fit, while 70 + 11 = 81 and 20 + 6 = 26 are refused, as are a negative column and a negative
// width.
INSTANTIATE_TEST_SUITE_P(Rectangles, ViewSetLimits,
                         ::testing::Values(SetCase{70, 0, 11, 5, 0}, SetCase{70, 0, 10, 25, 1},
                                           SetCase{0, 20, 80, 6, 0}, SetCase{0, 0, 80, 25, 1},
                                           SetCase{79, 24, 1, 1, 1}, SetCase{-1, 0, 2, 2, 0},
                                           SetCase{0, 0, -1, 1, 0}),
                         [](const auto& info) {
                           // gtest needs distinct names within a suite, so all four numbers go in:
                           // SetCase{-1, 0, 2, 2, 0} becomes ColMinus1Row0Size2x2.
                           const SetCase& c = info.param;
                           return "Col" + NameOf(c.col) + "Row" + NameOf(c.row) + "Size" + NameOf(c.w) + "x" +
                                  NameOf(c.h);
                         });

TEST_F(ViewTest, CellsAreWindowRelativeAndOutsideDoesNothing) {
  Open(10, 5, 4, 3);
  ViewPutCell(0, 0, 'a', 0x20);
  // Cell (3, 2) is the last of this 4 x 3 viewport and lies at screen (13, 7). Writing only the
  // character keeps attribute 7 there, which gives 0x0762.
  ViewPutChar(3, 2, 'b');
  ViewPutAttr(1, 0, 0x40);
  EXPECT_EQ(CellAt(10, 5), 0x2061);
  EXPECT_EQ(CellAt(13, 7), 0x0762);
  EXPECT_EQ(AttrAt(11, 5), 0x40);
  EXPECT_EQ(ViewGetCell(0, 0), 0x2061);
  EXPECT_EQ(ViewGetChar(3, 2), 'b');
  EXPECT_EQ(ViewGetAttr(1, 0), 0x40);

  // These four positions are one step past the right, bottom, left and top side. Reads give 0
  // there.
  for (const auto& [x, y] : std::array<std::pair<int, int>, 4>{{{4, 0}, {0, 3}, {-1, 0}, {0, -1}}}) {
    ViewPutCell(x, y, 'X', 0x70);
    ViewPutChar(x, y, 'X');
    ViewPutAttr(x, y, 0x70);
    EXPECT_EQ(ViewGetCell(x, y), 0) << x << "," << y;
    EXPECT_EQ(ViewGetChar(x, y), 0);
    EXPECT_EQ(ViewGetAttr(x, y), 0);
  }
  for (int row = 0; row < 25; ++row) EXPECT_EQ(RowText(row).find('X'), std::string::npos) << row;
}

TEST_F(ViewTest, StringStopsWhenItComesBackToTheTopLeft) {
  Open(20, 10, 3, 2);
  // The viewport has 3 x 2 = 6 cells, so A to F fill it and the other four letters are dropped
  // instead of overwriting the start.
  ViewPutString(0, 0, "ABCDEFGHIJ");
  EXPECT_EQ(Text(19, 10, 5), ".ABC.");
  EXPECT_EQ(Text(19, 11, 5), ".DEF.");
  EXPECT_EQ(Text(19, 12, 5), ".....");
}

TEST_F(ViewTest, StringFromInsideGoesOnInTheNextRowAndEndsAtTheBottomRight) {
  Open(20, 10, 3, 2);
  // The text begins in the last cell of the top row, so only 'm' fits there; n, o and p take the
  // lower row and 'q' has no cell left.
  ViewPutStringAttr(2, 0, "mnopq", 0x5A);
  EXPECT_EQ(Text(20, 10, 4), "..m.");
  EXPECT_EQ(Text(20, 11, 4), "nop.");
  EXPECT_EQ(AttrAt(22, 10), 0x5A);
  EXPECT_EQ(AttrAt(20, 10), 7);

  // Two cells remain from column 1 of the last row: w and x are written, y and z dropped, and the
  // 'n' before them stays.
  ViewPutString(1, 1, "wxyz");
  EXPECT_EQ(Text(20, 11, 3), "nwx");
  EXPECT_EQ(Text(20, 10, 3), "..m") << "the text does not turn back to the top row";
  EXPECT_EQ(AttrAt(21, 11), 0x5A) << "ViewPutString keeps the attributes";

  // The explicit length carries the NUL and the 'l' into the call; built from the bare literal,
  // the view would already end at the NUL.
  ViewPutString(0, 0, std::string_view("k\0l", 3));
  EXPECT_EQ(Text(20, 10, 3), "k.m") << "a NUL ends the text";
  // Column 3 and row 2 lie just outside, so a text starting there is dropped whole and not moved
  // into the viewport.
  ViewPutString(3, 0, "q");
  ViewPutString(0, 2, "q");
  EXPECT_EQ(Text(20, 10, 4), "k.m.");
  EXPECT_EQ(Text(20, 12, 3), "...");
}

TEST_F(ViewTest, FillsAreCutToTheViewport) {
  Open(30, 10, 8, 8);
  // The viewport ends at column 37 and row 17. From screen (35, 15) that leaves 3 x 3 cells, the
  // nine counted below.
  ViewFillRect(5, 5, 10, 10, '#', 0x2E);
  int filled = 0;
  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 80; ++col)
      if (CharAt(col, row) == '#') {
        ++filled;
        EXPECT_TRUE(col >= 35 && col <= 37 && row >= 15 && row <= 17) << col << "," << row;
        EXPECT_EQ(AttrAt(col, row), 0x2E);
      }
  EXPECT_EQ(filled, 9);

  // The star fill keeps two cells, columns 36 and 37 of row 17. The attribute fill starts at
  // column 30 and also stops at 37.
  ViewFillRectChar(6, 7, 5, 5, '*');
  ViewFillRectAttr(0, 7, 20, 1, 0x61);
  EXPECT_EQ(Text(35, 17, 4), "#**.");
  EXPECT_EQ(AttrAt(36, 17), 0x61);
  EXPECT_EQ(AttrAt(30, 17), 0x61);
  EXPECT_EQ(AttrAt(38, 17), 7);
  ViewFillRect(8, 0, 1, 1, 'X', 7);
  EXPECT_EQ(CharAt(38, 10), '.');
}

// A rectangle cut at the viewport's edge still takes the caller's buffer row by row at its own
// row length, so the cells inside keep their places.
TEST_F(ViewTest, RectCopiesCutToTheViewportKeepTheBuffersRowLength) {
  Open(10, 5, 3, 2);
  std::array<Cell, 8> cells{};
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<Cell>(0x1700 | ('a' + i));
  ViewPutRect(1, 0, 4, 2, cells.data());  // 4 x 2 cells, only 2 x 2 fit
  EXPECT_EQ(Text(10, 5, 4), ".ab.");
  // The second row starts at cells[4], which is 'e'; stepping by the cut width of 2 would put 'c'
  // here.
  EXPECT_EQ(Text(10, 6, 4), ".ef.");
  EXPECT_EQ(AttrAt(11, 6), 0x17);

  std::array<Cell, 8> back{};
  // The filler 0x0101 shows which entries the read skips: the last two of each buffer row, whose
  // columns lie beyond the viewport.
  back.fill(0x0101);
  ViewGetRect(1, 0, 4, 2, back.data());
  EXPECT_EQ(back, (std::array<Cell, 8>{0x1761, 0x1762, 0x0101, 0x0101, 0x1765, 0x1766, 0x0101, 0x0101}));
}

TEST_F(ViewTest, AVisibleMouseCursorIsShownAgainAfterAWriteAndAHiddenOneStaysHidden) {
  Open(0, 0, 10, 10);
  MouseShow();
  ViewPutString(0, 0, "abc");
  EXPECT_TRUE(terminal.mouse_cursor_visible());
  EXPECT_EQ(MouseHide(), 0);
  // A write that showed the cursor without checking whether it had hidden it would switch it on
  // here.
  ViewFillRect(0, 0, 2, 2, 'z', 7);
  EXPECT_FALSE(terminal.mouse_cursor_visible());
  EXPECT_EQ(MouseShow(), 1) << "the kit still counts the cursor as hidden";
}

}  // namespace
}  // namespace textkit
