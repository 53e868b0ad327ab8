// A parameter file's save that fails tells the user the file they asked for and the reason, never
// the temporary file the save writes first; the file stays as it was.
#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <string>

#include "platform/files/file_save.h"
#include "protocol/records.h"
#include "tests/failing_save_step.h"
#include "tests/scratch_folder.h"
#include "tests/tool/scripted_controller.h"
#include "tests/tool/tool_fixture.h"
#include "tool/files/working_copy_files.h"
#include "tool/parameter_blocks.h"
#include "tool/startup.h"
#include "tool/transfer/command_line_transfer.h"

namespace tool {
namespace {

using Bytes = testing_support::ScratchFolder::Bytes;

using testing_support::FailingSaveStep;

// The folder nodir is missing, so the check and the write both fail, and both must give the same
// text. A caller can then report either one without knowing which step refused.
TEST(ParameterFileSave, ErrorsNameTheUsersFileAndTheReason) {
  testing_support::ScratchFolder folder;
  const auto missing = folder.path() / "nodir" / "r1.RPM";
  const base::Status checked = controller::CanWriteFileAtomically(missing);
  EXPECT_FALSE(checked);
  EXPECT_EQ(checked.error(), "cannot save " + missing.string() + ": No such file or directory");
  const base::Status written = controller::WriteFileAtomically(missing, Bytes{1});
  EXPECT_FALSE(written);
  EXPECT_EQ(written.error(), "cannot save " + missing.string() + ": No such file or directory");

  folder.Write("A.SPM", Bytes{9, 9});
  // From here on the write step fails as on a full disk. The sixteen new bytes differ in length
  // and value from the two old ones, so a partly overwritten A.SPM would show in the read below.
  const FailingSaveStep full_disk(platform::SaveStep::Write, ENOSPC);
  const base::Status on_full_disk = controller::WriteFileAtomically(folder.path() / "A.SPM", Bytes(16, 1));
  EXPECT_FALSE(on_full_disk);
  EXPECT_EQ(on_full_disk.error(),
            "cannot save " + (folder.path() / "A.SPM").string() + ": No space left on device");
  EXPECT_EQ(folder.Read("A.SPM"), (Bytes{9, 9}));
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"A.SPM"});
}

// The check before the exchange is passed; the save after it fails.
class ReceiveSaveTest : public testing::ToolFixture {
 protected:
  // The port is opened here because the transfer under test expects to exchange a block over it.
  ReceiveSaveTest() {
    clock.set_wait_budget_ms(60'000);
    OpenToolPort();
  }
};

TEST_F(ReceiveSaveTest, AReceivedBlockThatCannotBeSavedKeepsTheOldFileAndSaysWhy) {
  testing_support::ScratchFolder folder;
  folder.Write("OLD.SPM", Bytes{1, 2, 3});
  testing::ScriptedController controller(
      'S', testing::ControllerReply("QE0101", protocol::EncodeSwitchPointRecord("X", {})));
  port.set_peer(&controller);
  // Rename is the step that gives the new content the requested name. Failing there means the
  // block has been received and written out before the save breaks off.
  const FailingSaveStep read_only(platform::SaveStep::Rename, EROFS);
  std::ostringstream out, err;

  // Status 1 comes together with the success line on the output stream: reception is reported by
  // itself, and the failed save goes to the error stream.
  EXPECT_EQ(RunCommandLineTransfer(false, folder.path() / "OLD.SPM", out, err), 1);
  EXPECT_EQ(out.str(), "Daten korrekt empfangen !\n");
  EXPECT_EQ(err.str(),
            "QTAM2: cannot save " + (folder.path() / "OLD.SPM").string() + ": Read-only file system\n");
  EXPECT_EQ(folder.Read("OLD.SPM"), (Bytes{1, 2, 3}));
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"OLD.SPM"});
}

}  // namespace
}  // namespace tool
