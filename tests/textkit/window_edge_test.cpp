// The window layer's limits, refusals, output rules and its out-of-memory ending.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/program_end.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/memory_terminal.h"
#include "tests/textkit/kit_fixture.h"
#include "textkit/message.h"
#include "textkit/window.h"

namespace textkit {
namespace {

using testing::KitFixture;
using testing::Snapshot;

// The position is in screen coordinates, not relative to a window. In the start line of the shape,
// the tests read bit 32 as a cursor that is switched off.
struct CursorAt {
  int col, row, start, end;
};
CursorAt Cursor() {
  CursorAt c{};
  VioGetCursor(c.col, c.row, c.start, c.end);
  return c;
}

// Sizes given to WinNeu include the frame, so an interior starts one cell in and is two columns
// narrower and two rows shorter than its window.
class WindowEdgeTest : public KitFixture {
 protected:
  // A shown window with its interior at (11, 6), 10 x 3 cells.
  Fenster* ShowSmallWindow() {
    Fenster* w = WinNeu(10, 5, 12, 5);
    // Activating shows the window and makes it the one that calls without a window argument work
    // on, such as WinPrintf, WinCursor and WinRollenAuf.
    WinAktivieren(w);
    return w;
  }
  std::string Interior(int row) const { return Text(11, 6 + row, 10); }
};

TEST_F(WindowEdgeTest, SixteenthWindowIsRefusedUntilOneIsTakenAway) {
  std::vector<Fenster*> shown;
  for (int i = 0; i < 15; ++i) {
    // All fifteen stay well on the screen, reaching at most 28 + 10 columns and 9 + 6 rows, so
    // nothing but their number can cause the refusal below.
    shown.push_back(WinNeu(i * 2, i % 10, 10, 6));
    ASSERT_EQ(WinAktivieren(shown.back()), 1) << i;
  }
  // Creating a window takes no entry in the list of shown ones; activating it does, and so the
  // refusal comes there.
  Fenster* sixteenth = WinNeu(40, 10, 20, 8);
  const std::vector<Cell> before = Snapshot();
  EXPECT_EQ(WinAktivieren(sixteenth), 0);
  EXPECT_EQ(ToolboxError, 7);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(WinAktiv(), shown.back());

  EXPECT_EQ(WinAktivieren(shown.front()), 1);  // raising a shown window is no new entry
  // Hiding frees an entry without destroying the window, which lets the sixteenth in.
  EXPECT_EQ(WinVerbergen(shown[3]), 1);
  EXPECT_EQ(WinAktivieren(sixteenth), 1);
  EXPECT_EQ(WinAktiv(), sixteenth);
}

TEST_F(WindowEdgeTest, ActivatingTheActiveWindowChangesNothing) {
  Fenster* w = ShowSmallWindow();
  // Text and a switched-on cursor give the window a state that a careless second activation would
  // lose, such as the cursor's column after "abc".
  WinPrintf("abc");
  WinCursor(1);
  const std::vector<Cell> before = Snapshot();
  const CursorAt cursor = Cursor();
  EXPECT_EQ(WinAktivieren(w), 1);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Cursor().col, cursor.col);
  EXPECT_EQ(Cursor().start, cursor.start);
}

TEST_F(WindowEdgeTest, TitleUpToWidthLessFourAndCentredTitlePaintsItsRow) {
  Fenster* w = WinNeu(0, 0, 12, 4);
  WinFarben(w, 0x4E, 0x1F, 0x17);
  // The limit is 12 - 4 = 8 characters, which leaves a corner and at least one line cell on each
  // side. The refused title of nine must not replace the stored one.
  ASSERT_EQ(WinTitel(w, "EIGHT---", 1), 1);
  EXPECT_EQ(WinTitel(w, "NINE-----", 1), 0);
  EXPECT_EQ(ToolboxError, 5);
  WinAktivieren(w);
  // The literal is in pieces because a hex escape takes every hex digit that follows it: joined to
  // the title, it would swallow the E.
  EXPECT_EQ(Text(0, 0, 12),
            "\xDA\xC4"
            "EIGHT---"
            "\xC4\xBF");  // the old title stayed
  for (int col = 0; col < 12; ++col) EXPECT_EQ(AttrAt(col, 0), 0x4E) << col;
  EXPECT_EQ(AttrAt(0, 1), 0x1F);
}

TEST_F(WindowEdgeTest, TitlePlacesOnTheTopAndBottomFrameRows) {
  // Places 0 to 2 are left, centre and right on the top frame row, 3 to 5 the same on the bottom
  // row. For five letters in 20 columns from column 10 they start at 10 + 2 = 12, at 10 + 15 / 2 =
  // 17 with the half dropped, and at 10 + 20 - 2 - 5 = 23.
  struct Case {
    int place, col, row;
  } const cases[] = {{0, 12, 5}, {1, 17, 5}, {2, 23, 5}, {3, 12, 10}, {4, 17, 10}, {5, 23, 10}};
  for (const Case& c : cases) {
    Fenster* w = WinNeu(10, 5, 20, 6);
    WinFarben(w, 0x4E, 0x1F, 0);
    WinTitel(w, "Titel", c.place);
    WinAktivieren(w);
    EXPECT_EQ(Text(c.col, c.row, 5), "Titel") << c.place;
    EXPECT_EQ(AttrAt(c.col, c.row), 0x4E) << c.place;
    // Only a centred title gives its whole row the title attribute.
    EXPECT_EQ(AttrAt(11, c.row), c.place % 3 == 1 ? 0x4E : 0x1F) << c.place;
    // Each window goes before the next one is drawn at the same place, so every round starts from
    // the uncovered screen.
    WinEntfernen(w);
  }
}

TEST_F(WindowEdgeTest, ShadowOnlyWithRoomRightAndBelowAndOnlyBeforeShowing) {
  struct Case {
    int x, y, width, height, result;
  } const cases[] = {
      {60, 5, 18, 5, 1},   // x + width = 78: the shadow column is 78
      {60, 5, 19, 5, 0},   // x + width = 79: refused
      {10, 19, 10, 5, 1},  // reaches row 23, the shadow row is 24
      {10, 20, 10, 5, 0},  // reaches row 24: refused
  };
  for (const Case& c : cases) {
    Fenster* w = WinNeu(c.x, c.y, c.width, c.height);
    ToolboxError = 0;
    EXPECT_EQ(WinSchatten(w), c.result) << c.x << "," << c.y;
    EXPECT_EQ(ToolboxError, c.result ? 0 : 6) << c.x << "," << c.y;
    WinEntfernen(w);
  }
  Fenster* w = WinNeu(10, 5, 10, 5);
  WinAktivieren(w);
  EXPECT_EQ(WinSchatten(w), 0);
  EXPECT_EQ(ToolboxError, 4);
  // Hiding does not bring the choice back: the window has been shown once, and the shadow is still
  // refused with code 4.
  WinVerbergen(w);
  EXPECT_EQ(WinSchatten(w), 0);
  EXPECT_EQ(ToolboxError, 4);
}

TEST_F(WindowEdgeTest, ShadowDarkensTheCellsRightAndBelowAndLeavesWithTheWindow) {
  // A shaded cell keeps its '.' (0x2E) and changes only its attribute, from 0x1E to 8, so 0x1E2E
  // becomes 0x082E.
  VioClear('.', 0x1E);
  Fenster* w = WinNeu(10, 5, 10, 5);
  WinSchatten(w);
  WinAktivieren(w);
  EXPECT_EQ(CellAt(20, 5), 0x1E2E);  // the top row has no shadow
  // The window covers columns 10 to 19 and rows 5 to 9. Its shadow column 20 runs one row lower
  // than the window, and the strip in row 10 starts two columns in, at 12.
  for (int row = 6; row <= 10; ++row) EXPECT_EQ(CellAt(20, row), 0x082E) << row;
  EXPECT_EQ(CellAt(11, 10), 0x1E2E);
  for (int col = 12; col <= 19; ++col) EXPECT_EQ(CellAt(col, 10), 0x082E) << col;
  WinEntfernen(w);
  for (int row = 5; row <= 10; ++row) EXPECT_EQ(RowText(row), std::string(80, '.')) << row;
  EXPECT_EQ(AttrAt(20, 8), 0x1E);
}

TEST_F(WindowEdgeTest, PrintfWritingTheLastCellScrollsAtOnce) {
  ShowSmallWindow();
  EXPECT_EQ(WinPrintf("AAAAAAAAAA"), 10);
  EXPECT_EQ(Cursor().col, 11);
  EXPECT_EQ(Cursor().row, 7);  // past the right edge: the next line, no scrolling
  WinPrintf("BBBBBBBBBBCCCCCCCCCC");
  EXPECT_EQ(Interior(0), "BBBBBBBBBB");
  EXPECT_EQ(Interior(1), "CCCCCCCCCC");
  EXPECT_EQ(Interior(2), "          ");
  EXPECT_EQ(AttrAt(15, 8), 0x70);  // the freed line in the interior attribute
  EXPECT_EQ(Cursor().col, 11);
  EXPECT_EQ(Cursor().row, 8);
}

TEST_F(WindowEdgeTest, PrintfControlCharacters) {
  ShowSmallWindow();
  // In the case where a tab wraps, eight letters leave columns 8 and 9 for two of the four blanks;
  // the other two take columns 0 and 1 of the next line, 'z' stands in column 2 and the cursor
  // ends at column 3.
  struct Case {
    const char* what;
    const char* text;
    std::vector<std::string> rows;  // the interior afterwards
    int col, row;                   // the cursor afterwards, relative to the interior
  } const cases[] = {
      {"backspace moves left and erases nothing", "ab\bc", {"ac        "}, 2, 0},
      {"backspace stops at the left edge", "\b\bX", {"X         "}, 1, 0},
      {"tab is four blanks from any column", "xx\tyy", {"xx    yy  "}, 8, 0},
      {"tab wraps like printable characters", "abcdefgh\tz", {"abcdefgh  ", "  z       "}, 3, 1},
      {"carriage return goes to column 0", "abc\rX", {"Xbc       "}, 1, 0},
      {"line feed goes to column 0 of the next line", "ab\ncd", {"ab        ", "cd        "}, 2, 1},
      {"line feed on the last line scrolls", "1\n2\n3\n4", {"2         ", "3         ", "4         "}, 1, 2},
      {"vertical tab and form feed are ignored",
       "a\x0b\x0c"
       "b",
       {"ab        "},
       2,
       0},
      {"bell writes nothing", "a\ab", {"ab        "}, 2, 0},
  };
  for (const Case& c : cases) {
    // Clearing also sends the cursor home, and every expected position below counts from there.
    WinLoeschen();
    // The result counts the characters taken, control characters included, so a, b, backspace, c
    // gives 4. Passing the text through %s keeps it from being read as a format.
    EXPECT_EQ(WinPrintf("%s", c.text), static_cast<int>(std::string(c.text).size())) << c.what;
    for (std::size_t row = 0; row < c.rows.size(); ++row)
      EXPECT_EQ(Interior(static_cast<int>(row)), c.rows[row]) << c.what;
    EXPECT_EQ(Cursor().col, 11 + c.col) << c.what;
    EXPECT_EQ(Cursor().row, 6 + c.row) << c.what;
  }
  // This is the one tone and its end from the single bell in the table, so the other cases must
  // have made no sound.
  EXPECT_EQ(terminal.tones(), (std::vector<unsigned>{200, 0}));
}

TEST_F(WindowEdgeTest, PrintfKeepsEachCellsAttributeAndRefusesACursorOutside) {
  ShowSmallWindow();
  // The first interior line gets an attribute other than the window's own 0x70, and the printed
  // text must take it over from the cells.
  ViewFillRectAttr(0, 0, 10, 1, 0x4F);
  EXPECT_EQ(WinPrintf("%d-%s", 42, "x"), 4);
  EXPECT_EQ(Interior(0), "42-x      ");
  EXPECT_EQ(AttrAt(11, 6), 0x4F);

  VioSetCursor(0, 0);  // outside the interior
  const std::vector<Cell> before = Snapshot();
  EXPECT_EQ(WinPrintf("nothing"), -1);
  EXPECT_EQ(Snapshot(), before);
}

// The text buffer holds 512 characters with its end: a longer text is cut there, never written past it.
TEST_F(WindowEdgeTest, PrintfCutsATextLongerThanItsBuffer) {
  Fenster* w = WinNeu(0, 0, 80, 25);  // a 78 x 23 interior
  WinAktivieren(w);
  // Of 518 characters 511 are written, as the last place of the buffer holds the terminating zero:
  // 510 times 'a' and the 'b'. The 'b' lands at screen column 1 + 42 = 43, followed by a blank
  // where the cut 'c' would stand.
  const std::string text = std::string(510, 'a') + "bcdefgh";
  EXPECT_EQ(WinPrintf("%s", text.c_str()), 511);
  EXPECT_EQ(Text(1, 7, 42), std::string(42, 'a'));  // 510 = 6 x 78 + 42
  EXPECT_EQ(Text(43, 7, 2), "b ");
}

TEST_F(WindowEdgeTest, MousePointerStaysAsItWasAroundWindowOperations) {
  MouseReset();
  // With the pointer on, it must be on again after printing, colouring and scrolling. Later it is
  // off and must stay off while windows are shown, removed and hidden.
  MouseShow();
  Fenster* w = ShowSmallWindow();
  WinPrintf("shown");
  WinFarben(w, 0x1F, 0, 0x17);
  WinRollenAuf(1);
  EXPECT_TRUE(terminal.mouse_cursor_visible());
  MouseHide();
  Fenster* other = WinNeu(0, 0, 20, 5);
  WinAktivieren(other);
  WinEntfernen(other);
  WinVerbergen(w);
  EXPECT_FALSE(terminal.mouse_cursor_visible());  // not shown by a call that did not hide it
}

TEST_F(WindowEdgeTest, ScrollingByLinesAndBlankingLowInteriors) {
  ShowSmallWindow();
  WinPrintf("111\n222\n333");
  // Down by one gives a blank line, 111 and 222, and 333 is lost. Up by two then leaves 222 on the
  // first line with blanks below.
  EXPECT_EQ(WinRollenAb(1), 1);
  EXPECT_EQ(Interior(0), std::string(10, ' '));
  EXPECT_EQ(Interior(1), "111       ");
  EXPECT_EQ(WinRollenAuf(2), 1);
  EXPECT_EQ(Interior(0), "222       ");
  EXPECT_EQ(Interior(1), std::string(10, ' '));

  Fenster* flat = WinNeu(30, 15, 8, 3);  // one interior line
  WinAktivieren(flat);
  WinPrintf("abc");
  EXPECT_EQ(Text(31, 16, 6), "abc   ");
  // With a single line there is nothing to move, so the scroll comes down to blanking that line.
  WinRollenAuf(1);
  EXPECT_EQ(Text(31, 16, 6), "      ");
}

TEST_F(WindowEdgeTest, HiddenWindowComesBackWithItsContentsAndCursor) {
  VioClear('.', 0x07);
  Fenster* w = ShowSmallWindow();
  WinPrintf("kept\ntext");
  const std::vector<Cell> shown = Snapshot();
  EXPECT_EQ(WinVerbergen(w), 1);
  EXPECT_EQ(RowText(6), std::string(80, '.'));
  Fenster* other = WinNeu(0, 0, 30, 20);  // over the place where w was
  WinAktivieren(other);
  WinPrintf("other");
  WinEntfernen(other);
  EXPECT_EQ(WinAktivieren(w), 1);
  EXPECT_EQ(Snapshot(), shown);
  // The mark lands right behind "text", which shows that the cursor came back with the window and
  // was not sent home.
  WinPrintf("!");
  EXPECT_EQ(Interior(1), "text!     ");
}

TEST_F(WindowEdgeTest, TakingAwayAWindowUnderTwoOthersRestoresAllThree) {
  VioClear('.', 0x07);
  Fenster* bottom = WinNeu(10, 5, 30, 10);
  Fenster* middle = WinNeu(20, 8, 30, 10);
  Fenster* top = WinNeu(15, 12, 30, 10);
  WinSchatten(middle);
  // The order of activation sets the stacking: bottom is drawn first, and top lies over both.
  for (auto [w, text] : {std::pair{bottom, "bottom"}, {middle, "middle"}, {top, "top"}}) {
    WinAktivieren(w);
    WinPrintf("%s", text);
  }
  const std::vector<Cell> with_all = Snapshot();
  WinVerbergen(bottom);
  EXPECT_EQ(RowText(6).substr(10, 10), std::string(10, '.'));
  EXPECT_EQ(Text(21, 9, 6), "middle");
  EXPECT_EQ(Text(16, 13, 3), "top");
  EXPECT_EQ(WinAktiv(), top);      // the two stay on top in their old order
  EXPECT_EQ(CharAt(20, 13), ' ');  // top's interior lies over middle's left side
  // Each activation puts its window on top, so repeating the first order rebuilds the whole
  // picture, middle's shadow included.
  WinAktivieren(bottom);
  WinAktivieren(middle);
  WinAktivieren(top);
  EXPECT_EQ(Snapshot(), with_all);
}

// Without memory for the off-screen copy the same work is done on the screen, with the same result.
TEST_F(WindowEdgeTest, TakingAwayWithoutOffScreenMemoryGivesTheSameScreen) {
  std::vector<Cell> results[2];
  // Round 0 has all the memory it asks for, round 1 loses one allocation. The value is also the
  // index of the round's result, so it must stay within 0 and 1.
  for (int failing : {0, 1}) {
    VioClear('.', 0x07);
    Fenster* under = WinNeu(5, 3, 30, 12);
    Fenster* over = WinNeu(20, 8, 30, 10);
    WinSchatten(over);
    WinAktivieren(under);
    WinPrintf("under");
    WinAktivieren(over);
    WinPrintf("over");
    // Set only now, when both windows are shown, so that the failure meets WinVerbergen and not an
    // allocation needed for showing.
    WinFailNextAllocations(failing);
    EXPECT_EQ(WinVerbergen(under), 1);
    results[failing] = Snapshot();
    // Both windows go, so that the second round does not start with the first one's windows on the
    // list.
    WinEntfernen(over);
    WinEntfernen(under);
  }
  EXPECT_EQ(results[0], results[1]);
  // Row 6, column 5 lies on the left frame of under and away from over, which starts at column 20
  // and row 8. The '.' in attribute 7 must be back there.
  EXPECT_EQ(results[1][6 * 80 + 5], 0x072E);  // where only the hidden window was
}

TEST_F(WindowEdgeTest, CursorShapeFollowsTheActiveWindowAndComesBackToTheScreen) {
  // This shape belongs to the screen from before the first window and must be back once both
  // windows are gone.
  VioSetCursorShape(3, 9);
  Fenster* a = WinNeu(0, 0, 20, 5);
  WinAktivieren(a);
  EXPECT_EQ(Cursor().start & 32, 32);  // hidden until the screen switches it on
  WinCursor(1);
  EXPECT_EQ(Cursor().start, 6);
  EXPECT_EQ(Cursor().end, 7);
  WinCursorForm(2, 5);
  WinCursorPos(4, 2);
  Fenster* b = WinNeu(40, 10, 20, 5);
  WinAktivieren(b);
  EXPECT_EQ(Cursor().start & 32, 32);
  // Window a has kept its own form and position: (4, 2) in the interior is screen (5, 3), one cell
  // in from the window's corner at (0, 0).
  WinAktivieren(a);
  EXPECT_EQ(Cursor().start, 2);
  EXPECT_EQ(Cursor().col, 5);
  EXPECT_EQ(Cursor().row, 3);
  WinCursor(0);
  EXPECT_EQ(Cursor().start & 32, 32);
  WinEntfernen(a);
  WinEntfernen(b);
  EXPECT_EQ(Cursor().start, 3);
  EXPECT_EQ(Cursor().end, 9);
}

// Every refusal stores its reason and changes nothing on the screen.
TEST_F(WindowEdgeTest, EachRefusalStoresItsCode) {
  // With 20 x 8 cells this window takes a title of up to 16 characters and has interior columns 0
  // to 17 and rows 0 to 5. The cases below use 17, 18 and 6, the first values beyond.
  Fenster* shown = WinNeu(10, 5, 20, 8);
  WinAktivieren(shown);
  Fenster* created = WinNeu(50, 5, 20, 8);
  // The pointer is kept after the window is taken away; calls that are given it must refuse with
  // code 1, as for a null pointer.
  Fenster* removed = WinNeu(0, 0, 5, 5);
  WinEntfernen(removed);
  // Each call is stored and runs only in the loop below, after ToolboxError has been cleared.
  // Comparing the result of WinNeu with nullptr turns its refusal into 0, the value the other
  // calls return themselves.
  struct Case {
    const char* what;
    std::function<int()> call;
    std::uint16_t code;
  } const cases[] = {
      {"no record", [] { return WinAktivieren(nullptr); }, 1},
      {"freed record", [&] { return WinFarben(removed, 1, 1, 1); }, 1},
      {"freed record, title", [&] { return WinTitel(removed, "x", 0); }, 1},
      {"off the screen right", [] { return WinNeu(70, 0, 11, 5) != nullptr; }, 2},
      {"off the screen below", [] { return WinNeu(0, 20, 10, 6) != nullptr; }, 2},
      {"no interior column", [] { return WinNeu(0, 0, 2, 6) != nullptr; }, 2},
      {"no interior row", [] { return WinNeu(0, 0, 6, 2) != nullptr; }, 2},
      {"no memory for the record",
       [] {
         // The single failure is used up by the call right after it, so the next case has memory
         // again.
         WinFailNextAllocations(1);
         return WinNeu(0, 0, 10, 5) != nullptr;
       },
       3},
      {"no memory for the title",
       [&] {
         WinFailNextAllocations(1);
         return WinTitel(created, "T", 1);
       },
       3},
      {"no memory for the saved area",
       [&] {
         WinFailNextAllocations(1);
         return WinAktivieren(created);
       },
       3},
      {"attribute 256", [&] { return WinFarben(shown, 0, 256, 0); }, 4},
      {"title place 6", [&] { return WinTitel(shown, "T", 6); }, 4},
      {"cursor switch 2", [] { return WinCursor(2); }, 4},
      {"cursor line 15", [] { return WinCursorForm(0, 15); }, 4},
      {"shadow after showing", [&] { return WinSchatten(shown); }, 4},
      {"title longer than width - 4", [&] { return WinTitel(shown, std::string(17, 'x'), 0); }, 5},
      {"shadow does not fit", [] { return WinSchatten(WinNeu(60, 0, 19, 5)); }, 6},
      {"cursor right of the interior", [] { return WinCursorPos(18, 0); }, 6},
      {"cursor below the interior", [] { return WinCursorPos(0, 6); }, 6},
      {"hiding a window never shown", [&] { return WinVerbergen(created); }, 8},
  };
  const std::vector<Cell> before = Snapshot();
  for (const Case& c : cases) {
    ToolboxError = 0;
    EXPECT_EQ(c.call(), 0) << c.what;
    EXPECT_EQ(ToolboxError, c.code) << c.what;
  }
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(WinAktiv(), shown);
  EXPECT_EQ(WinAktivieren(created), 1);  // the injected failures are used up
  EXPECT_EQ(WinEntfernen(created), 1);
  EXPECT_EQ(WinEntfernen(WinNeu(1, 1, 5, 5)), 1);  // never shown: only freed
  EXPECT_EQ(WinAktiv(), shown);
}

TEST_F(WindowEdgeTest, NoMemoryForTheSwapBufferEndsTheProgramWithTheFatalReport) {
  Fenster* w = WinNeu(0, 0, 20, 5);
  WinFailNextAllocations(1);  // the swap buffer; the report's own window then gets memory
  try {
    // The end of the program arrives here as an exception, so the test can go on to look at the
    // screen; FAIL covers a call that comes back.
    WinAktivieren(w);
    FAIL() << "WinAktivieren returned";
  } catch (const base::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 1);
  }
  const std::string where = "    Funktion: WinAktivieren() in Datei: winaktiv, Zeile: 133";
  const std::string cause = "    Speicherplatz konnte nicht allokiert werden.";
  // One cell more than the text is read, so that a report running on behind it would be noticed.
  EXPECT_EQ(Text(4, 10, static_cast<int>(where.size()) + 1), where + " ");
  EXPECT_EQ(Text(4, 13, static_cast<int>(cause.size()) + 1), cause + " ");
}

