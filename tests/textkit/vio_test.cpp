/*
 * Checks the calls that draw on the whole 80 x 25 text screen: cells, strings, rectangles,
 * scrolling, pages, cursor, frames and shadows. They share a state that decides where a cell goes,
 * namely the addressed page and the target, which is either the screen or a buffer the caller
 * supplies. VioSetVirtualScreen must have accepted a buffer before VioSelectTarget can switch to
 * it. The tests set up that state, draw, and compare single cells, so that both the change and its
 * limits are seen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "tests/textkit/kit_fixture.h"
#include "textkit/vio.h"

namespace textkit {
namespace {

using testing::KitFixture;

class VioTest : public KitFixture {};

TEST_F(VioTest, StringGoesOnInTheNextRowAndKeepsAttributes) {
  VioClear(' ', 0x1E);
  // Columns 75 to 79 take five letters, so 'F' begins at column 0 of row 4.
  VioPutString(75, 3, "ABCDEFGHIJ");
  EXPECT_EQ(Text(75, 3, 5), "ABCDE");
  EXPECT_EQ(Text(0, 4, 6), "FGHIJ ");
  EXPECT_EQ(AttrAt(77, 3), 0x1E);

  // The length 4 is given so that the NUL and the 'z' behind it reach the call.
  VioPutStringAttr(0, 0, std::string_view("xy\0z", 4), 0x4F);
  EXPECT_EQ(Text(0, 0, 3), "xy ");  // a NUL ends the text
  EXPECT_EQ(AttrAt(1, 0), 0x4F);
  EXPECT_EQ(AttrAt(2, 0), 0x1E);
}

TEST_F(VioTest, StringStopsAtTheLastCellOfTheScreen) {
  VioClear('.', 7);
  // Two cells are left in the last row. The 'c' must neither wrap to the top-left corner nor run
  // past the end of the screen.
  VioPutString(78, 24, "abcdef");
  EXPECT_EQ(Text(78, 24, 2), "ab");
  EXPECT_EQ(Text(0, 0, 4), "....");
}

TEST_F(VioTest, CellOperationsReadBackWhatTheyWrote) {
  VioPutCell(3, 2, 'Q', 0x70);
  // Each call replaces one half of the cell: it goes from 0x7051 to 0x7052 with the 'R', and then
  // to 0x1F52 with the new attribute.
  VioPutChar(3, 2, 'R');
  EXPECT_EQ(VioGetCell(3, 2), 0x7052);
  VioPutAttr(3, 2, 0x1F);
  EXPECT_EQ(VioGetChar(3, 2), 'R');
  EXPECT_EQ(VioGetAttr(3, 2), 0x1F);
  EXPECT_EQ(CellAt(3, 2), 0x1F52);
}

TEST_F(VioTest, WholeScreenFillsTouchEveryCell) {
  VioClear('x', 0x12);
  VioFillAttr(0x34);
  VioFillChar('y');
  // Nine cells at the corners, the middles of the edges and the centre stand for the whole screen.
  // 'y' is 0x79, so each must read 0x3479.
  for (int row : {0, 12, 24})
    for (int col : {0, 40, 79}) EXPECT_EQ(CellAt(col, row), 0x3479) << col << "," << row;
}

TEST_F(VioTest, RectanglesChangeOnlyTheirCells) {
  VioClear(' ', 7);
  // The fills overlap: '#' covers columns 2 to 4 of rows 1 and 2, the attribute fill columns 3 to
  // 5 of row 1, and the star the cell (4, 2). A later fill must keep the half of the cell it does
  // not set, so the star still has attribute 0x20.
  VioFillRect(2, 1, 3, 2, '#', 0x20);
  VioFillRectAttr(3, 1, 3, 1, 0x40);
  VioFillRectChar(4, 2, 1, 1, '*');
  EXPECT_EQ(Text(1, 1, 6), " ###  ");
  EXPECT_EQ(Text(1, 2, 6), " ##*  ");
  EXPECT_EQ(Text(1, 3, 6), "      ");
  EXPECT_EQ(AttrAt(2, 1), 0x20);
  EXPECT_EQ(AttrAt(4, 1), 0x40);
  EXPECT_EQ(AttrAt(5, 1), 0x40);  // attribute only: the blank stays
  EXPECT_EQ(CharAt(5, 1), ' ');
  EXPECT_EQ(AttrAt(4, 2), 0x20);
}

TEST_F(VioTest, GetRectAndPutRectRoundTripRowByRow) {
  VioClear(' ', 7);
  VioPutStringAttr(10, 5, "abc", 0x11);
  VioPutStringAttr(10, 6, "def", 0x22);
  std::array<Cell, 6> saved{};
  VioGetRect(10, 5, 3, 2, saved.data());
  EXPECT_EQ(saved[0], 0x1161);
  // The copy is packed without gaps between rows, so index 3 is the first cell of the second row,
  // 'd' in attribute 0x22.
  EXPECT_EQ(saved[3], 0x2264);
  VioPutRect(40, 20, 3, 2, saved.data());
  EXPECT_EQ(Text(40, 20, 3), "abc");
  EXPECT_EQ(Text(40, 21, 3), "def");
  EXPECT_EQ(AttrAt(42, 21), 0x22);
}

TEST_F(VioTest, ScrollMovesTheRectangleOneLineAndBlanksTheFreedLine) {
  VioClear('.', 7);
  // Rows 10 to 12 become aaa, bbb and ccc. The dots around them show any cell moved outside the
  // rectangle.
  for (int r = 0; r < 3; ++r) VioPutString(5, 10 + r, std::string(3, static_cast<char>('a' + r)));
  VioScrollUp(5, 10, 3, 3, 0x30);
  EXPECT_EQ(Text(4, 10, 5), ".bbb.");
  EXPECT_EQ(Text(4, 11, 5), ".ccc.");
  EXPECT_EQ(Text(4, 12, 5), ".   .");
  EXPECT_EQ(AttrAt(6, 12), 0x30);
  EXPECT_EQ(Text(5, 9, 3), "...");

  // The rectangle now holds bbb, ccc and the blank line. Scrolling down pushes that blank line out
  // at the bottom and frees the top line, which takes the new attribute 0x40.
  VioScrollDown(5, 10, 3, 3, 0x40);
  EXPECT_EQ(Text(4, 10, 5), ".   .");
  EXPECT_EQ(AttrAt(5, 10), 0x40);
  EXPECT_EQ(Text(4, 11, 5), ".bbb.");
  EXPECT_EQ(Text(4, 12, 5), ".ccc.");
  EXPECT_EQ(Text(5, 13, 3), "...");
}

// A how of 0 changes the shown page, 1 the addressed page and 2 both; 3 is refused and leaves both
// at page 0.
struct PageCase {
  int how;
  int result;
  int shown;      // page shown afterwards
  int addressed;  // page the cell operations write to
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << "how " << c.how; }

class VioPageTest : public KitFixture, public ::testing::WithParamInterface<PageCase> {};

TEST_P(VioPageTest, HowSelectsShownAndAddressedPage) {
  const PageCase c = GetParam();
  EXPECT_EQ(VioSetPage(c.how, 3), c.result);
  // Written after the page call, the cell lands on whichever page is addressed, so finding 0x0750
  // there identifies that page.
  VioPutCell(0, 0, 'P', 7);
  EXPECT_EQ(terminal.shown_page(), c.shown);
  EXPECT_EQ(terminal.Page(c.addressed)[0], 0x0750);
}

INSTANTIATE_TEST_SUITE_P(All, VioPageTest,
                         ::testing::Values(PageCase{0, 1, 3, 0}, PageCase{1, 1, 0, 3}, PageCase{2, 1, 3, 3},
                                           PageCase{3, 0, 0, 0}),
                         [](const auto& info) { return "how" + std::to_string(info.param.how); });

// Only the adapter's pages can be addressed; a page beyond them is refused and changes nothing.
TEST_F(VioTest, APageBeyondTheAdaptersMemoryIsRefused) {
  // Starting from page 1 tells a refusal from a fall back to page 0. Pages count from 0, so
  // kPageCount is the first number too high.
  ASSERT_EQ(VioSetPage(2, 1), 1);
  EXPECT_EQ(VioSetPage(2, platform::kPageCount), 0);
  EXPECT_EQ(VioSetPage(0, -1), 0);
  VioPutCell(0, 0, 'p', 7);
  EXPECT_EQ(terminal.shown_page(), 1);
  EXPECT_EQ(terminal.Page(1)[0], 0x0770);
}

TEST_F(VioTest, SetModeReturnsToPageZeroAndTheScreenTarget) {
  std::vector<Cell> buffer(platform::kScreenCells, 0);
  // Page 2 and the buffer are both in use before the mode call, and both must be given up for the
  // 'M' to reach page 0.
  VioSetPage(2, 2);
  ASSERT_EQ(VioSetVirtualScreen(buffer.data()), 1);
  ASSERT_EQ(VioSelectTarget(VIO_VIRTUAL), 1);
  VioSetMode(platform::kColourTextMode);
  VioPutCell(1, 0, 'M', 7);
  EXPECT_EQ(terminal.Page(0)[1], 0x074D);
  EXPECT_EQ(terminal.shown_page(), 0);
  EXPECT_EQ(buffer[1], 0);
  EXPECT_EQ(VioGetMode(), platform::kColourTextMode);
}

TEST_F(VioTest, CursorIsPlacedAndReadOnTheAddressedPage) {
  // This addresses page 2 while page 0 stays shown. Each page has its own cursor, so page 0's must
  // not move with the other.
  VioSetPage(1, 2);
  VioSetCursor(12, 7);
  VioSetCursorShape(32, 0);
  int col = 0, row = 0, start = 0, end = 0;
  VioGetCursor(col, row, start, end);
  EXPECT_EQ((std::array{col, row, start, end}), (std::array{12, 7, 32, 0}));
  EXPECT_EQ(terminal.Cursor(2).col, 12);
  EXPECT_EQ(terminal.Cursor(0).col, 0);
}

TEST_F(VioTest, VirtualScreenFaultsSetTheirErrorAndChangeNothing) {
  VioClear('s', 7);
  ToolboxError = 0;
  EXPECT_EQ(VioSelectTarget(VIO_VIRTUAL), 0);
  EXPECT_EQ(ToolboxError, 20);
  EXPECT_EQ(VioSelectTarget(12), 0);
  EXPECT_EQ(ToolboxError, 22);
  // Selecting, restoring and saving without a buffer all give 20, so the code is set back to 0
  // here and before saving; otherwise a 20 left by an earlier call could pass for a new one.
  ToolboxError = 0;
  EXPECT_EQ(VioRestoreScreen(), 0);
  EXPECT_EQ(ToolboxError, 20);
  ToolboxError = 0;
  EXPECT_EQ(VioSaveScreen(), 0);
  EXPECT_EQ(ToolboxError, 20);
  // alignas(Cell) puts the start at an even address, so one byte further is surely odd, which is
  // refused with 21. The two spare bytes leave room for a whole screen even from there.
  alignas(Cell) std::array<unsigned char, 2 * platform::kScreenCells + 2> raw{};
  EXPECT_EQ(VioSetVirtualScreen(reinterpret_cast<Cell*>(raw.data() + 1)), 0);
  EXPECT_EQ(ToolboxError, 21);
  EXPECT_EQ(VioSelectTarget(VIO_VIRTUAL), 0);  // the refused buffer was not kept
  EXPECT_EQ(VioSelectTarget(VIO_SCREEN), 1);
  VioPutChar(0, 0, 'k');
  EXPECT_EQ(CharAt(0, 0), 'k');
}

TEST_F(VioTest, VirtualTargetTakesTheCellsUntilDropped) {
  VioClear('s', 7);
  // The kit writes into the caller's memory, so a buffer must stay alive until it is replaced or
  // dropped with nullptr.
  std::vector<Cell> first(platform::kScreenCells, 0), second(platform::kScreenCells, 0);
  ASSERT_EQ(VioSetVirtualScreen(first.data()), 1);
  ASSERT_EQ(VioSelectTarget(VIO_VIRTUAL), 1);
  VioPutCell(0, 0, 'v', 7);
  EXPECT_EQ(first[0], 0x0776);
  // The cell went to the buffer alone; the screen still has its 's' at the same place.
  EXPECT_EQ(CharAt(0, 0), 's');

  ASSERT_EQ(VioSetVirtualScreen(second.data()), 1);  // the target follows the new buffer
  VioPutCell(1, 0, 'w', 7);
  EXPECT_EQ(second[1], 0x0777);

  ASSERT_EQ(VioSetVirtualScreen(nullptr), 1);  // dropping it falls back to the screen
  VioPutCell(2, 0, 'x', 7);
  EXPECT_EQ(CharAt(2, 0), 'x');
  EXPECT_EQ(second[2], 0);
}

TEST_F(VioTest, SaveAndRestoreCopyTheVisibleScreenWhateverTheTarget) {
  VioClear('a', 7);
  std::vector<Cell> buffer(platform::kScreenCells, 0);
  ASSERT_EQ(VioSetVirtualScreen(buffer.data()), 1);
  ASSERT_EQ(VioSaveScreen(), 1);
  // The screen has 80 x 25 = 2000 cells, so index 1999 is the bottom-right one.
  EXPECT_EQ(buffer[1999], 0x0761);
  // The screen is overwritten while it is still the target, so the saved copy keeps its 'a' cells.
  // Restoring must then reach the screen although the buffer is selected.
  VioClear('b', 7);
  ASSERT_EQ(VioSelectTarget(VIO_VIRTUAL), 1);
  ASSERT_EQ(VioRestoreScreen(), 1);
  EXPECT_EQ(RowText(24), std::string(80, 'a'));
}

// --- frames and shadows -------------------------------------------------------------------------

struct BoxCase {
  int style;
  // A space here is a part drawn as a blank, not one left out: style 17 has blanks for the top
  // line and its two corners, style 19 for both sides, and they replace the '.' of the background.
  const char* corners_and_lines;  // top-left, top-right, bottom-left, bottom-right, top, bottom, left, right
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << "style " << c.style; }

class VioBoxTest : public KitFixture, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(VioBoxTest, DrawsTheStyleOnTheBorderOnly) {
  const BoxCase c = GetParam();
  const std::string_view expected = c.corners_and_lines;
  VioClear('.', 7);
  // The box covers columns 10 to 14 and rows 4 to 7. The cells sampled below follow the order of
  // the expected string.
  VioBox(10, 4, 5, 4, c.style, 0x1F);
  const std::array<std::uint8_t, 8> got = {CharAt(10, 4), CharAt(14, 4), CharAt(10, 7), CharAt(14, 7),
                                           CharAt(12, 4), CharAt(12, 7), CharAt(10, 5), CharAt(14, 6)};
  // Plain char may be signed, and a byte such as 0xDA would then be negative and never equal the
  // unsigned cell value; hence the cast.
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_EQ(got[i], static_cast<std::uint8_t>(expected[i])) << "style " << c.style << " part " << i;
  EXPECT_EQ(Text(11, 5, 3), "...");
  EXPECT_EQ(Text(11, 6, 3), "...");
  EXPECT_EQ(AttrAt(13, 7), 0x1F);
  EXPECT_EQ(AttrAt(12, 5), 7);
  EXPECT_EQ(CharAt(15, 4), '.');
}

INSTANTIATE_TEST_SUITE_P(
    Styles, VioBoxTest,
    ::testing::Values(BoxCase{0, "\xDA\xBF\xC0\xD9\xC4\xC4\xB3\xB3"}, BoxCase{5, "\xD6\xB7\xD3\xBD\xC4\xC4\xBA\xBA"},
                      BoxCase{10, "\xD5\xB8\xD4\xBE\xCD\xCD\xB3\xB3"}, BoxCase{15, "\xC9\xBB\xC8\xBC\xCD\xCD\xBA\xBA"},
                      BoxCase{17, "  \xC0\xD9 \xC4\xB3\xB3"}, BoxCase{19, "\xC4\xC4\xC4\xC4\xC4\xC4  "}),
    [](const auto& info) { return "style" + std::to_string(info.param.style); });

struct ShadowCase {
  // The right strip is column col + w, rows row + 1 to row + h. The bottom strip is row row + h,
  // columns col + 2 to col + w - 1. A 4 x 2 window at (1, 1) thus gives (5, 2), (5, 3), (3, 3) and
  // (4, 3).
  int col, row, w, h;
  std::vector<std::pair<int, int>> cells;  // the shadow cells, in no order
};

void PrintTo(const ShadowCase& c, std::ostream* os) {
  *os << c.w << "x" << c.h << " at column " << c.col << ", row " << c.row;
}

class VioShadowTest : public KitFixture, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(VioShadowTest, ShadesExactlyTheRightAndBottomStrips) {
  const ShadowCase& c = GetParam();
  VioClear('.', 0x1F);
  VioShadow(c.col, c.row, c.w, c.h);
  int shaded = 0;
  for (int row = 0; row < platform::kScreenRows; ++row)
    for (int col = 0; col < platform::kScreenCols; ++col) {
      // Attribute 8 marks a shaded cell, as the background was cleared to 0x1F. Each shaded cell
      // must be in the list and their number must equal its length, which together rule out extra
      // and missing cells.
      if (AttrAt(col, row) != 8) continue;
      ++shaded;
      EXPECT_NE(std::find(c.cells.begin(), c.cells.end(), std::pair{col, row}), c.cells.end()) << col << "," << row;
      EXPECT_EQ(CharAt(col, row), '.');
    }
  EXPECT_EQ(shaded, static_cast<int>(c.cells.size()));
}

// A strip that would leave the screen is dropped: a window ending at row 24 has no bottom strip,
// one ending at column 79 no right strip, and the full-screen window neither.
INSTANTIATE_TEST_SUITE_P(
    Windows, VioShadowTest,
    ::testing::Values(ShadowCase{0, 0, 80, 25, {}},
                      ShadowCase{10, 20, 20, 5, {{30, 21}, {30, 22}, {30, 23}, {30, 24}}},
                      ShadowCase{1, 1, 4, 2, {{5, 2}, {5, 3}, {3, 3}, {4, 3}}},
                      ShadowCase{76, 0, 4, 3, {{78, 3}, {79, 3}}}),
    [](const auto& info) {
      const ShadowCase& c = info.param;
      return "at" + std::to_string(c.col) + "_" + std::to_string(c.row) + "_size" + std::to_string(c.w) + "x" +
             std::to_string(c.h);
    });

TEST_F(VioTest, ShadowUsesTheModeFoundOnItsFirstCall) {
  // In this mode the shadow replaces the character as well, so '.' becomes 0xB0 in attribute 7.
  // The second shadow must look the same although the reported mode has changed in between.
  terminal.set_video_mode_reported(platform::kMonochromeMode);
  VioClear('.', 0x70);
  VioShadow(0, 0, 3, 2);
  EXPECT_EQ(CellAt(3, 1), 0x07B0);
  terminal.set_video_mode_reported(platform::kColourTextMode);
  VioShadow(0, 10, 3, 2);
  EXPECT_EQ(CellAt(3, 11), 0x07B0);
}

}  // namespace
}  // namespace textkit
