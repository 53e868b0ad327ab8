// qtctl's commands on parameter blocks against the simulated controller of each model: what they
// print, in text and as JSON, what they leave on disk, and that bad input sends nothing.
#include "qtctl/block_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "controller/parameter_files.h"
#include "protocol/control.h"
#include "tests/qtctl/qtctl_rig.h"

namespace qtctl {
namespace {

namespace fs = std::filesystem;
using protocol::BlockKind;

// Drives qtctl through the rig as a script would: StartController puts a simulated controller
// behind the port, Qtctl runs one command line and returns its exit status, and the tests read
// out, err, the scratch folder and the bytes written to the port. What out and err hold belongs to
// the latest run, so the checks have to stand before the next Qtctl call. Where a fault is tested
// on a send, the file comes first from a healthy controller, and a second one with the named fault
// is then started. The bad inputs have to leave the port's byte log empty.
struct Model {
  std::string name;
  char address;
  bool has_ramp;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Model;
// without it a failing case would show the parameter as raw bytes.
void PrintTo(const Model& model, std::ostream* os) { *os << model.name; }

// The files of every kind the model has, as a receive from a fresh controller writes them.
std::vector<std::string> KindFiles(const Model& model) {
  // The order matters to the tests: the table stays last, so files.back() is LINE1.TBM for both
  // models, and files[1] exists even without a ramp. With one the list is RPM, SPM, TBM, without
  // it SPM, TBM.
  std::vector<std::string> files{"LINE1.SPM", "LINE1.TBM"};
  if (model.has_ramp) files.insert(files.begin(), "LINE1.RPM");
  return files;
}

std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// One JSON object on one line.
void ExpectOneJsonLine(const std::string& out) {
  // Guards front() below, which is undefined on an empty string. An ASSERT leaves this helper
  // alone; the calling test goes on with its own checks.
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.front(), '{') << out;
  EXPECT_EQ(out.substr(out.size() - 2), "}\n") << out;
  // Together with the ending checked above, a count of one means that the sole line break is the
  // final one, so a script can read the report as a single line.
  EXPECT_EQ(Lines(out), 1u) << out;
}

// GoogleTest builds a new fixture for each test and sets the parameter before the constructor
// runs, which is why GetParam() can already choose the controller there.
class BlockCommands : public testing::QtctlRig, public ::testing::TestWithParam<Model> {
 protected:
  BlockCommands() { StartController(GetParam().address); }

  // Takes the words by value, so the caller's list stays as it was. The model goes in front of the
  // command, where the program's own options stand.
  std::vector<std::string> Args(std::vector<std::string> args) const {
    args.insert(args.begin(), "--model=" + GetParam().name);
    return args;
  }

