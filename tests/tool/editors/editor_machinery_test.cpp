/*
 * Checks the parts that the parameter editors share: the framed window, the field selection, the
 * integer entry, the two-sided choice and the number texts. Tests that draw enter an EditorWindow
 * first, then compare screen cells, colours and the cursor. Entry tests queue their whole script
 * before calling the entry: Type supplies keys the entry waits for, Then slips a check in between,
 * and PushKeys places keys that are waiting already. The last test runs the complete editors, each
 * in two sessions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tool/editor_fixture.h"
#include "textkit/window.h"
#include "tool/editors/editor_entry.h"
#include "tool/editors/editor_fields.h"
#include "tool/editors/editor_frame.h"
#include "tool/editors/editor_help.h"
#include "tool/editors/ramp_editor.h"
#include "tool/editors/switch_point_editor.h"
#include "tool/editors/table_editor.h"
#include "tool/parameter_blocks.h"
#include "tool/session.h"

namespace tool {
namespace {

using namespace platform::keys;
using testing::EditorFixture;

class EditorMachineryTest : public EditorFixture {};

TEST_F(EditorMachineryTest, FrameIsBuiltOnceAndShownAgainWithTheNewVersion) {
  EditorWindow window;
  const EditorFrame frame{"S W", BlockKind::SwitchPoints, "SW-Version:", 17};
  int builds = 0;
  const std::string under = RowText(3);
  window.Enter(frame, [&] {
    ++builds;
    textkit::ViewPutString(1, 3, "typed");
  });
  EXPECT_EQ(At(17, 0, 3), "S W");
  // The line is 78 cells wide: 25 for the file name, with dashes while there is none, 34 blanks,
  // 11 for the label, 6 for the version and 2 blanks. The version therefore starts at column 70,
  // where the check after re-entry looks for it.
  EXPECT_EQ(At(0, 20, 78), "  Filename : --------.SPM" + std::string(34, ' ') + "SW-Version:******" +
                               std::string(2, ' '));
  EXPECT_EQ(AttrIn(0, 20), Tool().colours.col_status);
  EXPECT_EQ(AttrIn(0, 0), Tool().colours.col_window);
  EXPECT_EQ(AttrAt(0, 1), Tool().colours.col_frame);

  window.Leave();
  EXPECT_EQ(RowText(3), under);
  // Changed while the window is hidden. Re-entry keeps the cells already drawn and skips the
  // builder, yet writes the version again, so "typed" stays and the new version shows.
  device_version() = "AB1234";
  window.Enter(frame, [&] { ++builds; });
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(At(1, 3, 5), "typed");
  EXPECT_EQ(At(70, 20, 6), "AB1234");
  EXPECT_NE(textkit::WinAktiv()->flags & textkit::WIN_CURSOR_ON, 0);
}

TEST_F(EditorMachineryTest, UntitledColumnCentresTheTitleAndTheStatusLineNamesTheKind) {
  EditorWindow window;
  window.Enter({"T A B", BlockKind::Table, "SW-Version:", std::nullopt}, [] {});
  EXPECT_EQ(At(38, 0, 5), "T A B");  // 40 - 5 / 2
  EXPECT_EQ(At(2, 20, 23), "Filename : --------.TBM");
}

TEST_F(EditorMachineryTest, SelectionMovesTheHighlightOfAnyLabelWidth) {
  EditorWindow window;
  window.Enter({"X", BlockKind::Table, "SW-Version:", std::nullopt}, [] {});
  // The labels start at column 0 and are 23 wide, so columns 0 to 22 carry the highlight and
  // column 23 keeps the window colour. Selecting the second field also has to restore the first
  // one's row.
  FieldSelection selection({0, 23});
  selection.Select(0, 2, 26);
  selection.Select(4, 10, 25);
  EXPECT_EQ(selection.current(), 4);
  EXPECT_EQ(AttrIn(0, 2), Tool().colours.col_window);
  EXPECT_EQ(AttrIn(22, 2), Tool().colours.col_window);
  EXPECT_EQ(AttrIn(0, 10), Tool().colours.col_selected);
  EXPECT_EQ(AttrIn(22, 10), Tool().colours.col_selected);
  EXPECT_EQ(AttrIn(23, 10), Tool().colours.col_window);
  EXPECT_EQ(CursorIn(), std::make_pair(25, 10));
}

TEST(StepField, WrapsBothWays) {
  EXPECT_EQ(StepField(6, +1, 7), 0);
  EXPECT_EQ(StepField(0, -1, 7), 6);
  EXPECT_EQ(StepField(3, -1, 9), 2);
  EXPECT_EQ(StepField(8, +1, 9), 0);
}

TEST_F(EditorMachineryTest, IntegerEntryOfTwoDigitsEndsAtItsOwnColumn) {
  EditorWindow window;
  window.Enter({"X", BlockKind::Table, "SW-Version:", std::nullopt}, [] {});
  textkit::ViewPutString(24, 2, "[ 1]");
  // Row 2, last digit in column 26, two cells, two digits: the number fills columns 25 and 26,
  // between the brackets at 24 and 27.
  const IntegerField width{2, 26, 2, 2};
  Type("9");
  Then([&] { EXPECT_EQ(At(24, 2, 4), "[79]"); });
  Type({KEY_ENTER});  // 79 is refused here
  Then([&] { EXPECT_EQ(At(24, 2, 4), "[  ]"); });
  Type("12");
  Type({KEY_DOWN});
  // The '7' counts as the first digit, so the typed 9 makes 79. The callback refuses that, the
  // field goes blank and the entry keeps waiting until 12 passes. The confirming key is returned
  // too, so the caller can tell which way to move.
  const IntegerEntryResult result = IntegerEntry(width, '7', [](int value) { return value >= 1 && value <= 20; });
  EXPECT_EQ(result.value, 12);
  EXPECT_EQ(result.confirm_key, KEY_DOWN);
  EXPECT_EQ(At(24, 2, 4), "[12]");
  EXPECT_EQ(CursorIn(), std::make_pair(26, 2));
}

TEST_F(EditorMachineryTest, ChoiceFieldMarksOneSideAndKnowsWhetherItChanged) {
  EditorWindow window;
  window.Enter({"X", BlockKind::Table, "SW-Version:", std::nullopt}, [] {});
  // Row 4, with side 0 at column 25 and side 1 at column 46. Press returns true only if the key
  // moved the marker, so Right on side 1 gives false, and so does Up.
  ChoiceField choice(4, 25, 46);
  choice.Show(1);
  EXPECT_EQ(CharIn(46, 4), 0xFE);
  EXPECT_EQ(CharIn(25, 4), ' ');
  EXPECT_FALSE(choice.Press(KEY_RIGHT));
  EXPECT_FALSE(choice.Press(KEY_UP));
  EXPECT_TRUE(choice.Press(KEY_LEFT));
  EXPECT_EQ(choice.shown(), 0);
  EXPECT_EQ(CharIn(25, 4), 0xFE);
  EXPECT_EQ(CharIn(46, 4), ' ');
  EXPECT_EQ(CursorIn(), std::make_pair(25, 4));
}


TEST_F(EditorMachineryTest, FrameWithoutAFileShowsOnlyTheVersionAndARemovedWindowIsBuiltAgain) {
  EditorWindow window;
  const EditorFrame frame{"Z P", std::nullopt, "SW-Version:", 21};
  const std::string under = RowText(3);
  int builds = 0;
  window.Enter(frame, [&] {
    ++builds;
    textkit::ViewPutString(1, 3, "typed");
  });
  // Without a block kind the file name part is blank but the version keeps its place: 59 blanks
  // stand for the 25 cells of the name and the 34 of the gap.
  EXPECT_EQ(At(0, 20, 78), std::string(59, ' ') + "SW-Version:******" + std::string(2, ' '));
  EXPECT_EQ(AttrIn(2, 20), Tool().colours.col_status);
  window = EditorWindow{};  // the window goes with the EditorWindow that held it
  EXPECT_EQ(RowText(3), under);
  // Unlike a return after Leave, this entry finds no window to show again, so the builder runs a
  // second time. It writes nothing here, which leaves row 3 blank.
  window.Enter(frame, [&] { ++builds; });
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(At(1, 3, 5), std::string(5, ' ')) << "a removed screen starts afresh";
  EXPECT_EQ(At(21, 0, 3), "Z P");
}

TEST_F(EditorMachineryTest, AFieldWithoutCursorColumnSwitchesTheCursorOffAndTheNextOneOnAgain) {
  EditorWindow window;
  window.Enter({"X", BlockKind::Table, "SW-Version:", std::nullopt}, [] {});
  FieldSelection selection({0, 23});
  selection.Select(8, 18, std::nullopt);
  EXPECT_EQ(textkit::WinAktiv()->flags & textkit::WIN_CURSOR_ON, 0);
  EXPECT_EQ(AttrIn(0, 18), Tool().colours.col_selected);
  selection.Select(0, 2, 26);
  EXPECT_NE(textkit::WinAktiv()->flags & textkit::WIN_CURSOR_ON, 0);
  EXPECT_EQ(AttrIn(0, 18), Tool().colours.col_window);
  EXPECT_EQ(CursorIn(), std::make_pair(26, 2));
}

TEST(TransferHelpName, FollowsTheModelCode) {
  EXPECT_EQ(TransferHelpName(0), "QTE");
  EXPECT_EQ(TransferHelpName(1), "QTA");
  EXPECT_EQ(TransferHelpName(2), "QTAM");
  EXPECT_EQ(TransferHelpName(4), "QTAM");
  EXPECT_EQ(TransferHelpName(3), std::nullopt);
  EXPECT_EQ(TransferHelpName(-1), std::nullopt);
}

TEST(ThousandsDots, GroupsEveryThreeDigitsWithMoreInFront) {
  EXPECT_EQ(ThousandsDots(0), "0");
  EXPECT_EQ(ThousandsDots(409), "409");
  EXPECT_EQ(ThousandsDots(4095), "4.095");
  EXPECT_EQ(ThousandsDots(65535), "65.535");
  EXPECT_EQ(ThousandsDots(1048575), "1.048.575");
  EXPECT_EQ(ThousandsDots(-4097), "-4.097");
  // The magnitude of INT64_MIN does not fit in an int64_t, so negating the value first would
  // overflow.
  EXPECT_EQ(ThousandsDots(INT64_MIN), "-9.223.372.036.854.775.808");
  EXPECT_EQ(GroupThousands("0012"), "0.012");
}

TEST_F(EditorMachineryTest, ATextWiderThanItsFieldFillsTheFieldWithStarsAndNothingBeyond) {
  EditorWindow window;
  window.Enter({"X", BlockKind::Table, "SW-Version:", std::nullopt}, [] {});
  textkit::ViewPutString(60, 16, "[         ]");
  // With its dots the number has 17 characters for 9 cells, so stars replace it and no cut-off
  // number can be misread as a smaller one. 1.048.575 has exactly 9 characters and still fits
  // between the brackets.
  ShowRightAligned(16, 69, 9, ThousandsDots(8796093022207));
  EXPECT_EQ(At(60, 16, 11), "[*********]");
  ShowRightAligned(16, 69, 9, ThousandsDots(1048575));
  EXPECT_EQ(At(60, 16, 11), "[1.048.575]");
}

// The rules of the switch-point and angle entries: only Enter and Down confirm, the digits show
// with thousands dots, and keys typed ahead are dropped before every key.
class RuledEntryTest : public EditorMachineryTest {
 protected:
  RuledEntryTest() { window.Enter({"X", BlockKind::SwitchPoints, "SW-Version:", std::nullopt}, [] {}); }
  IntegerEntryResult Run(const EntryRules& rules) {
    return IntegerEntry(kField, '1', [](int value) { return value <= 65535; }, rules);
  }
  static constexpr IntegerField kField{3, 45, 9, 7};
  // In order: whether Up confirms too, when waiting keys are dropped, whether thousands dots show,
  // and whether the entry may end without a number.
  static constexpr EntryRules kSwitchRules{false, TypeAhead::DroppedOnEveryKey, true, false};
  EditorWindow window;
};

TEST_F(RuledEntryTest, DigitsTypedAheadAreDroppedAndOnlyTheWaitedForOnesCount) {
  terminal.PushKeys({'2', '3'});  // typed ahead of the entry's first wait
  Type("4");
  Then([&] { EXPECT_EQ(At(37, 3, 9), "       14"); });
  Type("567");
  Then([&] { EXPECT_EQ(At(37, 3, 9), "   14.567"); });
  Type({KEY_UP, KEY_ESC, KEY_TAB});  // none of them confirms or ends the entry
  Type({KEY_ENTER});
  const IntegerEntryResult result = Run(kSwitchRules);
  EXPECT_EQ(result.value, 14567);
  EXPECT_EQ(result.confirm_key, KEY_ENTER);
  EXPECT_EQ(CursorIn(), std::make_pair(45, 3));
}

TEST_F(RuledEntryTest, ARefusedNumberBlanksAndAConfirmWithoutDigitsWaitsForOne) {
  Type("00000");  // 100000
  Type({KEY_ENTER});
  Then([&] { EXPECT_EQ(At(37, 3, 9), std::string(9, ' ')); });
  Type({KEY_DOWN});
  Type("1234567");
  Then([&] { EXPECT_EQ(At(37, 3, 9), "1.234.567"); });
  Type("8");  // the eighth digit starts a new number
  Then([&] { EXPECT_EQ(At(37, 3, 9), "        8"); });
  Type({KEY_DOWN});
  const IntegerEntryResult result = Run(kSwitchRules);
  EXPECT_EQ(result.value, 8);
  EXPECT_EQ(result.confirm_key, KEY_DOWN);
}

TEST_F(RuledEntryTest, AnEntryThatMayEndWithoutNumberEndsOnSpaceOrOnAnEmptyConfirm) {
  constexpr EntryRules kAngleRules{false, TypeAhead::DroppedOnEveryKey, true, true};
  Type("2");
  Type({' '});
  const IntegerEntryResult space = Run(kAngleRules);
  EXPECT_EQ(space.value, std::nullopt);
  EXPECT_EQ(space.confirm_key, ' ');
  Type("99999");  // 1999999 is refused, then Enter finds no digits
  // The first Enter is refused and blanks the field; only the second, with no digits left, ends
  // the entry without a value.
  Type({KEY_ENTER, KEY_ENTER});
  const IntegerEntryResult empty = Run(kAngleRules);
  EXPECT_EQ(empty.value, std::nullopt);
  EXPECT_EQ(empty.confirm_key, KEY_ENTER);
}

TEST_F(RuledEntryTest, OtherKeysDropTheTypeAheadWhileCursorKeysLeaveIt) {
  constexpr EntryRules kTableRules{true, TypeAhead::DroppedOnOtherKeys, false, false};
  // Left is ignored and keeps the waiting keys, so the opening 1 grows to 123. Tab does not
  // confirm but clears what waits behind it, so 4 and 5 are lost before Up confirms.
  terminal.PushKeys({'2', KEY_LEFT, '3', KEY_TAB, '4', '5'});  // all typed ahead
  Type({KEY_UP});
  const IntegerEntryResult result = Run(kTableRules);
  EXPECT_EQ(result.value, 123);
  EXPECT_EQ(result.confirm_key, KEY_UP);
}

// Each session's editors build their screens anew: none of them reaches for the window it had in
// an earlier session, which went with that session's kit.
TEST(EditorSessions, EachSessionBuildsTheEditorsScreensAnew) {
  struct Editor {
    const char* name;
    void (*run)();
    std::string_view title;
  };
  const Editor editors[] = {{"ramp", RampEditorRun, "R A M P E N P A R A M E T E R"},
                            {"table", TableEditorRun, "T A B E L L E N P A R A M E T E R"},
                            {"switch points", SwitchPointEditorRun, "S C H A L T P U N K T E"}};
  for (const Editor& editor : editors) {
    for (int session = 1; session <= 2; ++session) {
      platform::MemoryTerminal terminal;
      platform::FakeClock clock;
      textkit::KitSession kit(terminal, clock);
      const ToolSession tool(kQtamProfile);
      bool shown = false;
      // Queued before Esc so that it runs while the editor is on the screen. Terminal row 2 is the
      // window's title row.
      terminal.PushAction([&] { shown = terminal.Row(2).find(editor.title) != std::string::npos; });
      terminal.PushKey(KEY_ESC);
      editor.run();
      EXPECT_TRUE(shown) << editor.name << " editor, session " << session;
    }
  }
}

}  // namespace
}  // namespace tool
