#include "tool/main_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "base/cp437.h"
#include "base/program_end.h"
#include "platform/process/command_runner.h"
#include "tests/tool/editor_fixture.h"
#include "tests/tool/screen_golden.h"
#include "tool/editors/ramp_editor.h"
#include "tool/editors/switch_point_editor.h"
#include "tool/editors/table_editor.h"
#include "tool/startup.h"
#include "tool/transfer/block_transfer_texts.h"

namespace tool {
namespace {

using namespace platform::keys;
using testing::EditorFixtureBase;

// Records each batch run and what the machine looked like while it ran.
class RecordingRunner final : public platform::CommandRunner {
 public:
  explicit RecordingRunner(const platform::LoopbackSerialPort& port, int status = 0) : port_(port), status_(status) {}
  int RunBatchFile(const std::filesystem::path& path) override {
    paths.push_back(path);
    port_open_during_run.push_back(port_.IsOpen());
    return status_;
  }
  std::vector<std::filesystem::path> paths;
  std::vector<bool> port_open_during_run;

 private:
  const platform::LoopbackSerialPort& port_;
  int status_;
};

using MenuParam = std::tuple<const BuildProfile*, char>;

class MainMenuTest : public ::testing::TestWithParam<MenuParam>, public EditorFixtureBase {
 protected:
  MainMenuTest() : EditorFixtureBase(*std::get<0>(GetParam())) {
    UseLanguage(std::get<1>(GetParam()));
    OpenToolPort();
  }

  bool Qtam() const { return profile().model == Model::Qtam; }
  bool English() const { return std::get<1>(GetParam()) == 'e'; }
  int EntryCount() const { return Qtam() ? 6 : 5; }
  int EntryRow(int k) const { return (Qtam() ? 5 : 6) + 2 * k; }  // interior row
  int Selected() const {
    int selected = -1;
    for (int k = 0; k < EntryCount(); ++k)
      if (AttrIn(23, EntryRow(k)) == Tool().colours.col_selected) {
        EXPECT_EQ(selected, -1) << "two entries highlighted";
        EXPECT_EQ(AttrIn(23 + 33, EntryRow(k)), Tool().colours.col_selected);
        EXPECT_EQ(AttrIn(23 + 34, EntryRow(k)), Tool().colours.col_window);
        selected = k;
      }
    return selected;
  }
  // Runs the menu over what was typed, then ends the program from the last entry.
  int RunMenu(platform::CommandRunner& batch_runner) {
    Then([this] {
      const int selected = Selected();
      ASSERT_GE(selected, 0) << "no entry is highlighted";
      for (int k = selected; k < EntryCount() - 1; ++k) Type({KEY_DOWN});
      Type({KEY_ENTER});
    });
    try {
      MainMenu(batch_runner);
    } catch (const base::ProgramExit& exit) {
      EXPECT_TRUE(terminal.ScriptDone());
      return exit.status;
    }
    ADD_FAILURE() << "the menu returned";
    return -1;
  }
  int RunMenu() { return RunMenu(runner); }
  std::string TagLine() const {
    return English() ? " Velmaro + Co., Sensores for the Automation   "
                     : std::string(CP437(" Velmaro + Co., Sensoren für die Automation   "));
  }