  // Every kind of the model received into the scratch folder.
  std::vector<std::string> ReceiveAll() {
    std::vector<std::string> files;
    for (const std::string& name : KindFiles(GetParam())) files.push_back(File(name));
    std::vector<std::string> args{"receive"};
    args.insert(args.end(), files.begin(), files.end());
    // An EXPECT, because GoogleTest's ASSERT macros return without a value and so cannot be used
    // in a function that returns the file list.
    EXPECT_EQ(Qtctl(Args(args)), 0) << err.str();
    return files;
  }

  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(path()))
      names.push_back(fs::relative(entry.path(), path()).string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_P(BlockCommands, ReceiveShowAndAVerifiedSendOfEveryKind) {
  const std::vector<std::string> files = ReceiveAll();
  for (const std::string& file : files) EXPECT_TRUE(fs::is_regular_file(file)) << file;
  // ReceiveAll ran one command for the whole list, and its output is still in out here.
  EXPECT_NE(out.str().find("LINE1.TBM: received table block"), std::string::npos) << out.str();

  ASSERT_EQ(Qtctl(Args({"show", files.back()})), 0) << err.str();
  EXPECT_NE(out.str().find("  position_count           10\n"), std::string::npos) << out.str();
  // Positions count from 1 and the array from 0, so position 2 is the second entry, one step of
  // the table away from the start.
  EXPECT_NE(out.str().find("  AngleTable position 2    409 increments\n"), std::string::npos) << out.str();

  std::vector<std::string> send{"--json", "send"};
  send.insert(send.end(), files.begin(), files.end());
  ASSERT_EQ(Qtctl(Args(send)), 0) << err.str();
  ExpectOneJsonLine(out.str());
  // The report repeats the command's own words: the list starts with the first file although
  // --model and --json came before it on the command line.
  EXPECT_NE(out.str().find("\"command\":\"send\",\"args\":[\"" + files.front() + "\""), std::string::npos);
  EXPECT_NE(out.str().find("\"ok\":true"), std::string::npos);
  for (const std::string& file : files)
    EXPECT_NE(out.str().find("{\"file\":\"" + file + "\",\"kind\""), std::string::npos) << file;
  // Looks for the absence of a failed read-back, so one mismatch among the two or three blocks is
  // enough to fail here.
  EXPECT_EQ(out.str().find("\"verified\":false"), std::string::npos) << out.str();
  EXPECT_EQ(err.str(), "");
}

TEST_P(BlockCommands, ShowAsJsonGivesEveryFieldWithItsValueAndUnit) {
  ReceiveAll();
  // The receive before this has already opened a port, so the counter starts again from 0 and
  // counts for the show alone.
  ports_made = 0;
  ASSERT_EQ(Qtctl(Args({"--json", "show", File("LINE1.SPM")})), 0);
  ExpectOneJsonLine(out.str());
  EXPECT_NE(out.str().find("\"kind\":\"switch_points\",\"fields\":[{\"name\":\"L1_logic\",\"value\":0}"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(ports_made, 0) << "show needs no device";
}

TEST_P(BlockCommands, ABlockStoredWithAnotherNameIsReportedByTheFieldWithBothValues) {
  const std::vector<std::string> files = ReceiveAll();
  // The file was received from a controller without the fault, so it holds the right name; the
  // change happens when this controller stores the block. The first letter goes from L to M, which
  // still makes a readable name, so it takes the comparison with what was sent to notice it.
  StartController(GetParam().address, {"corrupt-store"});
  ASSERT_EQ(Qtctl(Args({"send", files.back()})), 1);
  EXPECT_EQ(out.str(), files.back() + ": name sent LINE1, read back MINE1\n");
  EXPECT_NE(err.str().find("the controller holds another block than the one sent"), std::string::npos)
      << err.str();

  StartController(GetParam().address, {"corrupt-store"});
  ASSERT_EQ(Qtctl(Args({"--json", "send", files.back()})), 1);
  ExpectOneJsonLine(out.str());
  EXPECT_NE(out.str().find(
                "\"verified\":false,\"differences\":[{\"field\":\"name\",\"sent\":\"LINE1\",\"read_back\":"
                "\"MINE1\"}]"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("\"ok\":false"), std::string::npos);

  StartController(GetParam().address, {"corrupt-store"});
  // The same fault as above, but without the read-back there is nothing to compare, so the status
  // is 0 and the line says sent, with no word about a check.
  EXPECT_EQ(Qtctl(Args({"send", "--no-verify", files.back()})), 0)
      << "without the read-back it cannot be seen";
  EXPECT_EQ(out.str(), files.back() + ": sent\n");
}

TEST_P(BlockCommands, SendStopsAtTheFirstFailure) {
  const std::vector<std::string> files = ReceiveAll();
  StartController(GetParam().address, {"corrupt-store"});
  std::vector<std::string> send{"send"};
  send.insert(send.end(), files.begin(), files.end());
  EXPECT_EQ(Qtctl(Args(send)), 1);
  // The first file fails its read-back. The second one exists for both models, and its name would
  // appear in the output if the send had gone on to it.
  EXPECT_EQ(out.str().find(files[1]), std::string::npos) << "nothing after the first block: " << out.str();
}

// The parameter is the fault's name as the simulated controller takes it. These tests run against
// the 'c' controller and give no --model, so they use the default model.
class TransferFaults : public testing::QtctlRig, public ::testing::TestWithParam<std::string> {};

// A healthy controller supplies KEEP.SPM, so the send has a whole file and can fail on the
// transfer alone. Each command after it gets a newly started controller with the fault.
TEST_P(TransferFaults, EndSendReceiveAndBackupWithStatus1AndLeaveNoFileBehind) {
  StartController('c');
  ASSERT_EQ(Qtctl({"receive", File("KEEP.SPM")}), 0) << err.str();

  StartController('c', {GetParam()});
  EXPECT_EQ(Qtctl({"send", File("KEEP.SPM")}), 1);
  EXPECT_NE(err.str().find("qtctl: " + File("KEEP.SPM") + ": "), std::string::npos) << err.str();

  StartController('c', {GetParam()});
  EXPECT_EQ(Qtctl({"receive", File("NEW.SPM")}), 1);
  EXPECT_NE(err.str().find("receiving the switch-point block: "), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists(File("NEW.SPM")));

  // Made beforehand because fs::is_empty throws for a path that does not exist. It also shows that
  // no time-stamped folder stays behind in a folder that was already there.
  fs::create_directory(path() / "backups");
  StartController('c', {GetParam()});
  EXPECT_EQ(Qtctl({"--json", "backup", (path() / "backups").string()}), 1);
  EXPECT_NE(out.str().find("\"ok\":false"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("no backup made"), std::string::npos) << out.str();
  EXPECT_TRUE(fs::is_empty(path() / "backups"));

  // A backup that succeeds makes its missing folder, so this case checks that a failed one does
  // not leave it there.
  StartController('c', {GetParam()});
  EXPECT_EQ(Qtctl({"backup", (path() / "missing").string()}), 1);
  EXPECT_FALSE(fs::exists(path() / "missing")) << "a folder made for a backup that did not come";
}

INSTANTIATE_TEST_SUITE_P(EveryFault, TransferFaults,
                         ::testing::Values("no-answer", "wrong-echo:1", "wrong-bcc", "missing-eot",
                                           "block-invalid", "early-end:20"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // GoogleTest allows letters, digits and underscores in a test name and
                           // wants the names distinct, so "wrong-echo:1" becomes "wrong_echo_1".
                           std::string name = info.param;
                           std::replace_if(
                               name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
                           return name;
                         });

TEST_P(BlockCommands, DiffOfTwoFilesAndOfAFileWithTheController) {
  ReceiveAll();
  const std::string table = File("LINE1.TBM");
  fs::copy_file(table, File("OTHER.TBM"));
  ASSERT_EQ(Qtctl(Args({"diff", table, File("OTHER.TBM")})), 0);
  EXPECT_EQ(out.str(), "same\n");

  controller::TableFileContents changed;
  changed.block.position_count = 10;
  changed.block.turn_count = 2;
  changed.block.distribution = 1;
  // These steps are close to the received table but not equal to it: 3 * 409 is 1227 where the
  // controller's table has 1228. More positions may therefore differ than the one set below, and
  // the test looks at the start of the list and at one entry instead of the whole list.
  for (std::size_t i = 0; i < 10; ++i) changed.angles[i] = static_cast<std::int32_t>(409 * i);
  // Index 3 is position 4 in the report.
  changed.angles[3] = 2000;
  Write("OTHER.TBM", controller::EncodeTableFile(changed.block, changed.angles));
  ASSERT_EQ(Qtctl(Args({"--json", "diff", table, File("OTHER.TBM")})), 1);
  ExpectOneJsonLine(out.str());
  EXPECT_NE(out.str().find(
                "\"same\":false,\"differences\":[{\"field\":\"distribution\",\"a\":0,\"b\":1},{\"field\":"
                "\"turn_count\",\"a\":1,\"b\":2}"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("{\"field\":\"AngleTable position 4\",\"a\":1228,\"b\":2000}"), std::string::npos);

  // With one file the other side is the block in the controller. Nothing was sent to it in this
  // test, so it still equals the file received at the start.
  EXPECT_EQ(Qtctl(Args({"diff", table})), 0) << err.str();
  EXPECT_EQ(out.str(), "same\n");
  EXPECT_EQ(Qtctl(Args({"diff", File("OTHER.TBM")})), 1);
  EXPECT_NE(out.str().find("turn_count: file 2, controller 1\n"), std::string::npos) << out.str();
}

TEST_P(BlockCommands, BackupKeepsEveryBlockInAFolderOfItsTimeAndASecondOneBesideIt) {
  const fs::path dir = path() / "backups" / "axis 3";  // made when missing, parents too
  // The folder's name comes from the rig's fixed time, so a second backup meets the same name and
  // has to step aside to one ending in -2.
  ASSERT_EQ(Qtctl(Args({"--json", "backup", dir.string()})), 0) << err.str();
  ExpectOneJsonLine(out.str());
  EXPECT_NE(out.str().find("\"dir\":\"" + (dir / "20261231-121500").string() + "\""), std::string::npos)
      << out.str();
  // The controller has no names for its blocks yet, so the files get NONAME; the part below sends
  // a named block to see the other case.
  std::vector<std::string> expected{"NONAME.SPM", "NONAME.TBM"};
  if (GetParam().has_ramp) expected.insert(expected.begin(), "NONAME.RPM");
  for (const std::string& name : expected)
    EXPECT_TRUE(fs::is_regular_file(dir / "20261231-121500" / name)) << name;

  // The blocks the controller holds under a name are kept under it.
  ASSERT_EQ(Qtctl(Args({"receive", File("AXIS7.TBM")})), 0);
  // The file's name has become the block's name on the receive, and this send stores it in the
  // controller, where the next backup finds it.
  ASSERT_EQ(Qtctl(Args({"send", File("AXIS7.TBM")})), 0) << err.str();
  ASSERT_EQ(Qtctl(Args({"backup", dir.string()})), 0) << err.str();
  EXPECT_TRUE(fs::is_regular_file(dir / "20261231-121500-2" / "AXIS7.TBM")) << out.str();
  // Counts the entries of the backup folder: the first backup and the one beside it, with nothing
  // else left over.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

INSTANTIATE_TEST_SUITE_P(BothModels, BlockCommands,
                         ::testing::Values(Model{"qtam", 'c', true}, Model{"qtem", 'd', false}),
                         [](const ::testing::TestParamInfo<Model>& info) { return info.param.name; });

// --- bad input: a message naming the file, field or value and why, the status, nothing sent -----

struct BadInput {
  std::string name;
  std::vector<std::string> args;  // FILE stands for the scratch folder
  // 2 for a command that is refused as given, 1 for one that is well formed but cannot be carried
  // out, such as a backup onto a file.
  int status;
  std::string message;  // a part of the message on standard error
};

void PrintTo(const BadInput& input, std::ostream* os) { *os << input.name; }

class BadInputs : public testing::QtctlRig, public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, AreRefusedWithTheirReasonAndNothingSent) {
  // The case's name chooses the controller: one for the QTEM has to contain "qtem" as well as pass
  // --model=qtem, or the two would not match.
  StartController(GetParam().name.find("qtem") != std::string::npos ? 'd' : 'c');
  // One default-made block of each kind serves the files below, not just the ramp.
  controller::FileBlock ramp;
  Write("R.RPM", controller::EncodeRampFile(ramp.ramp));
  Write("S.SPM", controller::EncodeSwitchPointFile(ramp.switch_points));
  std::vector<std::uint8_t> short_table = controller::EncodeTableFile(ramp.table.block, ramp.table.angles);
  // A whole table file has 82 bytes; three fewer leave the 79 that the message names.
  short_table.resize(short_table.size() - 3);
  Write("SHORT.TBM", short_table);
  protocol::TableBlock wide;
  // 300 lies above the allowed 1..256. Encoding accepts it, so the refusal has to come when the
  // file is read for the send.
  wide.turn_count = 300;
  Write("WIDE.TBM", controller::EncodeTableFile(wide, ramp.table.angles));
  Write("NOTES.TXT", std::vector<std::uint8_t>{'h', 'i'});

  // An argument that starts with @ becomes a path in the scratch folder. The file need not exist:
  // @NONE.SPM is named to be missing.
  std::vector<std::string> args;
  for (const std::string& arg : GetParam().args)
    args.push_back(arg.starts_with("@") ? File(arg.substr(1)) : arg);
  EXPECT_EQ(Qtctl(args), GetParam().status);
  EXPECT_NE(err.str().find(GetParam().message), std::string::npos) << err.str();
  EXPECT_TRUE(port.written().empty()) << "nothing is sent";
}

// In ramp_for_qtem the good file stands before the refused one, so with nothing written the whole
// list must have been checked before the first block went out.
INSTANTIATE_TEST_SUITE_P(
    Refused, BadInputs,
    ::testing::Values(
        BadInput{"wrong_kind",
                 {"send", "@NOTES.TXT"},
                 2,
                 "NOTES.TXT\" is no parameter file: its extension must be .RPM, .SPM or .TBM"},
        BadInput{"ramp_for_qtem",
                 {"--model=qtem", "send", "@S.SPM", "@R.RPM"},
                 2,
                 "R.RPM\": QTEM controllers have no ramp parameters"},
        BadInput{"ramp_receive_for_qtem",
                 {"--model=qtem", "receive", "@R2.RPM"},
                 2,
                 "QTEM controllers have no ramp parameters"},
        BadInput{"damaged",
                 {"send", "@SHORT.TBM"},
                 2,
                 "SHORT.TBM\": ends after 79 bytes, a whole file of its kind has 82"},
        BadInput{"out_of_range", {"send", "@WIDE.TBM"}, 2, "WIDE.TBM\": turn_count is 300, allowed 1..256"},
        BadInput{"missing_file", {"send", "@NONE.SPM"}, 2, "NONE.SPM: No such file or directory"},
        BadInput{"two_kinds", {"diff", "@R.RPM", "@S.SPM"}, 2, "R.RPM\" holds a ramp block and"},
        BadInput{"unknown_command", {"frob"}, 2, "qtctl: unknown command frob\nusage: qtctl"},
        BadInput{"unknown_option", {"--colour", "status"}, 2, "unknown option --colour"},
        BadInput{
            "option_of_another_command", {"send", "--yes", "@S.SPM"}, 2, "unknown option --yes for send"},
        BadInput{"missing_argument", {"send"}, 2, "send needs at least 1 argument: "},
        BadInput{"bad_direction",
                 {"move", "3", "--direction=up"},
                 2,
                 "--direction is up, it must be left, right or direct"},
        BadInput{
            "bad_target", {"move", "three"}, 2, "move three: the target must be a position number from 1"},
        BadInput{"backup_onto_a_file", {"backup", "@NOTES.TXT"}, 1, "NOTES.TXT\" is no folder"},
        BadInput{"zero_without_yes", {"zero"}, 2, "give --yes to do it; nothing sent"},
        BadInput{"bad_model", {"--model=qtx", "status"}, 2, "--model is qtx, it must be qtam or qtem"}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return info.param.name; });

TEST(BadDevice, AMissingOrBusyDeviceIsNamedWithWhyAndEndsWithStatus1) {
  testing::QtctlRig rig;
  rig.StartController('c');
  rig.Write("S.SPM", controller::EncodeSwitchPointFile({}));
  // Here the rig hands out a port and opening it fails, while port_failure below makes getting the
  // port itself fail. Both have to end with the reason and status 1.
  rig.port.set_open_failure("/dev/ttyUSB0 is in use by process 1234 (minicom)");
  EXPECT_EQ(rig.Qtctl({"send", rig.File("S.SPM")}), 1);
  EXPECT_NE(rig.err.str().find("/dev/ttyUSB0 is in use by process 1234 (minicom)"), std::string::npos)
      << rig.err.str();
  rig.port_failure = "cannot open /dev/ttyUSB9: No such file or directory";
  EXPECT_EQ(rig.Qtctl({"--json", "status"}), 1);
  EXPECT_NE(rig.out.str().find("\"message\":\"cannot open /dev/ttyUSB9: No such file or directory\""),
            std::string::npos)
      << rig.out.str();
}

TEST(TargetOutsideTheCount, IsRefusedWithStatus2AfterTheQueryAndNoTargetSent) {
  testing::QtctlRig rig;
  rig.StartController('c');
  // 11 is a fine number for the command line. The limit of 10 is the controller's own count, so
  // qtctl has to ask first, and the test cannot demand an empty byte log as the bad inputs do.
  EXPECT_EQ(rig.Qtctl({"move", "11"}), 2);
  EXPECT_NE(rig.err.str().find("move 11: the target is outside 1..10"), std::string::npos) << rig.err.str();
  const auto& written = rig.port.written();
  // Units come first in every target; the query's echoes are digit characters from '0' on.
  EXPECT_EQ(std::count_if(written.begin(), written.end(),
                          [](std::uint8_t byte) { return (byte & 0xF0) == protocol::TARGET_UNITS; }),
            0);
}

}  // namespace
}  // namespace qtctl
