/*
 * Calls the load and save dialogs directly with a queue of keys and checks the screen, the files
 * in the current directory and the parameter blocks. Each dialog runs to its end inside one call,
 * so the keys and the CheckScreen actions for the moments in between are pushed beforehand. The
 * call returns 1 when a file was loaded or written and 0 when it was not; after a 0 the tests look
 * at what must be unchanged, such as the blocks, the files or the remembered name. The texts are
 * German until a test chooses another language.
 */
#include "tool/files/file_dialogs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "platform/files/file_save.h"
#include "platform/terminal/key_codes.h"
#include "tests/failing_save_step.h"
#include "tests/scratch_folder.h"
#include "tests/tool/tool_fixture.h"
#include "tool/files/working_copy_files.h"
#include "tool/parameter_blocks.h"

namespace tool {
namespace {

namespace fs = std::filesystem;
using protocol::BlockKind;
using Bytes = std::vector<std::uint8_t>;
using namespace platform::keys;

// Screen places of the dialogs' interiors (one cell inside each window's corner).
constexpr int kLoadX = 31, kLoadY = 9;
constexpr int kSaveX = 31, kSaveY = 10;
constexpr int kWarningX = 39, kWarningY = 13;

// Builds a file whose first point has a chosen position, so the position found after a load tells
// which file was read.
Bytes SwitchPointFile(std::uint16_t first_position) {
  protocol::SwitchPointBlock block;
  block.points[0] = {1, first_position};
  return controller::EncodeSwitchPointFile(block);
}

// Each test runs in a fresh current directory, as the dialogs work there; its files are written,
// read and listed through it.
class FileDialogTest : public tool::testing::ToolFixture, public testing_support::ScratchCurrentDirectory {
 protected:

  // Runs `check` on the screen as it is when the script reaches this point.
  void CheckScreen(std::function<void()> check) { terminal.PushAction(std::move(check)); }

