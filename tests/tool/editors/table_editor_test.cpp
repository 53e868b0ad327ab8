/*
 * Runs the table editor on a scripted terminal and checks the screen, the table block and the
 * angle table. Keys and checks are queued with Type and Then, and RunEditor adds the closing Esc
 * and plays them. The first entry in a test replaces whatever table the block held by an even one
 * of ten positions, so a test that needs other values brings them in after that, directly, by keys
 * or from a file. The selected field is kept from one entry to the next, so Tab counts start from
 * where the last run ended.
 */
#include "tool/editors/table_editor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "protocol/records.h"
#include "tests/scratch_folder.h"
#include "tests/tool/editor_fixture.h"
#include "tests/tool/screen_golden.h"
#include "tests/tool/scripted_controller.h"
#include "textkit/window.h"
#include "tool/files/working_copy_files.h"
#include "tool/parameter_blocks.h"
#include "tool/startup.h"

namespace tool {
namespace {

using namespace platform::keys;
using platform::KeyCode;
using protocol::ANGLE_UNSET;
using testing::EditorFixtureBase;

// Marks the chosen side of a two-way field: in column 25 for 0 and in column 46 for 1.
constexpr std::uint8_t kMarker = 0xFE;

using TableParam = std::tuple<const BuildProfile*, char>;

class TableEditorTestBase : public EditorFixtureBase {
 protected:
  using EditorFixtureBase::EditorFixtureBase;