TEST_F(WindowEdgeTest, NoMemoryAtAllReportsOnTheConsole) {
  Fenster* w = WinNeu(0, 0, 20, 5);
  // This outlasts every attempt, so the report gets no memory for its own window either and goes
  // to standard output.
  WinFailNextAllocations(1000);
  ::testing::internal::CaptureStdout();
  try {
    WinAktivieren(w);
    ADD_FAILURE() << "WinAktivieren returned";
  } catch (const base::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 1);
  }
  // Standard output is captured until this call, so it must come after the catch. The expected
  // text ends without a line break.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Schwerer Laufzeitfehler Ziegel-Toolbox. Programm wurde abgebrochen.\n"
            "Fehlerart: Speicherplatz konnte nicht allokiert werden.\n"
            "Funktion: WinAktivieren()\nDatei: winaktiv\nZeile: 133");
}

// A window that a screen holds by a ScopedWindow goes with the screen, whichever return it takes.
// When the program ends from inside the screen instead, nothing is taken away: the screen stays as
// drawn, with the fatal report over it.
TEST_F(WindowEdgeTest, AScopedWindowGoesWithItsScopeButStaysWhenTheProgramEndsInside) {
  const std::vector<Cell> before = Snapshot();
  const auto screen = [](bool early, bool fatal) {
    // The destructor runs on a return and also while ProgramExit unwinds through this scope. It
    // has to tell the two apart: the window goes on a return and stays drawn during the exception.
    const ScopedWindow dialog(WinNeu(30, 15, 40, 8));
    WinAktivieren(dialog.get());
    // Activating has set the viewport to the interior, which starts at (31, 16), so this text
    // stands at screen (32, 21), the place checked at the end.
    ViewPutString(1, 5, "dialog");
    if (early) return;
    // The report does not return, so "done" is written only when the screen runs to its normal
    // end.
    if (fatal) LaufzeitFehler(0, "WinAktivieren()", "winaktiv", 133);
    ViewPutString(1, 6, "done");
  };
  for (const bool early : {false, true}) {
    screen(early, false);
    EXPECT_EQ(Snapshot(), before) << (early ? "early return" : "return");
  }
  try {
    screen(false, true);
    ADD_FAILURE() << "the report returned";
  } catch (const base::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 1);
  }
  EXPECT_EQ(Text(32, 21, 6), "dialog") << "the dialog's row below the report";
  EXPECT_EQ(Text(4, 10, 27), "    Funktion: WinAktivieren");
}

// A session that ends with windows on the screen leaves nothing behind for the next one.
TEST(WindowSession, EachSessionStartsWithoutWindows) {
  // Terminal and clock outlive both sessions, which the test opens itself, one after the other; so
  // it uses no fixture.
  platform::MemoryTerminal terminal;
  platform::FakeClock clock;
  const Fenster* left_shown = nullptr;
  {
    KitSession session(terminal, clock);
    Fenster* w = WinNeu(0, 0, 10, 5);
    WinAktivieren(w);
    // The session ends with a window still shown and these failures unused, and the next one must
    // start without either.
    WinFailNextAllocations(5);
    left_shown = w;
  }
  KitSession session(terminal, clock);
  // The old pointer is only compared and never followed, as its window belonged to the first
  // session.
  EXPECT_NE(WinAktiv(), left_shown);
  EXPECT_EQ(WinAktiv()->x, 0xFFFF);         // the screen record
  EXPECT_NE(WinNeu(0, 0, 10, 5), nullptr);  // no failures carried over
}

}  // namespace
}  // namespace textkit
