#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tool/editor_fixture.h"
#include "textkit/window.h"
#include "tool/editors/editor_entry.h"
#include "tool/editors/editor_fields.h"
#include "tool/editors/editor_frame.h"
#include "tool/parameter_blocks.h"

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
  EXPECT_EQ(At(0, 20, 78), "  Filename : --------.SPM" + std::string(34, ' ') + "SW-Version:******" +
                               std::string(2, ' '));
  EXPECT_EQ(AttrIn(0, 20), Tool().colours.col_status);
  EXPECT_EQ(AttrIn(0, 0), Tool().colours.col_window);
  EXPECT_EQ(AttrAt(0, 1), Tool().colours.col_frame);

  window.Leave();
  EXPECT_EQ(RowText(3), under);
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
  const IntegerField width{2, 26, 2, 2};
  Type("9");
  Then([&] { EXPECT_EQ(At(24, 2, 4), "[79]"); });
  Type({KEY_ENTER});  // 79 is refused here
  Then([&] { EXPECT_EQ(At(24, 2, 4), "[  ]"); });
  Type("12");
  Type({KEY_DOWN});
  const IntegerEntryResult result = IntegerEntry(width, '7', [](int value) { return value >= 1 && value <= 20; });
  EXPECT_EQ(result.value, 12);
  EXPECT_EQ(result.confirm_key, KEY_DOWN);
  EXPECT_EQ(At(24, 2, 4), "[12]");
  EXPECT_EQ(CursorIn(), std::make_pair(26, 2));
}

TEST_F(EditorMachineryTest, ChoiceFieldMarksOneSideAndKnowsWhetherItChanged) {
  EditorWindow window;
  window.Enter({"X", BlockKind::Table, "SW-Version:", std::nullopt}, [] {});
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

}  // namespace
}  // namespace tool