  RecordingRunner runner{port};
};

// --- the screens, as their goldens show them -------------------------------------------------------

// Every cell of the title screen and the menu, and of the bottom line in each mode: the editors'
// labels while they run, the tag line of the language when they return. Until the bottom line is
// first redrawn it shows the German tag line, in both languages.
TEST_P(MainMenuTest, TitleMenuAndBottomLinesAreTheirGoldenScreens) {
  const auto golden = [this](const std::string& screen) {
    return [this, screen] {
      testing::ExpectScreenMatchesGolden(
          terminal, screen + "_" + testing::GoldenCase(profile(), std::get<1>(GetParam())));
    };
  };
  SetMenuScreen(MenuEntry::TableParameters, golden("menu_table_keys"));
  SetMenuScreen(MenuEntry::SwitchPoints, golden("menu_editor_keys"));
  Then(golden("menu"));
  Type({KEY_ENTER});  // table parameters
  Then(golden("menu_back"));
  Type({KEY_DOWN});
  if (Qtam()) Type({KEY_DOWN});
  Type({KEY_ENTER});  // switch points
  EXPECT_EQ(RunMenu(), 0);
}

TEST_P(MainMenuTest, SelectionWrapsAtBothEnds) {
  Then([&] { EXPECT_EQ(Selected(), 0); });
  Type({KEY_UP});
  Then([&] { EXPECT_EQ(Selected(), EntryCount() - 1); });
  Type({KEY_DOWN});
  Then([&] { EXPECT_EQ(Selected(), 0); });
  Type({KEY_DOWN, KEY_DOWN});
  Then([&] { EXPECT_EQ(Selected(), 2); });
  Type({KEY_LEFT, KEY_TAB, 'x', KEY_F1});  // nothing
  Then([&] { EXPECT_EQ(Selected(), 2); });
  terminal.PushClick(30, 2 + EntryRow(4));  // the mouse is not looked at
  Then([&] { EXPECT_EQ(Selected(), 2); });
  EXPECT_EQ(RunMenu(), 0);
  EXPECT_TRUE(runner.paths.empty());
}

// --- bottom line ----------------------------------------------------------------------------------

TEST_P(MainMenuTest, EachScreenRunsUnderItsBottomLineAndTheTagLineComesBack) {
  std::vector<std::string> seen;
  const auto record = [&] { seen.push_back(RowText(24)); };
  for (MenuEntry entry : {MenuEntry::TableParameters, MenuEntry::SwitchPoints, MenuEntry::ZeroPoint})
    SetMenuScreen(entry, record);
  Type({KEY_ENTER});  // table parameters
  Then([&] {
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].substr(0, 10), English() ? "<F1=Help >" : "<F1=Hilfe>");
    const std::string table = English() || Qtam() ? "<T=Tab.>" : "<T=Tabelle>";
    EXPECT_EQ(seen[0].substr(Qtam() ? 60 : 61, table.size()), table);
    EXPECT_EQ(RowText(24), TagLine() + std::string(33, '\xC4') + " ");  // not the German start-up line
  });
  Type({KEY_DOWN});
  if (Qtam()) Type({KEY_DOWN});  // switch points are entry 2 in the QTAM build, 1 in the QTEM build
  Type({KEY_ENTER});
  Then([&] {
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].substr(2, 10), English() ? "<F1=Help >" : "<F1=Hilfe>");
    EXPECT_EQ(seen[1].substr(13, 10), English() ? "<F2=Load >" : "<F2=Laden>");
  });
  Type({KEY_DOWN, KEY_ENTER});  // zero point: the bottom line stays as it is
  Then([&] {
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2], RowText(24));
  });
  EXPECT_EQ(RunMenu(), 0);
}

// --- Ctrl+F1 --------------------------------------------------------------------------------------

TEST_P(MainMenuTest, BatchLaunchHandsThePortOverAndRestoresScreenAndSelection) {
  Tool().config.port = English() ? 2 : 1;  // both ports across the cases
  const int opens_before = port.open_count();
  std::vector<std::string> before;
  Type({KEY_DOWN});
  Then([&] { before = Screen(); });
  Type({KEY_CTRL_F1});
  Then([&] {
    ASSERT_EQ(runner.paths.size(), 1u);
    EXPECT_EQ(runner.paths[0].filename(), English() ? "qtakerm2.bat" : "qtakerm1.bat");
    EXPECT_EQ(runner.paths[0].parent_path(), std::filesystem::current_path());
    EXPECT_FALSE(runner.port_open_during_run[0]);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.open_count(), opens_before + 1);
    EXPECT_EQ(port.opened_port(), Tool().config.port);
    EXPECT_EQ(terminal.suspend_count(), 1);
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(Selected(), 1);
  });
  EXPECT_EQ(RunMenu(), 0);
}

TEST_P(MainMenuTest, FailedBatchRunCarriesOnAsAfterASuccessfulOne) {
  RecordingRunner failing(port, 127);  // the shell found no such file
  std::vector<std::string> before;
  Then([&] { before = Screen(); });
  Type({KEY_CTRL_F1});
  Then([&] {
    EXPECT_EQ(failing.paths.size(), 1u);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(Screen(), before);
  });
  EXPECT_EQ(RunMenu(failing), 0);
}

