/*
 * Drives the switch point editor through a scripted terminal and checks what it draws and what it
 * stores. Type and Then only queue keys and screen checks; nothing happens until Run adds a
 * closing Esc and calls the editor, which works through the queue and returns. Checks of the live
 * screen therefore sit inside Then, while the parameter block is read after Run. A second Run in
 * one test is a new entry into the editor with the same block.
 */
#include "tool/editors/switch_point_editor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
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
using testing::EditorFixtureBase;

// Both builds in both languages: the screen behaves the same in each.
using SwitchParam = std::tuple<const BuildProfile*, char>;

class SwitchPointEditorTest : public ::testing::TestWithParam<SwitchParam>, public EditorFixtureBase {
 protected:
  SwitchPointEditorTest() : EditorFixtureBase(*std::get<0>(GetParam())) {
    UseLanguage(std::get<1>(GetParam()));
  }

  // Runs the editor over everything typed so far, then leaves it with Esc.
  void Run() {
    // The script must end with the Esc that leaves the editor; ScriptDone then fails the test if
    // the editor returned with keys or checks still queued.
    Type({KEY_ESC});
    SwitchPointEditorRun();
    EXPECT_TRUE(terminal.ScriptDone());
  }
  std::string Case() const { return testing::GoldenCase(profile(), std::get<1>(GetParam())); }
  // The points stand four rows apart from row 3, so points 0 to 3 are on rows 3, 7, 11 and 15.
  static int Row(int point) { return 4 * point + 3; }
  std::string Position(int point) const { return At(37, Row(point), 9); }
  char Logic(int point) const { return static_cast<char>(CharIn(61, Row(point))); }
  // The highlight is probed at its ends, columns 1 and 15; column 16 must already have the plain
  // window colour, so a bar that is too wide fails as well.
  bool Selected(int point) const {
    return AttrIn(1, Row(point)) == Tool().colours.col_selected &&
           AttrIn(15, Row(point)) == Tool().colours.col_selected &&
           AttrIn(16, Row(point)) == Tool().colours.col_window;
  }
  protocol::SwitchPoint& Point(int point) {
    return Blocks().switch_points.points[static_cast<std::size_t>(point)];
  }
};

// Every cell of the screen: the four points with their images, one of them set, the status line,
// the first point selected and the cursor on its position.
TEST_P(SwitchPointEditorTest, ScreenIsTheGoldenScreen) {
  Point(2).position = 4095;
  Point(2).logic = 1;
  Then([&] { testing::ExpectScreenMatchesGolden(terminal, "switch_point_editor_" + Case()); });
  Run();
}

TEST_P(SwitchPointEditorTest, SelectionWrapsBothWaysAndEveryEntryStartsOnL1) {
  Type({KEY_TAB, KEY_ENTER, KEY_DOWN});
  Then([&] { EXPECT_TRUE(Selected(3)); });
  Type({KEY_DOWN});
  Then([&] {
    EXPECT_TRUE(Selected(0));
    EXPECT_FALSE(Selected(3));
  });
  Type({KEY_UP});
  Then([&] { EXPECT_TRUE(Selected(3)); });
  Type({KEY_SHIFT_TAB});
  Then([&] {
    EXPECT_TRUE(Selected(2));
    // Point 2 is on row 11, and column 45 is the last of the nine position cells from column 37,
    // where the right-aligned number ends.
    EXPECT_EQ(CursorIn(), std::make_pair(45, 11));
  });
  Run();
  Then([&] { EXPECT_TRUE(Selected(0)); });
  Run();
}

