// The fatal-error report: its window and texts, its console form, the cursor it leaves, exit status 1.
#include <gtest/gtest.h>

#include <string>

#include "base/cp437.h"
#include "base/program_end.h"
#include "tests/textkit/kit_fixture.h"
#include "textkit/message.h"
#include "textkit/window.h"

namespace textkit {
namespace {

using testing::KitFixture;

// The report ends the program by throwing, so the helpers here catch that and then read the screen
// and cursor it left behind.
class FatalReportTest : public KitFixture {
 protected:
  // Runs the report and gives the exit status it ended with (-1 if it returned).
  int Report(int nummer, std::string_view funktion, std::string_view datei, int zeile) {
    // ProgramExit carries the exit status. Catching it keeps the test process alive, and the -1
    // below makes a report that returns fail a test that expects 1.
    try {
      LaufzeitFehler(nummer, funktion, datei, zeile);
    } catch (const base::ProgramExit& exit) {
      return exit.status;
    }
    return -1;
  }
  // The text of an interior row of the report window (interior at column 4, row 7, 66 wide).
  std::string Line(int row) const { return Text(4, 7 + row, 66); }
  // Pads to the 66 columns of the interior. The length is counted in bytes, so text with umlauts
  // must go through CP437() first, where each takes one byte and thus one cell.
  static std::string Padded(std::string_view text) {
    std::string line(text);
    line.resize(66, ' ');
    return line;
  }
  struct CursorAt {
    int col, row, start, end;
  };
  // Gathers the four values that VioGetCursor returns through its reference arguments: the place,
  // and the first and last line of the cursor's shape.
  static CursorAt Cursor() {
    CursorAt c{};
    VioGetCursor(c.col, c.row, c.start, c.end);
    return c;
  }
};

TEST_F(FatalReportTest, WindowWithPlaceCauseAndEnd) {
  VioClear('.', 0x07);
  // The file name is passed in capitals and must appear as "menue.c" in the window.
  EXPECT_EQ(Report(3, "MenueInit()", "MENUE.C", 42), 1);
  // The corners at 3, 6 and 70, 17 make a box of 68 x 12 cells, which leaves 66 x 10 inside the
  // frame.
  EXPECT_EQ(CharAt(3, 6), 0xDA);
  EXPECT_EQ(CharAt(70, 17), 0xD9);
  EXPECT_EQ(AttrAt(3, 10), 0x4E);  // frame: word 7 of the colour scheme
  EXPECT_EQ(AttrAt(71, 7), 0x08);  // shadow
  EXPECT_EQ(Line(0), Padded("                    Kachel-Toolbox Laufzeitfehler"));
  // The title's attribute covers the full interior width, columns 4 to 69, and not just the
  // letters.
  for (int col = 4; col < 70; ++col) EXPECT_EQ(AttrAt(col, 7), 0x0F) << col;
  EXPECT_EQ(Line(1), std::string(66, '\xC4'));
  EXPECT_EQ(AttrAt(10, 8), 0x4E);  // the separator keeps the interior attribute
  EXPECT_EQ(Line(2), Padded("  Position des Fehlers:"));
  EXPECT_EQ(Line(3), Padded("    Funktion: MenueInit() in Datei: menue.c, Zeile: 42"));
  EXPECT_EQ(Line(4), Padded(""));
  EXPECT_EQ(Line(5), Padded("  Ursache des Fehlers:"));
  EXPECT_EQ(Line(6), Padded(CP437("    Menüoption ist zu lang.")));
  EXPECT_EQ(Line(7), Padded(""));
  EXPECT_EQ(Line(8), Padded(CP437("  Die Ausführung des Programms wurde beendet.")));
  EXPECT_EQ(AttrAt(10, 15), 0x4E);
  const CursorAt cursor = Cursor();
  EXPECT_EQ(cursor.col, 0);
  // Row 20 lies below the box, whose last row is 17, so later output does not overwrite the
  // report.
  EXPECT_EQ(cursor.row, 20);
  EXPECT_EQ(cursor.start, 6);
  EXPECT_EQ(cursor.end, 7);
}

TEST_F(FatalReportTest, MonochromeAdapterGetsItsSchemeShadowAndCursor) {
  // Set before the report runs, which must pick scheme, shadow and cursor shape by the reported
  // mode.
  terminal.set_video_mode_reported(platform::kMonochromeMode);
  EXPECT_EQ(Report(0, "WinAktivieren()", "winaktiv", 133), 1);
  EXPECT_EQ(AttrAt(3, 6), 0x70);  // word 7 of the monochrome scheme
  // Here the shadow is a shade character with the normal attribute, where the colour screen only
  // darkens the cell's attribute to 0x08.
  EXPECT_EQ(CharAt(71, 7), 0xB0);
  EXPECT_EQ(AttrAt(71, 7), 0x07);
  const CursorAt cursor = Cursor();
  EXPECT_EQ(cursor.row, 20);
  EXPECT_EQ(cursor.start, 12);
  EXPECT_EQ(cursor.end, 13);
}

TEST_F(FatalReportTest, ComesOnTopOfOpenWindowsAndKeepsAChosenScheme) {
  FarbSchemaSetIndex(kSchemeMonochrome);  // the black-and-white set-up chose it
  // A window over the whole 80 x 25 screen, so the report can only show if it is placed above it.
  Fenster* open = WinNeu(0, 0, 80, 25);
  WinAktivieren(open);
  EXPECT_EQ(Report(1, "f()", "x", 1), 1);
  EXPECT_EQ(AttrAt(3, 6), 0x70);
  EXPECT_EQ(Line(6), Padded("    Zeiger zeigt nicht mehr auf Struktur."));
}

TEST_F(FatalReportTest, WithoutAWindowTheConsoleGetsTheReport) {
  VioClear('#', 0x4F);
  VioSetCursor(30, 12);
  // Failing this one allocation forces the console form.
  WinFailNextAllocations(1);  // the report's window record
  ::testing::internal::CaptureStdout();
  const int status = Report(0, "WinAktivieren()", "winaktiv", 133);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Schwerer Laufzeitfehler Ziegel-Toolbox. Programm wurde abgebrochen.\n"
            "Fehlerart: Speicherplatz konnte nicht allokiert werden.\n"
            "Funktion: WinAktivieren()\nDatei: winaktiv\nZeile: 133");
  EXPECT_EQ(status, 1);
  // The '#' fill must be gone from the top, middle and bottom rows: the screen is cleared and the
  // cursor sent home.
  for (int row : {0, 12, 24}) EXPECT_EQ(RowText(row), std::string(80, ' ')) << row;
  EXPECT_EQ(AttrAt(40, 12), 0x07);
  EXPECT_EQ(Cursor().col, 0);
  EXPECT_EQ(Cursor().row, 0);
}

TEST_F(FatalReportTest, ConsoleCauseTextIsReadableOnTheTerminal) {
  WinFailNextAllocations(1);
  ::testing::internal::CaptureStdout();
  Report(2, "MenueInit()", "menue.c", 7);
  // The umlauts are expected as the plain literal has them, without the CP437() that the window's
  // cells need.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Schwerer Laufzeitfehler Ziegel-Toolbox. Programm wurde abgebrochen.\n"
            "Fehlerart: Initialisiertes Menü ist in der Höhe zu groß.\n"
            "Funktion: MenueInit()\nDatei: menue.c\nZeile: 7");
}

}  // namespace
}  // namespace textkit