  void RunEditor() {
    Type({KEY_ESC});
    TableEditorRun();
    EXPECT_TRUE(terminal.ScriptDone());
  }
  void Tabs(int n) {
    for (int i = 0; i < n; ++i) Type({KEY_TAB});
  }
  // Field n is on row 2 + 2n: the width (0) on row 2, the distribution (5) on row 12, the count
  // (6) on 14, the turns (7) on 16 and the angle table (8) on 18.
  static int Row(int field) { return 2 + 2 * field; }
  bool Selected(int field) const {
    return AttrIn(0, Row(field)) == Tool().colours.col_selected &&
           AttrIn(22, Row(field)) == Tool().colours.col_selected;
  }
  bool CursorOn() const { return (textkit::WinAktiv()->flags & textkit::WIN_CURSOR_ON) != 0; }
  std::string Width() const { return At(24, 2, 4); }
  std::string Count() const { return At(24, 14, 6); }
  std::string Turns() const { return At(24, 16, 5); }
  std::string MaxValue() const { return At(60, 16, 11); }
  protocol::TableBlock& Table() { return Blocks().table; }
};

class TableEditorTest : public ::testing::TestWithParam<TableParam>, public TableEditorTestBase {
 protected:
  TableEditorTest() : TableEditorTestBase(*std::get<0>(GetParam())) { UseLanguage(std::get<1>(GetParam())); }
  std::string Case() const { return testing::GoldenCase(profile(), std::get<1>(GetParam())); }
};

// Every cell of the first screen: the texts of the language, an even table of ten positions in
// its images whatever the block held, the first field selected and the cursor on it.
TEST_P(TableEditorTest, FirstEntryShowsAnEvenTableOfTenPositionsAsTheGoldenScreen) {
  // Values the first entry has to throw away; the angle at index 20 lies beyond the new ten
  // positions and must become unset, not just unused.
  Table().distribution = 1;
  Table().position_count = 30;
  Blocks().angle_table[20] = 77;
  Then([&] { testing::ExpectScreenMatchesGolden(terminal, "table_editor_" + Case()); });
  RunEditor();
  EXPECT_EQ(Table().distribution, 0);
  EXPECT_EQ(Table().position_count, 10);
  EXPECT_EQ(prepared_count(), 10);
  // A turn has 4096 steps, so the last of ten even positions is at 9 * 4096 / 10 = 3686.4, cut to
  // 3686.
  EXPECT_EQ(Blocks().angle_table[9], 3686);
  EXPECT_EQ(Blocks().angle_table[20], ANGLE_UNSET);
}

TEST_P(TableEditorTest, SelectionWrapsOverNineFieldsIsKeptBetweenEntriesAndHidesTheCursorOnTheTable) {
  Type({KEY_UP});
  Then([&] {
    EXPECT_TRUE(Selected(8));
    EXPECT_FALSE(CursorOn());
  });
  Type({KEY_DOWN});
  Then([&] {
    EXPECT_TRUE(Selected(0));
    EXPECT_TRUE(CursorOn());
  });
  Tabs(3);
  Type({KEY_ENTER});  // Enter off the table field acts as Tab
  Then([&] {
    EXPECT_TRUE(Selected(4));
    EXPECT_EQ(CursorIn(), std::make_pair(25, 10));
  });
  Type({KEY_SHIFT_TAB, KEY_SHIFT_TAB});
  RunEditor();
  Table().count_direction = 1;  // the kept window shows what the user left on it
  Then([&] {
    EXPECT_TRUE(Selected(2));
    EXPECT_FALSE(Selected(0));
  });
  Tabs(6);
  RunEditor();
  Then([&] {
    EXPECT_TRUE(Selected(8));
    EXPECT_FALSE(CursorOn());
  });
  RunEditor();
}

TEST_P(TableEditorTest, IntegerEntriesTakeTheirRangesAndTurnsRecomputeTheMaximumPositionValue) {
  Type("80");
  Type({KEY_ENTER});
  Then([&] { EXPECT_EQ(Width(), "[  ]"); });
  Type("79");
  Type({KEY_DOWN});
  Tabs(5);
  Type("721");
  Type({KEY_ENTER});
  Then([&] { EXPECT_EQ(Count(), "[    ]"); });
  Type("720");
  Type({KEY_UP});  // Up confirms and then selects the field before
  Then([&] {
    EXPECT_EQ(Count(), "[ 720]");
    EXPECT_TRUE(Selected(5));
  });
  // Goes from field 5 to the turns at field 7. The maximum is turns * 4096 - 1, so 2 turns give
  // 8.191 and 256, the most that can be typed, give 1.048.575.
  Tabs(2);
  Type("2");
  Type({KEY_ENTER});
  Then([&] {
    EXPECT_EQ(MaxValue(), "[    8.191]");
    EXPECT_TRUE(Selected(8));
  });
  Type({KEY_UP});
  Type("256");
  Type({KEY_ENTER});
  Then([&] { EXPECT_EQ(MaxValue(), "[1.048.575]"); });
  Type({KEY_UP});
  Type("0");
  Type({KEY_ENTER});  // 0 turns are refused
  Type("1234");       // the fourth digit starts a new number
  Type({KEY_ENTER});
  RunEditor();
  EXPECT_EQ(Table().position_width, 79);
  EXPECT_EQ(Table().position_count, 720);
  EXPECT_EQ(Table().turn_count, 4);
}

TEST_P(TableEditorTest, KeysOtherThanDigitsConfirmsAndCursorKeysDropWhatWasTypedAhead) {
  Tabs(6);
  Type("1");
  // Digits typed ahead are taken here: 1, 2 and 3 join to 123, and Home is passed over. Tab throws
  // out the queued 4 and Enter, so the entry stays open until the Enter typed after them.
  terminal.PushKeys({'2', KEY_HOME, '3', KEY_TAB, '4', KEY_ENTER});  // typed ahead: Tab drops the rest
  Type({KEY_ENTER});
  RunEditor();
  EXPECT_EQ(Table().position_count, 123);
}

// One press of a step key: before is written straight into the block, key is pressed on the field,
// and after is what the block must then hold. The field is 0, 6 or 7, the three that
// TableStepTest::Value tells apart; max_value is compared for field 7 alone.
struct StepCase {
  const char* name;
  int field;
  std::int32_t before;
  KeyCode key;
  std::int32_t after;
  const char* max_value = "";  // the turns' largest position value shown after the step
};

// gtest finds this through the type's namespace and prints the case name in its messages instead
// of the raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class TableStepTest : public ::testing::TestWithParam<StepCase>, public TableEditorTestBase {
 protected:
  TableStepTest() : TableEditorTestBase(kQtamProfile) {}
  // A field other than 0 and 6 gives the turns, so callers must keep to 0, 6 and 7. The result is
  // a reference, as the test also writes through it.
  std::int32_t& Value(int field) {
    return field == 0 ? Table().position_width : field == 6 ? Table().position_count : Table().turn_count;
  }
};

// The width steps with the arrow, the count and the turns the other way round. A value at or beyond
// the limit in the step's direction (a file can bring any) stays as it is.
TEST_P(TableStepTest, StepsWithinTheLimitsAndLeavesAValueBeyondThemAlone) {
  const StepCase& c = GetParam();
  RunEditor();  // the first entry sets the table up; the value under test comes after it
  Value(c.field) = c.before;
  // The first run ended on field 0 and the selection is kept, so the number of Tabs is the field
  // number itself.
  Tabs(c.field);
  Type({c.key});
  Then([&] {
    const std::string shown = c.field == 0 ? Width() : c.field == 6 ? Count() : Turns();
    const std::size_t cells = c.field == 0 ? 2 : c.field == 6 ? 4 : 3;
    const std::string number = std::to_string(c.after);
    // The number is right-aligned in its cells, and one that does not fit shows as asterisks: a
    // width of 100 in two cells gives **, and 99 fits again.
    const std::string image =
        number.size() > cells ? std::string(cells, '*') : std::string(cells - number.size(), ' ') + number;
    EXPECT_EQ(shown, "[" + image + "]");
    if (c.field == 7) {
      EXPECT_EQ(MaxValue(), c.max_value);
    }
  });
  RunEditor();
  EXPECT_EQ(Value(c.field), c.after);
}

// Stepping up stops at 255 turns although 256 can be typed, so from 256 only the step down has an
// effect. The maximum is again turns * 4096 - 1: 255 turns give 1.044.479, and a turn count of 0
// gives -1.
INSTANTIATE_TEST_SUITE_P(
    Steppers, TableStepTest,
    ::testing::Values(StepCase{"WidthLeftAtOneStays", 0, 1, KEY_LEFT, 1},
                      StepCase{"WidthRightUpTo79", 0, 78, KEY_RIGHT, 79},
                      StepCase{"WidthRightAt79Stays", 0, 79, KEY_RIGHT, 79},
                      StepCase{"WidthAbove79StaysOnRight", 0, 100, KEY_RIGHT, 100},
                      StepCase{"WidthAbove79StepsDownOnLeft", 0, 100, KEY_LEFT, 99},
                      StepCase{"CountLeftIncreases", 6, 10, KEY_LEFT, 11},
                      StepCase{"CountLeftAt720Stays", 6, 720, KEY_LEFT, 720},
                      StepCase{"CountOf1000StaysOnLeft", 6, 1000, KEY_LEFT, 1000},
                      StepCase{"CountRightAtOneStays", 6, 1, KEY_RIGHT, 1},
                      StepCase{"TurnsLeftAt255Stays", 7, 255, KEY_LEFT, 255, "[1.044.479]"},
                      StepCase{"TurnsLeftAt256Stays", 7, 256, KEY_LEFT, 256, "[1.048.575]"},
                      StepCase{"TurnsRightAt256StepsDown", 7, 256, KEY_RIGHT, 255, "[1.044.479]"},
                      StepCase{"TurnsRightAtOneStays", 7, 1, KEY_RIGHT, 1, "[    4.095]"},
                      StepCase{"TurnsOfZeroStayOnRight", 7, 0, KEY_RIGHT, 0, "[       -1]"}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_P(TableEditorTest, TheAngleTableOpensFromItsFieldWithEnterAndFromAnyFieldWithT) {
  // Filled by one check while the editor runs and compared by a later one, so it has to live
  // outside both.
  std::vector<std::string> editor;
  Type({KEY_TAB, KEY_TAB});
  Then([&] { editor = Screen(); });
  Type({'t'});
  Then([&] {
    EXPECT_EQ(Text(27, 5, 25), English() ? "  A N G L E   T A B L E  " : "W I N K E L T A B E L L E");
    EXPECT_EQ(AttrIn(0, Row(2)), Tool().colours.col_window) << "the label it was opened from is dimmed";
    EXPECT_EQ(AttrIn(0, Row(8)), Tool().colours.col_window);
  });
  Type({KEY_ESC});
  Then([&] {
    EXPECT_EQ(Screen(), editor);
    EXPECT_TRUE(Selected(2));
  });
  // Three Ups from field 2 pass 1 and 0 and wrap to 8, the field on which Enter opens the table.
  Type({KEY_UP, KEY_UP, KEY_UP, KEY_ENTER});
  Then([&] {
    EXPECT_EQ(Text(27, 5, 25), English() ? "  A N G L E   T A B L E  " : "W I N K E L T A B E L L E");
    EXPECT_EQ(AttrIn(0, Row(8)), Tool().colours.col_window);
  });
  Type({KEY_ENTER});  // leaves the even table
  Then([&] {
    EXPECT_TRUE(Selected(8));
    EXPECT_FALSE(CursorOn());
  });
  RunEditor();
}

// The QTEM build has model code 3: no transfer lines.
TEST_P(TableEditorTest, KeyHelpShowsTheTransferLinesOfTheBuildsModelCode) {
  Type({KEY_F1});
  Then([&] { testing::ExpectScreenMatchesGolden(terminal, "table_key_help_" + Case()); });
  Type({'x'});
  RunEditor();
}

// --- files and transfers --------------------------------------------------------------------------

class TableFileKeysTest : public ::testing::Test, public TableEditorTestBase {
 protected:
  TableFileKeysTest() : TableEditorTestBase(kQtamProfile) {}
  testing_support::ScratchCurrentDirectory dir_;
};

// F3 prepares first: the count lowered after the even table keeps the first eight values as typed
// ones, and the file holds just those.
TEST_F(TableFileKeysTest, SaveAndLoadKeepTheTableAndLoadRedrawsEveryValue) {
  Tabs(5);
  Type({KEY_RIGHT});                      // distribution according to table
  Type({KEY_TAB, KEY_RIGHT, KEY_RIGHT});  // 8 positions
  Type({KEY_F3});
  Type("HAND");
  Type({KEY_ENTER});
  RunEditor();
  const auto bytes = controller::ReadParameterFileBytes("HAND.TBM");
  ASSERT_TRUE(bytes) << bytes.error();
  // Each angle takes 4 bytes and only the 8 counted ones are written, which makes 74 bytes; all
  // ten of the former table would make 82.
  EXPECT_EQ(bytes->size(), 10u + 32 + 4 * 8);
  const auto saved = controller::DecodeTableFile(*bytes);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->block.position_count, 8);
  EXPECT_EQ(saved->block.distribution, 1);
  // 7 * 4096 / 10 = 2867 is the value from the table of ten. Spread anew over eight positions it
  // would be 3584.
  EXPECT_EQ(saved->angles[7], 2867) << "the even table of ten stays as typed values";

  // The width, distribution, count and turns all differ from those in the file (1, 1, 8 and 1), so
  // what is checked below must have come from the load and been drawn again.
  Table() = protocol::TableBlock{5, 1, 1, 1, 1, 0, 200, 3};
  Type({KEY_F2, KEY_ENTER});
  Then([&] {
    EXPECT_EQ(Width(), "[ 1]");
    EXPECT_EQ(CharIn(46, 4), ' ');
    EXPECT_EQ(CharIn(25, 4), kMarker);
    EXPECT_EQ(CharIn(46, 12), kMarker);
    EXPECT_EQ(Count(), "[   8]");
    EXPECT_EQ(Turns(), "[  1]");
    EXPECT_EQ(MaxValue(), "[    4.095]");
    EXPECT_EQ(At(13, 20, 12), "    HAND.TBM");
    EXPECT_TRUE(Selected(6));
  });
  Type({KEY_F2, KEY_ESC});  // nothing loaded: the values are drawn again all the same
  Then([&] { EXPECT_EQ(Count(), "[   8]"); });
  RunEditor();
}

// A file can hold any turn count; one that no table has is refused in its box (closed by its OK),
// and the screen keeps the values it showed.
TEST_F(TableFileKeysTest, AFilesHugeTurnCountIsRefusedAndTheScreenKeepsItsValues) {
  RunEditor();
  // Encoding does not check the range, so it can write a turn count that loading refuses.
  const std::vector<std::uint8_t> bytes = controller::EncodeTableFile({1, 0, 0, 0, 0, 0, 10, 2147483647}, {});
  std::ofstream("HUGE.TBM", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  Type({KEY_F2, KEY_ENTER});
  Then([&] {
    EXPECT_EQ(Text(28, 12, 23), "turn_count = 2147483647") << "the box names the field and its value";
  });
  Type({KEY_ENTER});
  Then([&] {
    EXPECT_EQ(MaxValue(), "[    4.095]");
    EXPECT_EQ(Turns(), "[  1]");
    EXPECT_EQ(At(45, 16, 15), "max.Pos.Wert : ");
  });
  RunEditor();
  EXPECT_EQ(Table().turn_count, 1);
}

TEST_F(TableFileKeysTest, SendPreparesTheTableFirstAndAFailedReceiveKeepsTheScreen) {
  testing::ScriptedController controller;  // echoes every byte, as a controller that takes the block
  port.set_peer(&controller);
  ASSERT_EQ(OpenToolPort(), 1);
  Tabs(6);
  Type("4");
  Type({KEY_ENTER});
  Type({KEY_F5});
  Type({KEY_ENTER});
  RunEditor();
  const std::string sent = controller.received_text();
  ASSERT_GE(sent.size(), 2 + protocol::TableRecordLength(4));
  EXPECT_EQ(sent.substr(0, 2), "cT");
  // The four angles follow nine other characters of the record, six hex digits each, with : to ?
  // for 10 to 15. 000<00 is 0C00h = 3072, so the spacing is that of four positions, 4096 / 4 =
  // 1024, and not that of the ten from the first entry.
  EXPECT_EQ(sent.substr(2 + 9, 24),
            "000000"
            "000400"
            "000800"
            "000<00");  // 0, 1024, 2048, 3072

  port.set_peer(nullptr);
  std::vector<std::string> screen;
  // Taken inside the second entry, before F4, so it is the picture the failed receive must leave.
  Then([&] { screen = Screen(); });
  Type({KEY_F4});     // nobody answers on the line
  Type({KEY_ENTER});  // acknowledges the error box
  Then([&] { EXPECT_EQ(Screen(), screen); });
  RunEditor();
  EXPECT_EQ(Table().position_count, 4);
}

TEST_F(TableFileKeysTest, ReceiveRedrawsTheControllersTable) {
  // In order: the width, four two-way fields, the distribution, the count and the turns. The ones
  // at fields 1, 3 and 5 must show their marker in column 46, on rows 4, 8 and 12.
  protocol::TableBlock block{12, 1, 0, 1, 0, 1, 3, 2};
  protocol::AngleTable angles{};
  angles = {5, 6, 7};
  const std::string record = protocol::EncodeTableRecord("RX", block, angles);
  testing::ScriptedController controller('T', testing::ControllerReply("SIM4.0", record));
  port.set_peer(&controller);
  ASSERT_EQ(OpenToolPort(), 1);
  Type({KEY_F4});
  Type({KEY_ENTER});
  Then([&] {
    EXPECT_EQ(Width(), "[12]");
    EXPECT_EQ(CharIn(46, 4), kMarker);
    EXPECT_EQ(CharIn(46, 8), kMarker);
    EXPECT_EQ(CharIn(46, 12), kMarker);
    EXPECT_EQ(Count(), "[   3]");
    EXPECT_EQ(MaxValue(), "[    8.191]");
    EXPECT_EQ(At(70, 20, 6), "SIM4.0");
  });
  RunEditor();
  EXPECT_EQ(Blocks().angle_table[2], 7);
  // Past the three received positions the table is marked unset; 0 would be a real angle.
  EXPECT_EQ(Blocks().angle_table[3], ANGLE_UNSET);
}

INSTANTIATE_TEST_SUITE_P(BuildsAndLanguages, TableEditorTest,
                         ::testing::Combine(::testing::Values(&kQtamProfile, &kQtemProfile),
                                            ::testing::Values('d', 'e')),
                         [](const ::testing::TestParamInfo<TableParam>& info) {
                           return std::string(std::get<0>(info.param)->program_name) +
                                  (std::get<1>(info.param) == 'e' ? "English" : "German");
                         });

}  // namespace
}  // namespace tool