TEST_P(SwitchPointEditorTest, PositionEntryTakesUpTo65535WithThousandsDotsAndThenMovesOn) {
  Type("65536");
  Type({KEY_ENTER});
  Then([&] { EXPECT_EQ(Position(0), std::string(9, ' ')) << "refused: blanked, the entry goes on"; });
  Type({KEY_ENTER, KEY_ESC, KEY_UP, KEY_TAB});  // no digits, and no key but a confirm ends it
  Then([&] {
    EXPECT_EQ(Position(0), std::string(9, ' '));
    EXPECT_TRUE(Selected(0));
  });
  Type("65535");
  Then([&] { EXPECT_EQ(Position(0), "   65.535"); });
  // A Down that confirms the entry also makes its normal move, to point 1, and not a further one.
  Type({KEY_DOWN});
  Then([&] {
    EXPECT_EQ(Position(0), "   65.535");
    EXPECT_TRUE(Selected(1));
  });
  Type("12345678");  // the eighth digit starts a new number
  Type({KEY_ENTER});
  Type("0");
  Type({KEY_ENTER});
  Then([&] { EXPECT_EQ(Position(2), "        0"); });
  Run();
  EXPECT_EQ(Point(0).position, 65535);
  EXPECT_EQ(Point(1).position, 8);
  EXPECT_EQ(Point(2).position, 0);
}

TEST_P(SwitchPointEditorTest, KeysTypedAheadOfThePositionEntryAreDropped) {
  Type("1");
  // PushKeys queues the three keys at once, so they are already there when the digit 1 opens the
  // entry. They are thrown away, Enter included, and the 4 typed later joins the 1 to give 14.
  terminal.PushKeys({'2', '3', KEY_ENTER});  // typed ahead, before the entry waits
  Type("4");
  Type({KEY_ENTER});
  Run();
  EXPECT_EQ(Point(0).position, 14);
}

TEST_P(SwitchPointEditorTest, SpaceTogglesPgUpAndPgDnSetTheLogic) {
  Type({' '});
  Then([&] { EXPECT_EQ(Logic(0), '1'); });
  Type({' '});
  Then([&] { EXPECT_EQ(Logic(0), '0'); });
  // The second PgUp leaves the logic at 1, which tells setting apart from toggling.
  Type({KEY_TAB, KEY_PGUP, KEY_PGUP});
  Then([&] { EXPECT_EQ(Logic(1), '1'); });
  Type({KEY_PGDN});
  Then([&] { EXPECT_EQ(Logic(1), '0'); });
  Type({KEY_TAB, KEY_PGUP, KEY_F6, '-', KEY_CTRL_LEFT, KEY_LEFT});  // the last four are ignored
  Run();
  EXPECT_EQ(Point(0).logic, 0);
  EXPECT_EQ(Point(1).logic, 0);
  EXPECT_EQ(Point(2).logic, 1);
  EXPECT_EQ(Point(2).position, 0);
}

// A file can bring any 16-bit logic: it shows as positive and toggles to negative, and the block keeps
// it until the user changes that point's logic.
TEST_P(SwitchPointEditorTest, ALogicOtherThanZeroOrOneShowsAndTogglesAsOne) {
  Point(0).logic = 5;
  Point(1).logic = -2;
  Then([&] {
    EXPECT_EQ(Logic(0), '1');
    EXPECT_EQ(Logic(1), '1');
  });
  // Space treats a logic other than 0 as 1, so -2 goes to 0. Point 0 is only shown, and its 5
  // survives the run.
  Type({KEY_TAB, ' '});
  Then([&] { EXPECT_EQ(Logic(1), '0'); });
  Run();
  EXPECT_EQ(Point(0).logic, 5);
  EXPECT_EQ(Point(1).logic, 0);
}

TEST_P(SwitchPointEditorTest, LeavingHidesTheScreenAndTheNextEntryShowsItAsItWasLeft) {
  const std::vector<std::string> under = Screen();
  Type("77");
  Type({KEY_ENTER});
  Run();
  EXPECT_EQ(Screen(), under);
  // Changed between the entries to show that the next one draws the current version and not the
  // one it drew before.
  device_version() = "SIM4.0";
  Then([&] {
    EXPECT_EQ(Position(0), "       77");
    EXPECT_EQ(At(70, 20, 6), "SIM4.0");
    EXPECT_TRUE(Selected(0));
    EXPECT_FALSE(Selected(1));
  });
  Run();
}

// The rows of the arrow keys show in every build but the one of model code 2, the transfer lines by
// the model code.
TEST_P(SwitchPointEditorTest, KeyHelpShowsTheLinesOfTheBuildsModelCode) {
  Type({KEY_F1});
  Then([&] { testing::ExpectScreenMatchesGolden(terminal, "switch_point_key_help_" + Case()); });
  Type({'x'});
  Run();
}

