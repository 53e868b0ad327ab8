/*
 * Drives the ramp editor with scripted keys and checks the screen, the stored block and the
 * kv-factor. A test first queues keys with Type and checks with Then; nothing happens until the
 * editor starts and plays the queue in order, up to the Esc that ends it. Checks inside Then see
 * the screen in mid-run, while those after Run see the stored result, since the window is hidden
 * by then. The seven fields are numbered 0 to 6, with their labels on every second row from 3 to
 * 15.
 */
#include "tool/editors/ramp_editor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "tests/scratch_folder.h"
#include "tests/tool/editor_fixture.h"
#include "tests/tool/screen_golden.h"
#include "tests/tool/scripted_controller.h"
#include "tool/files/working_copy_files.h"
#include "tool/parameter_blocks.h"
#include "tool/startup.h"

namespace tool {
namespace {

using namespace platform::keys;
using platform::KeyCode;
using testing::EditorFixture;
using testing::EditorFixtureBase;

constexpr std::uint8_t kMarker = 0xFE;

class RampEditorTest : public EditorFixture {
 protected:
  // Runs the editor over everything typed so far, then leaves it with Esc.
  void Run() {
    // Esc has to come after all queued keys and outside an open number entry, which ignores it. A
    // script that is not used up shows that the editor left before the end.
    Type({KEY_ESC});
    RampEditorRun();
    EXPECT_TRUE(terminal.ScriptDone());
  }
  // Starting from field 0, n Tabs select field n, provided no integer entry is open: Tab does not
  // close one.
  void Tabs(int n) {
    for (int i = 0; i < n; ++i) Type({KEY_TAB});
  }
  void Keys(const std::vector<KeyCode>& keys) {
    for (const KeyCode key : keys) Type({key});
  }
  std::string Number(int row) const { return At(34, row, 4); }
  // Three digits in columns 34 to 36, the point in 37 and the hundredths in 38 and 39.
  std::string Lag() const { return At(34, 7, 6); }
  std::string Kv() const { return At(57, 7, 4); }
  bool LabelSelected(int row) const {
    return AttrIn(1, row) == Tool().colours.col_selected && AttrIn(31, row) == Tool().colours.col_selected;
  }
  const protocol::RampBlock& Ramp() const { return Blocks().ramp; }
};

// --- the screen as first built ------------------------------------------------------------------

class RampScreenTest : public ::testing::TestWithParam<char>, public EditorFixtureBase {
 protected:
  RampScreenTest() : EditorFixtureBase(kQtamProfile) { UseLanguage(GetParam()); }
};

// Every cell of the first screen: the texts of the language, the defaults in their images, the
// colours of labels, images, units and connectors, the first field selected and the cursor on it.
TEST_P(RampScreenTest, FirstEntryIsTheGoldenScreen) {
  Then([&] {
    testing::ExpectScreenMatchesGolden(terminal, "ramp_editor_" + testing::GoldenCase(profile(), GetParam()));
  });
  Type({KEY_ESC});
  RampEditorRun();
  EXPECT_EQ(Blocks().kv_factor, 4);
}

INSTANTIATE_TEST_SUITE_P(Languages, RampScreenTest, ::testing::Values('d', 'e'),
                         [](const auto& info) { return info.param == 'e' ? "English" : "German"; });

// --- integer entry --------------------------------------------------------------------------------

struct IntegerCase {
  const char* name;
  int field;
  std::vector<KeyCode> keys;
  int max_speed, target_speed, settling_time;
  int selected_after;
};

void PrintTo(const IntegerCase& c, std::ostream* os) { *os << c.name; }

class IntegerEntryTest : public RampEditorTest, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(IntegerEntryTest, StoresOnlyValidNumbersAndMovesOnWithTheConfirmingKey) {
  const IntegerCase& c = GetParam();
  Tabs(c.field);
  Keys(c.keys);
  Then([&] {
    EXPECT_EQ(Number(3), std::string(4 - std::to_string(c.max_speed).size(), ' ') + std::to_string(c.max_speed));
    EXPECT_EQ(Number(5),
              std::string(4 - std::to_string(c.target_speed).size(), ' ') + std::to_string(c.target_speed));
    EXPECT_EQ(Number(11),
              std::string(4 - std::to_string(c.settling_time).size(), ' ') + std::to_string(c.settling_time));
    EXPECT_TRUE(LabelSelected(3 + 2 * c.selected_after));
  });
  Run();
  EXPECT_EQ(Ramp().max_speed, c.max_speed);
  EXPECT_EQ(Ramp().target_speed, c.target_speed);
  EXPECT_EQ(Ramp().settling_time, c.settling_time);
}

// The defaults are maximum 500, target 100 and settling time 0. The maximum takes three digits and
// the settling time four; one more starts a new number, so 1234 in field 0 ends as 4. A target
// above a new maximum is lowered to it: 50 turns 100 into 50, while 600 leaves 100 alone. Enter
// and Down move on and Up moves back, so 3 confirmed with Up in field 1 selects field 0. A refused
// number keeps the entry open, and the next digits begin afresh.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerEntryTest,
    ::testing::Values(
        IntegerCase{"FourthDigitStartsANewNumber", 0, {'1', '2', '3', '4', KEY_ENTER}, 4, 4, 0, 1},
        IntegerCase{"LowerMaximumPullsTheTargetDown", 0, {'5', '0', KEY_ENTER}, 50, 50, 0, 1},
        IntegerCase{"HigherMaximumKeepsTheTarget", 0, {'6', '0', '0', KEY_DOWN}, 600, 100, 0, 1},
        IntegerCase{"ZeroMaximumIsRefused", 0, {'0', KEY_ENTER, '7', KEY_ENTER}, 7, 7, 0, 1},
        IntegerCase{"TabAndEscDoNotConfirm", 0, {'7', KEY_TAB, KEY_ESC, KEY_LEFT, '5', KEY_ENTER}, 75, 75, 0, 1},
        IntegerCase{"TargetUpToTheMaximum", 1, {'5', '0', '0', KEY_ENTER}, 500, 500, 0, 2},
        IntegerCase{"TargetAboveTheMaximumIsRefused", 1, {'5', '0', '1', KEY_ENTER, '3', KEY_UP}, 500, 3, 0, 0},
        IntegerCase{"SettlingTimeTakesFourDigits", 4, {'9', '9', '9', '9', KEY_UP}, 500, 100, 9999, 3},
        IntegerCase{"SettlingTimeFifthDigitStartsAgain", 4, {'1', '2', '3', '4', '5', KEY_ENTER}, 500, 100, 5, 5},
        IntegerCase{"SettlingTimeZeroIsValid", 4, {'0', KEY_ENTER}, 500, 100, 0, 5},
        IntegerCase{"ConfirmWithoutDigitsGoesOn", 0, {'0', KEY_ENTER, KEY_ENTER, '9', KEY_ENTER}, 9, 9, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RampEditorTest, RefusedNumberLeavesTheFieldBlankUntilAValidOne) {
  Type({KEY_TAB});
  Type("999");
  Type({KEY_ENTER});
  Then([&] {
    EXPECT_EQ(Number(5), "    ");
    EXPECT_EQ(Ramp().target_speed, 100);
    EXPECT_TRUE(LabelSelected(5));
  });
  Type({KEY_ENTER});  // nothing typed: still refused
  Then([&] { EXPECT_EQ(Number(5), "    "); });
  Type("2");
  Then([&] { EXPECT_EQ(CursorIn(), std::make_pair(37, 5)); });
  Type({KEY_ENTER});
  Run();
  EXPECT_EQ(Ramp().target_speed, 2);
}

TEST_F(RampEditorTest, DigitsOnChoiceAndFactorFieldsAreIgnored) {
  // Field 3 is a choice, and three more Tabs reach field 6, the standstill factor. Neither opens
  // an entry for a digit, so the Tabs and the Esc that follow still move and leave.
  Tabs(3);
  Type("5");
  Tabs(3);
  Type("7");
  Run();
  EXPECT_EQ(Ramp(), protocol::RampBlock{});
}

TEST_F(RampEditorTest, DigitsTypedAheadInsideAnEntryAreKept) {
  Type({'3'});
  // Enter stores 321 and selects field 1; the Tab after it selects the lag distance, where 12.7
  // becomes 12.75 degrees, or 51 quarters. An entry that dropped waiting keys would lose digits
  // and the confirming Enter.
  terminal.PushKeys({'2', '1', KEY_ENTER});  // typed quickly: waiting already when the entry reads
  Type({KEY_TAB});
  Type({'1'});
  terminal.PushKeys({'2', '.', '7', KEY_ENTER});
  Run();
  EXPECT_EQ(Ramp().max_speed, 321);
  EXPECT_EQ(Ramp().lag_distance, 51);
}

// --- lag distance ---------------------------------------------------------------------------------

struct LagCase {
  const char* name;
  std::vector<KeyCode> keys;
  // The lag distance in quarter degrees, as the block stores it: 12.75 is 51.
  int quarters;
  std::string_view shown;
  int selected_after;
};

void PrintTo(const LagCase& c, std::ostream* os) { *os << c.name; }

class LagDistanceTest : public RampEditorTest, public ::testing::WithParamInterface<LagCase> {};

TEST_P(LagDistanceTest, TakesDegreesInQuarterSteps) {
  Tabs(2);
  Keys(GetParam().keys);
  Then([&] {
    EXPECT_EQ(Lag(), GetParam().shown);
    EXPECT_TRUE(LabelSelected(3 + 2 * GetParam().selected_after));
  });
  Run();
  EXPECT_EQ(Ramp().lag_distance, GetParam().quarters);
}

// After the point one key picks the fraction: 0, 2, 5 and 7 stand for .00, .25, .50 and .75. Other
// digits and a second point are ignored and the last valid key wins, so 12.7 followed by 2 gives
// 12.25, or 49 quarters. Values must lie above 0 and below 360 degrees; the largest is 359.75, or
// 1439. The point already tests the whole part: 400 is refused there, and the 1 after it starts a
// new number. Tab confirms here, unlike in the integer fields.
INSTANTIATE_TEST_SUITE_P(
    Cases, LagDistanceTest,
    ::testing::Values(LagCase{"ThreeQuarters", {'1', '2', '.', '7', KEY_ENTER}, 51, " 12.75", 3},
                      LagCase{"CommaAndTabConfirm", {'1', '2', ',', '5', KEY_TAB}, 50, " 12.50", 3},
                      LagCase{"NoFractionKeyIsZero", {'1', '2', '.', KEY_DOWN}, 48, " 12.00", 3},
                      LagCase{"OtherFractionKeysIgnored", {'1', '2', '.', '3', '9', '.', KEY_ENTER}, 48, " 12.00", 3},
                      LagCase{"LastFractionKeyCounts", {'1', '2', '.', '7', '2', KEY_ENTER}, 49, " 12.25", 3},
                      LagCase{"FractionZero", {'9', '.', '5', '0', KEY_ENTER}, 36, "  9.00", 3},
                      LagCase{"FourthDigitStartsANewNumber", {'1', '2', '3', '4', KEY_ENTER}, 16, "  4.00", 3},
                      LagCase{"ZeroIsRefused", {'0', KEY_ENTER, '5', KEY_ENTER}, 20, "  5.00", 3},
                      LagCase{"ThreeSixtyIsRefused", {'3', '6', '0', KEY_ENTER, '9', '0', KEY_ENTER}, 360, " 90.00", 3},
                      LagCase{"PointAfterTooLargeStartsAgain", {'4', '0', '0', '.', '1', KEY_ENTER}, 4, "  1.00", 3},
                      LagCase{"LargestValue", {'3', '5', '9', '.', '7', KEY_SHIFT_TAB}, 1439, "359.75", 1},
                      LagCase{"UpConfirms", {'5', KEY_UP}, 20, "  5.00", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RampEditorTest, LagDistanceEntryShowsItsDigitsAndCursorAsTyped) {
  Tabs(2);
  Type("12");
  Then([&] {
    EXPECT_EQ(Lag(), " 12   ");
    EXPECT_EQ(CursorIn(), std::make_pair(36, 7));
  });
  Type(".");
  Then([&] {
    EXPECT_EQ(Lag(), " 12.  ");
    EXPECT_EQ(CursorIn(), std::make_pair(38, 7));
  });
  Type("7");
  Then([&] { EXPECT_EQ(Lag(), " 12.75"); });
  Type({KEY_ESC});  // ignored inside the entry
  // Replaces the fraction key 7 rather than adding a digit, so 12.00 degrees is stored as 48.
  Type("0");
  Type({KEY_ENTER});
  Run();
  EXPECT_EQ(Ramp().lag_distance, 48);
}

TEST_F(RampEditorTest, RefusedLagDistanceBlanksTheFieldAndKeepsTheValue) {
  Tabs(2);
  Type("0");
  Type({KEY_ENTER});
  Then([&] {
    EXPECT_EQ(Lag(), "      ");
    // 100 quarters is the default of 25 degrees; a refusal clears only the field on the screen,
    // not the block.
    EXPECT_EQ(Ramp().lag_distance, 100);
  });
  Type("1");
  Type({KEY_ENTER});
  Run();
  EXPECT_EQ(Ramp().lag_distance, 4);
}

// --- kv-factor ------------------------------------------------------------------------------------

TEST_F(RampEditorTest, KvFactorFollowsEveryConfirmedField) {
  Then([&] { EXPECT_EQ(Kv(), "   4"); });  // 100 / 500 * 2047 / 100
  Type("999");
  Type({KEY_ENTER});
  Then([&] { EXPECT_EQ(Kv(), "   2"); });  // 100 / 999 * 2047 / 100 = 2.05
  Type("1");
  Type({KEY_ENTER});
  Type("359.7");
  Type({KEY_ENTER});
  // 1 / 999 * 2047 / 1439 is far below 1, and the factor shown and stored is raised to 1.
  Then([&] { EXPECT_EQ(Kv(), "   1"); });  // the formula gives 0
  Run();
  EXPECT_EQ(Blocks().kv_factor, 1);
}

TEST_F(RampEditorTest, KvFactorShowsFourDigitsRightAligned) {
  Type({KEY_TAB, KEY_TAB});
  Type("1");
  Type({KEY_ENTER});
  Then([&] { EXPECT_EQ(Kv(), " 102"); });  // 100 / 500 * 2047 / 4 = 102.35
  Type({KEY_UP, KEY_UP, KEY_UP});
  Type("10");
  Type({KEY_ENTER});
  // The quotient is 511.75, which is cut, not rounded.
  Then([&] { EXPECT_EQ(Kv(), " 511"); });  // the target follows down to 10: 10 / 10 * 2047 / 4
  Run();
  EXPECT_EQ(Ramp().max_speed, 10);
  EXPECT_EQ(Ramp().target_speed, 10);
}

// --- choices and the standstill factor ------------------------------------------------------------

TEST_F(RampEditorTest, ChoicesMoveTheirMarkerOnlyToTheOtherSide) {
  Tabs(3);
  Then([&] { EXPECT_EQ(CursorIn(), std::make_pair(34, 9)); });
  Type({KEY_RIGHT});
  Then([&] {
    EXPECT_EQ(Ramp().release_control, 1);
    EXPECT_EQ(CharIn(34, 9), ' ');
    EXPECT_EQ(CharIn(60, 9), kMarker);
    EXPECT_EQ(CursorIn(), std::make_pair(60, 9));
  });
  Type({KEY_RIGHT});
  Then([&] { EXPECT_EQ(Ramp().release_control, 1); });
  Type({KEY_LEFT});
  Then([&] {
    EXPECT_EQ(Ramp().release_control, 0);
    EXPECT_EQ(CharIn(34, 9), kMarker);
    EXPECT_EQ(CharIn(60, 9), ' ');
  });
  // The arrow keys leave the selection on field 3, so two Tabs reach field 5, whose marker starts
  // on the right.
  Tabs(2);
  Then([&] { EXPECT_EQ(CursorIn(), std::make_pair(60, 13)); });
  Type({KEY_LEFT});
  Then([&] {
    EXPECT_EQ(CharIn(34, 13), kMarker);
    EXPECT_EQ(CharIn(60, 13), ' ');
  });
  Run();
  EXPECT_EQ(Ramp().switch_off_mode, 0);
}

TEST_F(RampEditorTest, LeftAndRightChangeNothingOnNumberFields) {
  for (int field = 0; field < 3; ++field) {
    Type({KEY_LEFT, KEY_RIGHT});
    Type({KEY_TAB});
  }
  // The loop ends on field 3, a choice that the arrows would change; this Tab passes it by to
  // reach the settling time.
  Tabs(1);
  Type({KEY_RIGHT, KEY_LEFT});
  Run();
  EXPECT_EQ(Ramp(), protocol::RampBlock{});
}

TEST_F(RampEditorTest, StandstillFactorStepsInAscendingOrderAndStopsAtTheEnds) {
  Type({KEY_SHIFT_TAB});  // from field 0 back to the factor
  Then([&] {
    EXPECT_TRUE(LabelSelected(15));
    EXPECT_EQ(CursorIn(), std::make_pair(64, 15));
  });
  Type({KEY_RIGHT});  // 1.00 -> 1.25 on the lower row
  Then([&] {
    EXPECT_EQ(Ramp().standstill_factor, 4);
    EXPECT_EQ(CharIn(64, 15), ' ');
    EXPECT_EQ(CharIn(34, 17), kMarker);
    EXPECT_EQ(CursorIn(), std::make_pair(34, 17));
  });
  Type({KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT});  // to 2.00 and no further
  Then([&] {
    EXPECT_EQ(Ramp().standstill_factor, 7);
    EXPECT_EQ(CharIn(64, 17), kMarker);
    EXPECT_EQ(CharIn(54, 17), ' ');
  });
  for (int i = 0; i < 8; ++i) Type({KEY_LEFT});  // down to 0.25 and no further
  Then([&] {
    EXPECT_EQ(Ramp().standstill_factor, 3);
    EXPECT_EQ(CharIn(34, 15), kMarker);
    EXPECT_EQ(CursorIn(), std::make_pair(34, 15));
    int markers = 0;
    for (int row : {15, 17})
      for (int col : {34, 44, 54, 64}) markers += CharIn(col, row) == kMarker;
    EXPECT_EQ(markers, 1);
  });
  Type({KEY_RIGHT});
  Run();
  EXPECT_EQ(Ramp().standstill_factor, 2);  // 0.50
}

TEST_F(RampEditorTest, FactorOutsideTheEightStepsShowsNoMarkerAndStepsTo100) {
  Blocks().ramp.standstill_factor = 12;  // a controller or file value that names no factor
  Type({KEY_SHIFT_TAB});
  Then([&] {
    for (int row : {15, 17})
      for (int col : {34, 44, 54, 64}) EXPECT_EQ(CharIn(col, row), ' ');
  });
  // With no current factor to step from, Left lands on 1.00, code 0, and the block holds a known
  // code again.
  Type({KEY_LEFT});
  Then([&] { EXPECT_EQ(CharIn(64, 15), kMarker); });
  Run();
  EXPECT_EQ(Ramp().standstill_factor, 0);
}

// --- selection ------------------------------------------------------------------------------------

TEST_F(RampEditorTest, SelectionWrapsBothWaysAndMovesTheHighlight) {
  // Each pair is a key and the field it must select, starting from field 0. Up from 0 wraps to 6,
  // and Down from 6 wraps to 0.
  const std::vector<std::pair<KeyCode, int>> moves{{KEY_DOWN, 1}, {KEY_ENTER, 2}, {KEY_TAB, 3}, {KEY_UP, 2},
                                                   {KEY_SHIFT_TAB, 1}, {KEY_UP, 0}, {KEY_UP, 6}, {KEY_DOWN, 0}};
  for (const auto& [key, field] : moves) {
    Type({key});
    // The field is copied because the check runs inside Run, after this loop has ended. The
    // init-capture is needed because a C++17 lambda cannot capture a structured binding by its
    // name alone.
    Then([this, field = field] {
      for (int f = 0; f < 7; ++f) EXPECT_EQ(LabelSelected(3 + 2 * f), f == field) << "field " << f;
    });
  }
  Type({KEY_F6, KEY_HOME, 'x'});  // ignored
  Then([&] { EXPECT_TRUE(LabelSelected(3)); });
  Run();
}

// --- leaving and coming back ----------------------------------------------------------------------

TEST_F(RampEditorTest, EscHidesTheWindowAndTheNextEntryShowsItAsItWasLeft) {
  const std::string before = RowText(5);
  Type("7");
  Type({KEY_ENTER});
  Tabs(3);  // field 4 selected when leaving
  Run();
  EXPECT_EQ(RowText(5), before);  // the window is off the screen
  EXPECT_EQ(Ramp().max_speed, 7);

  // Changed behind the screen: a rebuilt window would show these.
  Blocks().ramp.max_speed = 321;
  device_version() = "V2.071";
  // The old cells stay, including the target that followed the maximum down to 7, but the version
  // is written anew and the selection goes back to field 0.
  Then([&] {
    EXPECT_EQ(Number(3), "   7");
    EXPECT_EQ(Number(5), "   7");
    EXPECT_EQ(At(70, 20, 6), "V2.071");
    EXPECT_TRUE(LabelSelected(3));
    EXPECT_FALSE(LabelSelected(11));
    EXPECT_EQ(CursorIn(), std::make_pair(37, 3));
  });
  Run();
}

// --- function keys --------------------------------------------------------------------------------

TEST_F(RampEditorTest, KeyHelpShowsUntilAKeyAndLeavesTheScreenAsItWas) {
  std::vector<std::string> screen;
  Then([&] {
    for (int row = 0; row < 25; ++row) screen.push_back(RowText(row));
  });
  Type({KEY_F1});
  Then([&] { testing::ExpectScreenMatchesGolden(terminal, "ramp_key_help"); });
  Type({'q'});
  Then([&] {
    for (int row = 0; row < 25; ++row) EXPECT_EQ(RowText(row), screen[static_cast<std::size_t>(row)]) << row;
  });
  Run();
}

class RampFileKeysTest : public RampEditorTest {
 protected:
  testing_support::ScratchCurrentDirectory dir_;
};

TEST_F(RampFileKeysTest, LoadRedrawsEveryValueAndTheKvFactor) {
  // Every value differs from its default, so a field that is not redrawn shows up in the checks.
  const protocol::RampBlock stored{900, 300, 41, 1, 250, 0, 6};
  const std::vector<std::uint8_t> bytes = controller::EncodeRampFile(stored);
  std::ofstream("LOADME.RPM", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<std::streamsize>(bytes.size()));
  Tabs(4);
  Type({KEY_F2, KEY_ENTER});
  Then([&] {
    EXPECT_EQ(Number(3), " 900");
    EXPECT_EQ(Number(5), " 300");
    EXPECT_EQ(Lag(), " 10.25");
    EXPECT_EQ(CharIn(60, 9), kMarker);
    EXPECT_EQ(CharIn(34, 9), ' ');
    EXPECT_EQ(Number(11), " 250");
    EXPECT_EQ(CharIn(34, 13), kMarker);
    EXPECT_EQ(CharIn(60, 13), ' ');
    EXPECT_EQ(CharIn(54, 17), kMarker);  // 1.75
    EXPECT_EQ(CharIn(64, 15), ' ');
    EXPECT_EQ(Kv(), "  16");  // 300 / 900 * 2047 / 41 = 16.6
    EXPECT_EQ(At(13, 20, 12), "  LOADME.RPM");
    EXPECT_TRUE(LabelSelected(11));  // the selection stays
  });
  Run();
  EXPECT_EQ(Ramp(), stored);
}

TEST_F(RampFileKeysTest, SaveWritesTheEditedBlock) {
  Type("250");
  Type({KEY_ENTER});
  Type({KEY_F3});
  // The name is typed without an ending; .RPM is added, as the status line and the file read back
  // below show.
  Type("EDITED");
  Type({KEY_ENTER});
  Then([&] { EXPECT_EQ(At(13, 20, 12), "  EDITED.RPM"); });
  Run();
  const auto bytes = controller::ReadParameterFileBytes("EDITED.RPM");
  // Stops the test on a failed read, since the next line dereferences the result.
  ASSERT_TRUE(bytes) << bytes.error();
  const auto block = controller::DecodeRampFile(*bytes);
  ASSERT_TRUE(block.has_value());
  EXPECT_EQ(block->max_speed, 250);
  EXPECT_EQ(block->target_speed, 100);
}

TEST_F(RampEditorTest, FailedReceiveLeavesTheScreenAndTheBlockAsTheyWere) {
  ASSERT_EQ(OpenToolPort(), 1);
  Type("7");
  Type({KEY_ENTER});
  std::vector<std::string> screen;
  Then([&] {
    for (int row = 0; row < 25; ++row) screen.push_back(RowText(row));
  });
  Type({KEY_F4});  // nobody answers on the line
  Type({KEY_ENTER});  // acknowledges the error box
  Then([&] {
    for (int row = 0; row < 25; ++row) EXPECT_EQ(RowText(row), screen[static_cast<std::size_t>(row)]) << row;
  });
  Run();
  EXPECT_EQ(Ramp().max_speed, 7);
}

TEST_F(RampEditorTest, SendTransfersTheEditedBlockWithItsKvFactor) {
  testing::ScriptedController controller;  // echoes every byte, as a controller that takes the block
  port.set_peer(&controller);
  ASSERT_EQ(OpenToolPort(), 1);
  Type({KEY_TAB, KEY_TAB});
  Type("2");
  Type({KEY_ENTER});
  Type({KEY_F5});
  Type({KEY_ENTER});  // acknowledges the confirmation
  Run();
  EXPECT_EQ(Blocks().kv_factor, 51);  // 100 / 500 * 2047 / 8
  // Encoded after the run, so it holds the edited block to compare with the bytes that went over
  // the line.
  const std::string record = EncodeRecord(BlockKind::Ramp);
  const std::vector<std::uint8_t>& written = port.written();
  // The length is checked first because the iterators below would otherwise run past the end.
  // Bytes after the record are not compared.
  ASSERT_GE(written.size(), record.size() + 2);
  EXPECT_EQ(std::string(written.begin(), written.begin() + 2), "cR");
  EXPECT_EQ(std::string(written.begin() + 2, written.begin() + 2 + static_cast<long>(record.size())), record);
}

}  // namespace
}  // namespace tool
