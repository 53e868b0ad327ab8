/*
 * Draws the widgets on a simulated display and checks what comes out, by golden images per display
 * mode and by reading single pixels or the whole screen. Tests call Graphic first to choose the
 * mode, then draw in units of a 640 by 350 screen, while direct reads of the screen go through
 * ScaleX and ScaleY. One scene of widgets serves the golden, colour and restore tests; it leaves a
 * pop-up open, so tests that go on drawing close it first. The last group limits the image memory
 * and expects a pop-up that does not fit to end the program with a message and status 1.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "base/cp437.h"
#include "base/program_end.h"
#include "graphics/primitives.h"
#include "tests/recorder/display/display_fixture.h"
#include "tests/recorder/display/golden.h"

namespace recorder {
namespace {

using testing::DisplayFixture;
using testing::kCga;
using testing::kEga;
using testing::kHercules;
using testing::kVga;

// Every widget once, the buttons in both states, on the grey screen of the recorder.
void DrawWidgetScene() {
  plotkit::GBox(false, plotkit::kLightGrey, plotkit::kLightGrey, 0, 0, 639, 349);
  plotkit::GText(false, plotkit::kBlack, 10, 8, CP437("Text GRÖSSE äöüß"));
  plotkit::GText(true, plotkit::kRed, 10, 24, CP437("Inverse ÄÖÜ"));
  plotkit::GBox(false, plotkit::kRed, plotkit::kWhite, 10, 44, 150, 30);
  plotkit::GBox(true, plotkit::kRed, plotkit::kYellow, 170, 44, 150, 30);
  plotkit::GText(true, plotkit::kLightGrey, 180, 50, "Title");
  plotkit::GPanel(false, plotkit::kDarkGrey, plotkit::kWhite, plotkit::kBlack, 10, 90, 150, 60, 6);
  // The last value is the hot key's place in the label, counted from one: 2 picks the 1 of
  // F1=KURVE1, and 4 picks the P of STEPPING below.
  GButton(Button{kButtonUp, 0, 200, 110, 80, 14, "F1=KURVE1", 2});
  GButton(Button{kButtonDown, 0, 300, 110, 80, 14, "F2=KURVE2", 2});
  GButton(Button{kButtonUp, 0, 400, 110, 80, 15, "STEPPING", 4});
  GButton(Button{kButtonUp, 0, 500, 110, 50, 14, " OK ", FirstLetterHotkey(" OK ")});
  // SaveArea keeps what lies under the area and paints the pop-up over it. The scene stays in this
  // state, so a caller that wants the pop-up gone must call RestoreArea(350, 180).
  SaveArea(350, 180, 200, 80, plotkit::kBlue);
  plotkit::GText(false, plotkit::kWhite, 370, 200, "Pop-up");
}

struct LookCase {
  const char* name;
  platform::ModeSize mode;
  bool black_and_white;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its reports
// instead of the raw bytes of the struct.
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class WidgetLookTest : public DisplayFixture, public ::testing::WithParamInterface<LookCase> {};

TEST_P(WidgetLookTest, EveryWidgetAsTheGoldenImageShowsIt) {
  Graphic(GetParam().mode, GetParam().black_and_white);
  DrawWidgetScene();
  // The case name is part of the golden's name, widgets_vga_bw for instance, so renaming a case
  // also calls for a golden under the new name.
  testing::ExpectMatchesGolden(std::string("widgets_") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Looks, WidgetLookTest,
                         ::testing::Values(LookCase{"vga", kVga, false}, LookCase{"vga_bw", kVga, true},
                                           LookCase{"ega", kEga, false}, LookCase{"cga", kCga, false},
                                           LookCase{"hercules", kHercules, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayFixture, EveryWidgetLeavesTheCurrentColourAsItFoundIt) {
  Graphic(kVga);
  // Colour 5 serves as a marker because no widget of the scene asks for it: a pixel of that value
  // could only come from drawing in the current colour.
  plotkit::SetColour(5);
  DrawWidgetScene();
  // Closing the pop-up draws as well, so it is held to the same rule before the colour is read.
  RestoreArea(350, 180);
  EXPECT_EQ(plotkit::GetColour(), 5);
  for (const std::uint8_t p : Pixels()) ASSERT_NE(p, 5);  // nothing was drawn in it either
}

TEST_F(DisplayFixture, TextOnTheHighResolutionDisplayStandsTwoUnitsLower) {
  // Where the text's cell starts: its topmost lit row less the glyph's own first lit row.
  const auto cell_top = [this](platform::ModeSize mode) {
    Graphic(mode);
    plotkit::GText(false, plotkit::kWhite, 100, 100, "T");
    const graphics::PsfFont& font = *plotkit::Graphics().font;
    const int glyph = font.GlyphForCp437('T');
    // The search has no lower bound and relies on column 3 of the T being lit in some row. Blank
    // rows at the top of the glyph are counted here so that they can be taken off the row found on
    // the screen.
    int glyph_top = 0;
    while (!font.GlyphPixel(glyph, 3, glyph_top)) ++glyph_top;
    // The 3 is added after scaling because it counts pixels inside the glyph, not units of the 640
    // by 350 screen.
    for (int y = 0; y < plotkit::Screen().height(); ++y)
      if (plotkit::Screen().GetPixel(plotkit::ScaleX(100) + 3, y) != 0) return y - glyph_top;
    // No lit pixel in the column gives -1, which matches neither expected row, so missing text
    // fails the test.
    return -1;
  };
  EXPECT_EQ(cell_top(kEga), 100);
  const int vga = cell_top(kVga);
  // The text was asked for at 100; comparing with the scaled 102 states the shift in drawing units
  // rather than in VGA rows.
  EXPECT_EQ(vga, plotkit::ScaleY(102));
}

TEST_F(DisplayFixture, TheTwoColourLookIgnoresColoursAndShowsWhiteAsGrey) {
  Graphic(kVga, true);
  plotkit::GText(false, plotkit::kYellow, 0, 0, "A");
  plotkit::GText(true, plotkit::kYellow, 20, 0, "B");
  EXPECT_EQ(PixelAt(0, 0), plotkit::kBlack);       // grey text in a black box
  EXPECT_EQ(PixelAt(20, 0), plotkit::kLightGrey);  // black text in a grey box
  // Red and yellow are passed on purpose: the edge must come out grey and the middle, 10 units in,
  // black, whatever the colours.
  plotkit::GBox(false, plotkit::kRed, plotkit::kYellow, 50, 50, 20, 20);
  EXPECT_EQ(PixelAt(50, 50), plotkit::kLightGrey);
  EXPECT_EQ(PixelAt(60, 60), plotkit::kBlack);
  SaveArea(100, 100, 50, 50, plotkit::kBlue);
  EXPECT_EQ(PixelAt(100, 100), plotkit::kLightGrey);  // the white frame
  EXPECT_EQ(PixelAt(120, 120), plotkit::kBlack);
  // The single pixels above show where each of the two colours belongs; this sweep catches a stray
  // third colour anywhere else.
  for (const std::uint8_t p : Pixels())
    ASSERT_TRUE(p == plotkit::kBlack || p == plotkit::kLightGrey) << int(p);
}

struct ShadowCase {
  const char* name;
  platform::ModeSize mode;
  bool shadow;
};

void PrintTo(const ShadowCase& c, std::ostream* os) { *os << c.name; }

class PanelShadowTest : public DisplayFixture, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(PanelShadowTest, ThePanelCastsAShadowOnlyOnSixteenColourDisplays) {
  Graphic(GetParam().mode);
  plotkit::GBox(false, plotkit::kLightGrey, plotkit::kLightGrey, 0, 0, 639, 349);
  // The panel ends at x = 150 and y = 140 and its shadow is 6 deep, so the probes at x = 153 and y
  // = 143 fall in the middle of the strips to the right and below.
  plotkit::GPanel(false, plotkit::kDarkGrey, plotkit::kWhite, plotkit::kBlue, 100, 100, 50, 40, 6);
  // On a one-bit screen the light grey fill is expected to read as 0, so the expected value
  // follows the depth of the screen and not the colour asked for.
  const std::uint8_t background =
      plotkit::Screen().depth() == graphics::PixelDepth::kOneBit ? 0 : plotkit::kLightGrey;
  const std::uint8_t shadow = plotkit::Screen().depth() == graphics::PixelDepth::kOneBit ? 0 : plotkit::kBlue;
  EXPECT_EQ(PixelAt(153, 120), GetParam().shadow ? shadow : background);  // right
  EXPECT_EQ(PixelAt(120, 143), GetParam().shadow ? shadow : background);  // below
  EXPECT_EQ(PixelAt(153, 102), background);                               // above the shadow's start
}

INSTANTIATE_TEST_SUITE_P(Classes, PanelShadowTest,
                         ::testing::Values(ShadowCase{"vga", kVga, true}, ShadowCase{"ega", kEga, true},
                                           ShadowCase{"cga", kCga, false},
                                           ShadowCase{"hercules", kHercules, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayFixture, AButtonUpHasALightRimAndADarkLowerRightBevel) {
  Graphic(kEga);
  // The face starts at 100, 100 and is 80 by 14, so it ends at 180, 114. The probes at 98 and 97
  // lie outside its upper left corner, those at x = 182 and y = 115 just past its right and lower
  // edges.
  GButton(Button{kButtonUp, 0, 100, 100, 80, 14, "ABC", 0});
  EXPECT_EQ(PixelAt(98, 98), plotkit::kWhite);        // upper-left rim
  EXPECT_EQ(PixelAt(101, 115), plotkit::kDarkGrey);   // the bevel, reached by the flood fill
  EXPECT_EQ(PixelAt(182, 101), plotkit::kDarkGrey);   // right bevel
  EXPECT_EQ(PixelAt(97, 97), plotkit::kBlack);        // frame
  EXPECT_EQ(PixelAt(120, 101), plotkit::kLightGrey);  // face
}

TEST_F(DisplayFixture, TheHotKeyLetterIsRedInColourAndBlackOnGreyInTwoColours) {
  // Gathers the distinct colours in a rectangle, both corners included. Comparing sets checks
  // which colours a letter's cell holds without depending on the shape of the glyph.
  const auto lit_colours = [this](int x0, int y0, int x1, int y1) {
    std::set<int> colours;
    for (int y = plotkit::ScaleY(y0); y <= plotkit::ScaleY(y1); ++y)
      for (int x = plotkit::ScaleX(x0); x <= plotkit::ScaleX(x1); ++x)
        colours.insert(plotkit::Screen().GetPixel(x, y));
    return colours;
  };
  Graphic(kEga);
  // "AB" in an 80-wide face: the label starts at x + 32; B, the hot key, at x + 40.
  GButton(Button{kButtonUp, 0, 100, 100, 80, 14, "AB", 2});
  // Characters are 8 wide, so the two-letter label takes 16 of the 80 and starts (80 - 16) / 2 =
  // 32 units in. A fills 132 to 139 and B 140 to 147, and the two cells can be checked apart.
  EXPECT_EQ(lit_colours(132, 101, 139, 112), (std::set<int>{plotkit::kLightGrey, plotkit::kBlack}));
  EXPECT_EQ(lit_colours(140, 101, 147, 112), (std::set<int>{plotkit::kLightGrey, plotkit::kRed}));
  Graphic(kCga);
  GButton(Button{kButtonUp, 0, 100, 100, 80, 14, "AB", 2});
  // The boxes' last row is the glyphs' blank last row: grey under the inverse letter, black else.
  EXPECT_EQ(PixelAt(141, 114), 1);
  EXPECT_EQ(PixelAt(133, 114), 0);
}

TEST_F(DisplayFixture, ARestoredAreaPutsTheScreenBack) {
  Graphic(kVga);
  DrawWidgetScene();
  // The scene's own pop-up is closed first, so the picture taken next has no area waiting to be
  // restored.
  RestoreArea(350, 180);
  const auto before = Pixels();
  SaveArea(100, 100, 200, 100, plotkit::kBlue);
  // Without this check the comparison at the end would also pass if SaveArea had drawn nothing.
  EXPECT_NE(Pixels(), before);
  RestoreArea(100, 100);
  EXPECT_EQ(Pixels(), before);
}

TEST_F(DisplayFixture, ASecondSaveAreaReplacesTheFirstAndRestoreWithoutOneDoesNothing) {
  Graphic(kEga);
  plotkit::GBox(false, plotkit::kLightGrey, plotkit::kLightGrey, 0, 0, 639, 349);
  const auto grey = Pixels();
  RestoreArea(0, 0);  // nothing saved yet
  EXPECT_EQ(Pixels(), grey);
  SaveArea(10, 10, 100, 100, plotkit::kBlue);
  const auto with_first = Pixels();
  // The two areas overlap, from 50 to 110 both ways, so the restore must bring back part of the
  // first pop-up and not plain grey.
  SaveArea(50, 50, 100, 100, plotkit::kRed);  // keeps the screen with the first pop-up under it
  RestoreArea(50, 50);
  EXPECT_EQ(Pixels(), with_first);
  RestoreArea(10, 10);  // the first buffer went with the second SaveArea
  EXPECT_EQ(Pixels(), with_first);
}

}  // namespace
}  // namespace recorder

namespace recorder {
namespace {

class NoMemoryTest : public testing::DisplayFixture {
 protected:
  void SetUp() override {
    Graphic(testing::kEga);
    // The limit falls between the sizes used below: 200 by 100 is 20,000 pixels and must be
    // refused, 20 by 20 is 400 and must fit.
    plotkit::Graphics().image_memory_limit = 1000;
  }
  // The exit status of an operation that must end the program, after the message and a key.
  template <typename Operation>
  void ExpectEndsTheProgram(Operation operation) {
    terminal.PushQuietPoll();  // the key comes after the wait has begun (typed-ahead keys are flushed)
    terminal.PushKey('x');
    // The end of the program arrives as a thrown ProgramExit, which lets the test look at the
    // status and carry on. ADD_FAILURE does not throw, so the checks after the block run in either
    // case.
    try {
      operation();
      ADD_FAILURE() << "the program went on";
    } catch (const base::ProgramExit& exit) {
      EXPECT_EQ(exit.status, 1);
    }
    EXPECT_EQ(messages, "KEIN SPEICHER MEHR VORHANDEN !!!\n");
    EXPECT_TRUE(terminal.ScriptDone());  // the key was awaited
    int lit = 0;
    // The message has 32 characters of 8 pixels each, so the scan covers its full width along row
    // 7 of the screen and counts the white pixels.
    for (int x = 0; x < 8 * 32; ++x) lit += plotkit::Screen().GetPixel(x, 7) == plotkit::kWhite ? 1 : 0;
    EXPECT_GT(lit, 0);  // the message stands on the screen too
  }
};

TEST_F(NoMemoryTest, APopUpWithoutMemoryEndsTheProgramWithAFailure) {
  ExpectEndsTheProgram([] { SaveArea(100, 100, 200, 100, plotkit::kBlue); });
}

TEST_F(NoMemoryTest, AMessageBoxWithoutMemoryEndsTheProgramWithAFailure) {
  ExpectEndsTheProgram([] {
    MessageBox(
        {.x = 100, .y = 100, .colour = plotkit::kBlue, .lines = {"A"}, .labels = {"OK"}, .default_index = 0});
  });
}

TEST_F(NoMemoryTest, ASmallEnoughAreaIsKept) {
  // A refusal here would throw ProgramExit out of the test and fail it; the empty message text
  // confirms that no warning was given either.
  SaveArea(100, 100, 20, 20, plotkit::kBlue);
  RestoreArea(100, 100);
  EXPECT_EQ(messages, "");
}

}  // namespace
}  // namespace recorder