  // The name shown in the load list's row, right-aligned to end at interior column 15.
  std::string ListRow(int row) const { return Text(kLoadX, kLoadY + row, 16); }
};

// --- load ---------------------------------------------------------------------------------------

TEST_F(FileDialogTest, LoadWithoutFilesSaysSoAndWaitsForAKey) {
  Write("A.TBM", controller::EncodeTableFile({}, {}));  // another kind does not count
  CheckScreen([this] {
    EXPECT_EQ(Text(kLoadX + 4, kLoadY + 1, 11), "Keine Datei");
    EXPECT_EQ(Text(kLoadX + 4, kLoadY + 2, 11), "vorhanden !");
  });
  terminal.PushKey('x');
  EXPECT_EQ(ParamFileLoad(BlockKind::SwitchPoints), 0);
  EXPECT_TRUE(terminal.ScriptDone());
}

TEST_F(FileDialogTest, LoadListsSortedAndScrollsWithTheSelection) {
  // Written from 6 down to 1, so that the order of creation is not the sorted one.
  for (int i = 6; i >= 1; --i)
    Write("F" + std::to_string(i) + ".SPM", SwitchPointFile(static_cast<std::uint16_t>(i)));
  CheckScreen([this] {
    EXPECT_EQ(ListRow(0), "          F1.SPM");
    EXPECT_EQ(ListRow(4), "          F5.SPM");
    EXPECT_EQ(AttrAt(kLoadX, kLoadY), Tool().colours.col_selected);
    EXPECT_EQ(AttrAt(kLoadX + 17, kLoadY), Tool().colours.col_selected);
    EXPECT_EQ(AttrAt(kLoadX, kLoadY + 1), Tool().colours.col_file);
  });
  // The list has five rows. Going down to F6 therefore moves the view on by one, to F2 through F6,
  // with the selection on the last row.
  terminal.PushKeys(
      {KEY_UP, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN});  // the last stays on F6
  CheckScreen([this] {
    EXPECT_EQ(ListRow(0), "          F2.SPM");
    EXPECT_EQ(ListRow(4), "          F6.SPM");
    EXPECT_EQ(AttrAt(kLoadX, kLoadY + 4), Tool().colours.col_selected);
    EXPECT_EQ(AttrAt(kLoadX, kLoadY + 3), Tool().colours.col_file);
  });
  terminal.PushKeys({KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP});  // back to F1: the view scrolls down
  CheckScreen([this] {
    EXPECT_EQ(ListRow(0), "          F1.SPM");
    EXPECT_EQ(ListRow(1), "          F2.SPM");
    EXPECT_EQ(AttrAt(kLoadX, kLoadY), Tool().colours.col_selected);
  });
  // Two steps from F1 select F3; x is ignored, and Enter loads that file, whose position is 3.
  terminal.PushKeys({KEY_DOWN, KEY_DOWN, 'x', KEY_ENTER});

  EXPECT_EQ(ParamFileLoad(BlockKind::SwitchPoints), 1);
  EXPECT_EQ(Blocks().switch_points.points[0].position, 3);
  EXPECT_EQ(file_name(BlockKind::SwitchPoints), "F3.SPM");
  EXPECT_EQ(Text(13, 20, 12), "      F3.SPM");
}

TEST_F(FileDialogTest, LoadOpensALowerCaseFileByItsRealName) {
  // On a case-sensitive file system LOW.SPM would not open this file, so the real name has to be
  // used for opening while the upper-case one is remembered.
  Write("low.spm", SwitchPointFile(42));
  terminal.PushKey(KEY_ENTER);
  EXPECT_EQ(ParamFileLoad(BlockKind::SwitchPoints), 1);
  EXPECT_EQ(Blocks().switch_points.points[0].position, 42);
  EXPECT_EQ(file_name(BlockKind::SwitchPoints), "LOW.SPM");
}

TEST_F(FileDialogTest, LoadOfAWrongMagicBeepsAndChangesNothing) {
  Bytes bytes = SwitchPointFile(5);
  bytes[9] = 1;
  Write("BAD.SPM", bytes);
  const ParameterBlocks before = Blocks();
  terminal.PushKey(KEY_ENTER);
  EXPECT_EQ(ParamFileLoad(BlockKind::SwitchPoints), 0);
  // A wrong magic is reported by a tone; a value out of range, tested next, opens a box and stays
  // silent.
  EXPECT_EQ(terminal.tones().front(), 200u);
  EXPECT_EQ(Blocks(), before);
}

// The file, the field, its value and the range in the editors' warning box, in the chosen language;
// only its OK closes it.
TEST_F(FileDialogTest, LoadOfAValueOutsideItsFieldSaysWhichAndChangesNothing) {
  protocol::TableBlock block;
  // One above the 1440 that a load allows. The encoder writes it unchecked, so the refusal is the
  // load's own.
  block.position_count = 1441;
  Write("BIG.TBM", controller::EncodeTableFile(block, {}));
  const ParameterBlocks before = Blocks();
  for (const char language : {'d', 'e'}) {
    UseLanguage(language);
    terminal.PushKey(KEY_ENTER);
    CheckScreen([this, language] {
      // Four lines of at most 21 characters: the box at column 27, row 8, its lines from column 29, row 10.
      const std::vector<std::string> lines =
          language == 'd' ? std::vector<std::string>{"Datei nicht geladen:", "BIG.TBM",
                                                     "position_count = 1441", "erlaubt: 0..1440"}
                          : std::vector<std::string>{"File not loaded:", "BIG.TBM", "position_count = 1441",
                                                     "allowed: 0..1440"};
      for (int row = 0; row < 4; ++row) {
        const std::string& line = lines[static_cast<std::size_t>(row)];
        EXPECT_EQ(Text(29, 10 + row, static_cast<int>(line.size())), line);
      }
    });
    // If Esc closed the box, the Enter would stay in the queue and ScriptDone below would fail.
    terminal.PushKeys({KEY_ESC, KEY_ENTER});
    EXPECT_EQ(ParamFileLoad(BlockKind::Table), 0);
    EXPECT_TRUE(terminal.ScriptDone());
    EXPECT_EQ(Blocks(), before);
  }
  EXPECT_TRUE(terminal.tones().empty());
}

TEST_F(FileDialogTest, LoadEscLoadsNothing) {
  Write("A.SPM", SwitchPointFile(5));
  terminal.PushKey(KEY_ESC);
  EXPECT_EQ(ParamFileLoad(BlockKind::SwitchPoints), 0);
  EXPECT_EQ(Blocks(), ParameterBlocks{});
}

// --- save ---------------------------------------------------------------------------------------

TEST_F(FileDialogTest, SaveTakesUpToEightLettersAndDigitsInUpperCase) {
  Blocks().switch_points.points[2] = {1, 9};
  CheckScreen([this] { EXPECT_EQ(Text(kSaveX + 2, kSaveY + 1, 24), "Dateiname:  ________.SPM"); });
  // The dot and the dash are dropped and the letters raised, which leaves ABC1 at the right end of
  // the eight cells.
  terminal.PushText("a.b-c1");
  CheckScreen([this] { EXPECT_EQ(Text(kSaveX + 14, kSaveY + 1, 8), "____ABC1"); });
  terminal.PushText("defgxyz");  // the ninth character and later are ignored
  // D to G have filled the name up to ABC1DEFG. F1 does nothing, and the two Backspaces take off G
  // and F.
  terminal.PushKeys({KEY_F1, KEY_BACKSPACE, KEY_BACKSPACE});
  CheckScreen([this] { EXPECT_EQ(Text(kSaveX + 14, kSaveY + 1, 8), "__ABC1DE"); });
  terminal.PushKey(KEY_ENTER);

  EXPECT_EQ(ParamFileSave(BlockKind::SwitchPoints), 1);
  EXPECT_EQ(Read("ABC1DE.SPM"), controller::EncodeSwitchPointFile(Blocks().switch_points));
  EXPECT_EQ(file_name(BlockKind::SwitchPoints), "ABC1DE.SPM");
  EXPECT_EQ(Text(13, 20, 12), "  ABC1DE.SPM");
}

TEST_F(FileDialogTest, SaveGivesUpOnEscOrAnEmptyName) {
  // Three ways to give up: Esc with a letter typed, Enter at once, and Enter after the only letter
  // was deleted again.
  for (const auto& keys :
       {std::vector<platform::KeyCode>{'a', KEY_ESC}, std::vector<platform::KeyCode>{KEY_ENTER},
        std::vector<platform::KeyCode>{'a', KEY_BACKSPACE, KEY_ENTER}}) {
    for (const platform::KeyCode key : keys) terminal.PushKey(key);
    EXPECT_EQ(ParamFileSave(BlockKind::Table), 0);
  }
  EXPECT_TRUE(Entries().empty());
  EXPECT_EQ(file_name(BlockKind::Table), "--------.TBM");
}

struct OverwriteAnswer {
  platform::KeyCode key;
  bool overwrites;
};

TEST_F(FileDialogTest, OverwriteIsConfirmedByJOrYInEitherCase) {
  // The prompt is the German J/N, yet Y counts as yes too. Enter and Esc count as no, so a second
  // press of Enter does not destroy a file.
  const std::vector<OverwriteAnswer> answers{{'J', true},        {'j', true},     {'Y', true},
                                             {'y', true},        {'N', false},    {'n', false},
                                             {KEY_ENTER, false}, {KEY_ESC, false}};
  for (const OverwriteAnswer& answer : answers) {
    // Written anew each time, since an accepted overwrite in an earlier round has replaced its
    // bytes.
    Write("OLD.SPM", Bytes{1, 2, 3});
    terminal.PushText("old");
    terminal.PushKey(KEY_ENTER);
    CheckScreen([this] {
      EXPECT_EQ(Text(kWarningX + 1, kWarningY, 21), "   File vorhanden !  ");
      EXPECT_EQ(Text(kWarningX + 1, kWarningY + 1, 21), CP437("Überschreiben ? (J/N)"));
    });
    terminal.PushKey(answer.key);
    EXPECT_EQ(ParamFileSave(BlockKind::SwitchPoints), answer.overwrites ? 1 : 0) << answer.key;
    const Bytes expected = answer.overwrites ? controller::EncodeSwitchPointFile(Blocks().switch_points) : Bytes{1, 2, 3};
    EXPECT_EQ(Read("OLD.SPM"), expected) << answer.key;
    EXPECT_TRUE(terminal.ScriptDone());
  }
}

TEST_F(FileDialogTest, FailedSaveShowsTheErrorAndLeavesWhatWasThere) {
  // A directory of the chosen name counts as an existing file, so the question comes first and j
  // answers it. A file cannot replace a directory, so the save then fails, and the entry inside
  // shows whether the directory was touched.
  fs::create_directory("SAVE.RPM");
  Write("SAVE.RPM/keep", Bytes{7});
  terminal.PushText("save");
  terminal.PushKeys({KEY_ENTER, 'j'});
  CheckScreen([this] {
    EXPECT_EQ(Text(kWarningX + 1, kWarningY, 21), "Fehler beim Schreiben");
    EXPECT_EQ(Text(kWarningX + 1, kWarningY + 1, 21), "Datei nicht angelegt!");
  });
  terminal.PushKey(' ');

  EXPECT_EQ(ParamFileSave(BlockKind::Ramp), 0);
  EXPECT_TRUE(terminal.ScriptDone());
  EXPECT_EQ(Entries(), std::vector<std::string>{"SAVE.RPM"}) << "the temporary file was left behind";
  EXPECT_EQ(Read("SAVE.RPM/keep"), Bytes{7});
  EXPECT_EQ(file_name(BlockKind::Ramp), "--------.RPM");
}

// The warning's two lines say only that the file was not made; below them the file and the reason
// that the save met on its way (here deep inside it, at the write), until the same key closes both.
TEST_F(FileDialogTest, FailedSaveSaysWhyBelowTheWarning) {
  // Makes the write step fail with ENOSPC, whose system text ends the reason below. It has to live
  // until ParamFileSave has run.
  const testing_support::FailingSaveStep full_disk(platform::SaveStep::Write, ENOSPC);
  const std::string reason = "cannot save FULL.SPM: No space left on device";
  // Searches all 25 rows of 80 cells, so the checks do not depend on the exact row of the reason,
  // and returns every row that has it.
  const auto rows_showing_the_reason = [this, &reason] {
    std::vector<int> rows;
    for (int row = 0; row < 25; ++row)
      if (Text(0, row, 80).find(reason) != std::string::npos) rows.push_back(row);
    return rows;
  };
  terminal.PushText("full");
  terminal.PushKey(KEY_ENTER);
  CheckScreen([&] {
    EXPECT_EQ(Text(kWarningX + 1, kWarningY, 21), "Fehler beim Schreiben");
    EXPECT_EQ(Text(kWarningX + 1, kWarningY + 1, 21), "Datei nicht angelegt!");
    const std::vector<int> rows = rows_showing_the_reason();
    // front() needs an element, and a failed ASSERT leaves only this lambda, not the whole test.
    ASSERT_EQ(rows.size(), 1u) << "the reason is not shown";
    // The warning's two lines are on rows 13 and 14, so the reason has to come below row 15.
    EXPECT_GT(rows.front(), kWarningY + 2) << "the reason covers the warning";
  });
  terminal.PushKey(' ');

  EXPECT_EQ(ParamFileSave(BlockKind::SwitchPoints), 0);
  EXPECT_TRUE(terminal.ScriptDone());
  EXPECT_TRUE(rows_showing_the_reason().empty()) << "the reason stays after its key";
  EXPECT_TRUE(Entries().empty());
}

TEST_F(FileDialogTest, EnglishDialogsShowTheEnglishTexts) {
  UseLanguage('e');
  // An empty file is enough, as the overwrite question depends on the name being there and not on
  // the content.
  Write("A.SPM", Bytes{});
  terminal.PushText("a");
  terminal.PushKey(KEY_ENTER);
  CheckScreen([this] {
    EXPECT_EQ(Text(kSaveX + 2, kSaveY + 1, 21), " Filename:  _______A.");
    EXPECT_EQ(Text(kWarningX + 1, kWarningY, 21), "     File exists  !  ");
    EXPECT_EQ(Text(kWarningX + 1, kWarningY + 1, 21), "Overwrite it  ? (Y/N)");
  });
  terminal.PushKey('n');
  EXPECT_EQ(ParamFileSave(BlockKind::SwitchPoints), 0);

  // With the only .SPM file gone, the load has nothing to list and shows its notice instead.
  fs::remove("A.SPM");
  CheckScreen([this] {
    EXPECT_EQ(Text(kLoadX + 4, kLoadY + 1, 11), "File does  ");
    EXPECT_EQ(Text(kLoadX + 4, kLoadY + 2, 11), "not exist !");
  });
  terminal.PushKey(' ');
  EXPECT_EQ(ParamFileLoad(BlockKind::SwitchPoints), 0);
  EXPECT_TRUE(terminal.ScriptDone());
}

}  // namespace
}  // namespace tool