// The program stays of use without its port (files can be edited offline): why the port could not
// be had is said over the menu, at the start and when the batch file gives the port back.
TEST_P(MainMenuTest, APortThatCannotBeHadIsToldOverTheMenuAtTheStartAndAfterTheBatchFile) {
  const std::string busy = "/dev/ttyS0 is in use by process 77 (minicom)";
  port.Close();
  port.set_open_failure(busy);
  OpenToolPort();
  const std::string title(kTransferTexts().error_title);
  const auto expect_box = [&] {
    EXPECT_EQ(Text(26 + 7, 14, title.size()), title);
    EXPECT_EQ(Text(26 + 25 - static_cast<int>(busy.size()) / 2, 16, busy.size()), busy);
  };
  Then(expect_box);
  Type({KEY_ENTER});
  Then([&] { EXPECT_EQ(RowText(16).find(busy), std::string::npos) << "the box has gone"; });
  Type({KEY_CTRL_F1});
  Then(expect_box);
  Type({KEY_ENTER});
  EXPECT_EQ(RunMenu(), 0);
  EXPECT_EQ(runner.paths.size(), 1u);
}

// --- the ramp editor from the menu ----------------------------------------------------------------

TEST_P(MainMenuTest, RampEntryRunsTheRampEditorInTheQtamBuildOnly) {
  if (!Qtam()) GTEST_SKIP() << "the QTEM build has no ramp parameters";
  std::vector<std::string> menu;
  Then([&] { menu = Screen(); });
  Type({KEY_DOWN, KEY_ENTER});
  Then([&] {
    const std::string_view title = English() ? "S T E P P I N G - P A R A M E T E R S" : "R A M P E N P A R A M E T E R";
    EXPECT_EQ(At(40 - static_cast<int>(title.size()) / 2, 0, static_cast<int>(title.size())), title);
    EXPECT_EQ(Text(2, 24, 10), English() ? "<F1=Help >" : "<F1=Hilfe>");
    EXPECT_EQ(Text(52, 24, 13), English() ? " <F5=toQTAM> " : "<F5=nachQTAM>");
  });
  Type({KEY_ESC});
  Then([&] {
    const std::vector<std::string> now = Screen();
    for (int row = 0; row < 24; ++row)
      EXPECT_EQ(now[static_cast<std::size_t>(row)], menu[static_cast<std::size_t>(row)]) << row;
    EXPECT_EQ(Selected(), 1);
  });
  Type({KEY_UP});  // the menu moves its bar again once the editor is gone
  Then([&] { EXPECT_EQ(Selected(), 0); });
  EXPECT_EQ(RunMenu(), 0);
}

// The table and switch-point entries start their editors; each leaves the menu as it was.
TEST_P(MainMenuTest, TableAndSwitchPointEntriesRunTheirEditors) {
  std::vector<std::string> menu;
  Then([&] { menu = Screen(); });
  Type({KEY_ENTER});
  Then([&] {
    EXPECT_EQ(At(22, 0, 33), English() ? "  T A B L E   P A R A M E T E R S" : "T A B E L L E N P A R A M E T E R");
    EXPECT_EQ(Text(48, 24, 11), English() ? "<F5=to" + std::string(profile().model_text) + ">"
                                               : "<F5=n." + std::string(profile().model_text) + ">");
  });
  Type({KEY_ESC, KEY_DOWN});
  if (Qtam()) Type({KEY_DOWN});
  Type({KEY_ENTER});
  Then([&] {
    EXPECT_EQ(At(17, 0, 45), English() ? "     S E T   S W I T C H P O I N T S         "
                                       : "S C H A L T P U N K T E   E I N S T E L L E N");
    EXPECT_EQ(Text(2, 24, 10), English() ? "<F1=Help >" : "<F1=Hilfe>");
  });
  Type({KEY_ESC});
  Then([&] {
    const std::vector<std::string> now = Screen();
    for (int row = 0; row < 24; ++row)
      EXPECT_EQ(now[static_cast<std::size_t>(row)], menu[static_cast<std::size_t>(row)]) << row;
    EXPECT_EQ(Selected(), Qtam() ? 2 : 1);
  });
  EXPECT_EQ(RunMenu(), 0);
}

INSTANTIATE_TEST_SUITE_P(BuildsAndLanguages, MainMenuTest,
                         ::testing::Combine(::testing::Values(&kQtamProfile, &kQtemProfile),
                                            ::testing::Values('d', 'e')),
                         [](const ::testing::TestParamInfo<MenuParam>& info) {
                           return std::string(std::get<0>(info.param)->program_name) +
                                  (std::get<1>(info.param) == 'e' ? "English" : "German");
                         });

}  // namespace
}  // namespace tool