INSTANTIATE_TEST_SUITE_P(BuildsAndLanguages, SwitchPointEditorTest,
                         ::testing::Combine(::testing::Values(&kQtamProfile, &kQtemProfile),
                                            ::testing::Values('d', 'e')),
                         [](const ::testing::TestParamInfo<SwitchParam>& info) {
                           return std::string(std::get<0>(info.param)->program_name) +
                                  (std::get<1>(info.param) == 'e' ? "English" : "German");
                         });

// --- files and transfers --------------------------------------------------------------------------

class SwitchPointFileKeysTest : public testing::EditorFixture {
 protected:
  void Run() {
    Type({KEY_ESC});
    SwitchPointEditorRun();
    EXPECT_TRUE(terminal.ScriptDone());
  }
  // The file keys work on bare names in the current directory, so each test gets one of its own.
  testing_support::ScratchCurrentDirectory dir_;
};

TEST_F(SwitchPointFileKeysTest, SaveAndLoadBringTheEditedPointsBack) {
  Type("300");
  Type({KEY_ENTER, ' '});
  Type({KEY_F3});
  Type("POINTS");
  Type({KEY_ENTER});
  Then([&] { EXPECT_EQ(At(13, 20, 12), "  POINTS.SPM"); });
  Run();
  const protocol::SwitchPointBlock saved = Blocks().switch_points;
  EXPECT_EQ(saved.points[0].position, 300);
  EXPECT_EQ(saved.points[1].logic, 1);

  Blocks().switch_points = {};
  Type({KEY_F2, KEY_ENTER});
  Then([&] {
    EXPECT_EQ(At(37, 3, 9), "      300");
    EXPECT_EQ(CharIn(61, 7), '1') << "the loaded logic is shown";
    EXPECT_EQ(AttrIn(1, 3), Tool().colours.col_selected);
  });
  Run();
  EXPECT_EQ(Blocks().switch_points, saved);
}

TEST_F(SwitchPointFileKeysTest, SendPutsPositionOneOutAsZerosAndAnUnsetPointAsQuestionMarks) {
  testing::ScriptedController controller;  // echoes every byte, as a controller that takes the block
  port.set_peer(&controller);
  ASSERT_EQ(OpenToolPort(), 1);
  Type("1");
  Type({KEY_ENTER});
  Type({KEY_F5});
  Type({KEY_ENTER});  // acknowledges the confirmation
  Run();
  const std::string sent = controller.received_text();
  // substr throws when its start lies beyond the end, so a short transfer has to stop the test
  // here.
  ASSERT_GE(sent.size(), 2 + protocol::SWITCH_POINT_RECORD_LENGTH);
  EXPECT_EQ(sent.substr(0, 2), "cS");
  EXPECT_EQ(sent.substr(2, protocol::SWITCH_POINT_RECORD_LENGTH),
            "--------000000"
            "0"
            "??????"
            "0"
            "??????"
            "0"
            "??????"
            "0"
            "E");
}

TEST_F(SwitchPointFileKeysTest, ReceiveShowsTheControllersPointsAndLogic) {
  const std::string record =
      "CTRL^^^^"
      "000009"
      "1"
      "??????"
      "0"
      "0003>7"
      "0"
      "00??"
      "?>"
      "1"
      "E";
  testing::ScriptedController controller('S', testing::ControllerReply("SIM4.0", record));
  port.set_peer(&controller);
  ASSERT_EQ(OpenToolPort(), 1);
  Type({KEY_F4});
  Type({KEY_ENTER});
  Then([&] {
    EXPECT_EQ(At(37, 3, 9), "       10");
    EXPECT_EQ(CharIn(61, 3), '1');
    EXPECT_EQ(At(37, 7, 9), "        0");
    EXPECT_EQ(At(37, 11, 9), "    1.000");  // 03E7h + 1
    EXPECT_EQ(At(37, 15, 9), std::string(3, ' ') + "65.535");
    EXPECT_EQ(CharIn(61, 15), '1');
    EXPECT_EQ(At(70, 20, 6), "SIM4.0");
    EXPECT_EQ(At(13, 20, 12), "    CTRL.SPM");
  });
  Run();
}

}  // namespace
}  // namespace tool
