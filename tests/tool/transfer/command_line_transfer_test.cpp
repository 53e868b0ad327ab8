/*
 * Checks RunCommandLineTransfer against a scripted controller joined to a loopback serial port. A
 * typical case writes its files into the scratch folder, calls Run, and then compares the bytes
 * the controller received, the texts on both streams, the status and the files left behind. Port,
 * clock and streams are shared by the steps of one test, so UseBuild and Run bring them to a known
 * state. Later cases enter through ToolMain with the same port, and the last ones start the built
 * programs in a shell with their simulated controller.
 */
#include "tool/transfer/command_line_transfer.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/fake_clock.h"
#include "platform/testing/loopback_serial_port.h"
#include "protocol/records.h"
#include "tests/scratch_folder.h"
#include "tests/tool/scripted_controller.h"
#include "tests/tool/tool_fixture.h"
#include "tool/files/working_copy_files.h"
#include "tool/parameter_blocks.h"
#include "tool/startup.h"

namespace tool {
namespace {

namespace fs = std::filesystem;
using protocol::BlockKind;
using testing::ControllerReply;
using testing::ScriptedController;
using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view kVersion = "QE0101";

// The files of a test lie in its scratch folder, written and read through it.
class CommandLineTransferTest : public tool::testing::ToolFixture, public testing_support::ScratchFolder {
 protected:
  CommandLineTransferTest() {
    clock.set_wait_budget_ms(10 * 60'000);
    UseBuild(kQtamProfile);
  }

  // As start-up leaves it for a transfer: the port open with the build's time-out.
  void UseBuild(const BuildProfile& build, char language = 'd') {
    port.set_peer(nullptr);  // a controller of an earlier step may be gone
    tool::testing::ResetTool(build, language);
    OpenToolPort();
    serial::UartSetTimeout(static_cast<std::uint16_t>(build.serial_timeout_tenths));
  }

  // An empty name yields the scratch folder itself, which is how tests get a working directory or
  // a folder to iterate.
  fs::path File(const std::string& name) const { return path() / name; }

  // The port keeps a pointer to the controller, so the controller must live until the next
  // set_peer. Both streams are emptied first, so what a test reads afterwards stems from this run
  // alone, even when it calls Run several times.
  int Run(bool send, const std::string& name, ScriptedController& controller) {
    port.set_peer(&controller);
    out.str({});
    err.str({});
    return RunCommandLineTransfer(send, File(name), out, err);
  }

  std::ostringstream out, err;
};

// Sets only the second point, to logic 1 at position 12, and leaves the others at their defaults.
// Tests encode this same block again to get the bytes they expect.
protocol::SwitchPointBlock SomeSwitchPoints() {
  protocol::SwitchPointBlock block;
  block.points[1] = {1, 12};
  return block;
}

// --- send ---------------------------------------------------------------------------------------

TEST_F(CommandLineTransferTest, SendsTheFilesBlockUnderItsNameAndPrintsTheMessageInUtf8) {
  Write("line7.spm", controller::EncodeSwitchPointFile(SomeSwitchPoints()));
  ScriptedController controller;

  EXPECT_EQ(Run(true, "line7.spm", controller), 0);
  // The record carries the file name without its extension and in capitals: line7.spm goes out as
  // LINE7.
  const std::string record = protocol::EncodeSwitchPointRecord("LINE7", SomeSwitchPoints());
  // The full sequence is the address 'c', the block letter 'S', the record, its check byte and a
  // closing 0x04.
  EXPECT_EQ(controller.received_text(), "cS" + record + static_cast<char>(protocol::Bcc(record)) + "\x04");
  // The literal is split because a hex escape takes in every hex digit that follows: unsplit, the
  // 'b' of "bertragen" would become part of \xBC.
  EXPECT_EQ(out.str(),
            "Daten korrekt \xC3\xBC"
            "bertragen !\n");
  EXPECT_EQ(err.str(), "");
}

TEST_F(CommandLineTransferTest, SendsARampFileWithTheGainTheEditorWouldCompute) {
  Write("DEFAULT.RPM", controller::EncodeRampFile(protocol::RampBlock{}));
  ScriptedController controller;

  EXPECT_EQ(Run(true, "DEFAULT.RPM", controller), 0);
  // The 43 characters are two for address and block letter, eight for the name, which '^' fills up
  // (DEFAULT needs one), and 33 of ramp values.
  EXPECT_EQ(controller.received_text().substr(0, 43), "cRDEFAULT^008700040000101?4006400640000000E");
}

TEST_F(CommandLineTransferTest, SendsATableWithItsAngleTablePrepared) {
  protocol::TableBlock block;
  block.position_count = 2;
  Write("T.TbM", controller::EncodeTableFile(block, {}));
  ScriptedController controller;

  EXPECT_EQ(Run(true, "T.TbM", controller), 0);
  // After address and letter come nine characters, the eight-wide name and an 'M', then thirteen:
  // six digits for each of the two positions and the 'N' that ends them.
  EXPECT_EQ(controller.received_text().substr(0, 2 + 9 + 13), "cTT^^^^^^^M000000000800N");
}

// What the screen shows is what is sent: every option value but 0 goes out as 1.
TEST_F(CommandLineTransferTest, SendsEveryTwoWayValueAsTheScreensShowIt) {
  Write("OPTIONS.TBM", controller::EncodeTableFile({1, 7, 9, 5, 3, 2, 1, 1}, {}));
  protocol::SwitchPointBlock logic;
  // In each pair the logic comes first and the position second. So {5, 1} must go out as 000000
  // and 1, {0, 2} as 000001 and 0, and {-1, 3} as 000002 and 1: a negative logic counts as set
  // too.
  logic.points = {{{5, 1}, {0, 2}, {-1, 3}, {1, 4}}};
  Write("LOGIC.SPM", controller::EncodeSwitchPointFile(logic));
  ScriptedController controller;
  ASSERT_EQ(Run(true, "OPTIONS.TBM", controller), 0) << err.str();
  // After the 'N': direction, distribution, type, width, start mode, count, turns - 1, travel.
  EXPECT_EQ(controller.received_text().substr(2 + 15, 12), "N11111001001");
  ScriptedController switch_points;
  ASSERT_EQ(Run(true, "LOGIC.SPM", switch_points), 0) << err.str();
  // Each switch point: its position - 1 in six digits, then its logic.
  EXPECT_EQ(switch_points.received_text().substr(2 + 8, 28), "0000001000001000000210000031");
}

// One way to break the exchange in its middle: no answer at all, or a wrong one. Both must end in
// the same step's message, once in German and once in English.
struct SendFailure {
  std::optional<std::uint8_t> answer_at_3;  // the answer to the PC's fourth byte
  char language;
  std::string message;
};

TEST_F(CommandLineTransferTest, FailedSendPrintsTheFailingStepAndEndsWith1) {
  const std::vector<SendFailure> failures{
      {std::nullopt, 'd', "Fehlerhaftes Echo oder Time Out\n"},
      {'?', 'e', " No valid echo or timeout\n"},
  };
  Write("A.SPM", controller::EncodeSwitchPointFile({}));
  for (const SendFailure& failure : failures) {
    // Besides setting the language, this detaches the port from the previous turn's controller,
    // which has been destroyed by now.
    UseBuild(kQtamProfile, failure.language);
    ScriptedController controller;
    controller.AnswerAt(3, failure.answer_at_3);
    EXPECT_EQ(Run(true, "A.SPM", controller), 1);
    EXPECT_EQ(out.str(), failure.message);
    // Answers are counted from 0, so index 3 is the fourth byte. The send must stop there: a fifth
    // byte, even a closing 0x04, would fail this.
    EXPECT_EQ(controller.received().size(), 4u);
  }
  // Silence on the very first byte is a different step with its own message. The text is English
  // because the loop's last UseBuild still applies.
  ScriptedController silent;
  silent.AnswerAt(0, std::nullopt);
  EXPECT_EQ(Run(true, "A.SPM", silent), 1);
  EXPECT_EQ(out.str(), " No valid answer \n");
}

// Each file breaks a different rule, and the table below pairs it with a fragment of the message
// expected for it. Whatever the reason, the file must be rejected before the first byte is sent.
TEST_F(CommandLineTransferTest, FilesThatCannotBeSentAreToldAndNothingGoesOnTheLine) {
  Bytes wrong_magic = controller::EncodeSwitchPointFile({});
  wrong_magic[0] = 'X';
  Write("BAD.SPM", wrong_magic);
  protocol::TableBlock huge;
  huge.position_count = 5000;
  Write("HUGE.TBM", controller::EncodeTableFile(huge, {}));
  Write("TURNS.TBM", controller::EncodeTableFile({.turn_count = 100000}, {}));
  protocol::AngleTable below_zero{};
  // Index 3 is reported as position 4, since messages count positions from 1. The value -2 lies
  // just below -1, the lowest one allowed.
  below_zero[3] = -2;
  Write("ANGLE.TBM", controller::EncodeTableFile({.distribution = 1}, below_zero));
  // The extension picks the decoder, so ramp bytes are read as a table here. They are stopped by
  // the range check on a field, not by the message that a wrong first byte gets.
  Write("RAMP.TBM", controller::EncodeRampFile({}));  // an .RPM renamed
  Bytes short_file = controller::EncodeSwitchPointFile({});
  short_file.pop_back();
  Write("SHORT.SPM", short_file);
  fs::create_directory(File("DIR.SPM"));
  ASSERT_EQ(::mkfifo(File("FIFO.TBM").c_str(), 0600), 0);  // opened, it would block the send for ever
  // The content is a valid switch-point file; only the extension is unknown.
  Write("NOTES.TXT", controller::EncodeSwitchPointFile({}));
  const std::vector<std::pair<std::string, std::string>> cases{
      {"MISSING.SPM", "No such file"},
      {"BAD.SPM", "no valid parameter file"},
      {"HUGE.TBM", "HUGE.TBM\": position_count is 5000, allowed 0..1440"},
      {"TURNS.TBM", "TURNS.TBM\": turn_count is 100000, allowed 1..256"},
      {"ANGLE.TBM", "ANGLE.TBM\": AngleTable position 4 is -2, allowed -1, 0..4095"},
      {"RAMP.TBM", "RAMP.TBM\": position_width is 6554100, allowed 1..79"},
      {"SHORT.SPM", "SHORT.SPM\": ends after 25 bytes, a whole file of its kind has 26"},
      {"DIR.SPM", "DIR.SPM\" is no regular file"},
      {"FIFO.TBM", "FIFO.TBM\" is no regular file"},
      {"NOTES.TXT", ".RPM, .SPM or .TBM"}};
  for (const auto& [name, reason] : cases) {
    ScriptedController controller;
    EXPECT_EQ(Run(true, name, controller), 1) << name;
    EXPECT_TRUE(controller.received().empty()) << name;
    EXPECT_EQ(out.str(), "") << name;
    EXPECT_NE(err.str().find(reason), std::string::npos) << name << ": " << err.str();
    // With start position 0, rfind can match only at the beginning, so this checks that the
    // message starts with the program's name.
    EXPECT_EQ(err.str().rfind("QTAM2: ", 0), 0u) << err.str();
  }
}

TEST_F(CommandLineTransferTest, QtemRefusesRampFilesAndAddressesItsOwnController) {
  UseBuild(kQtemProfile);
  Write("R.RPM", controller::EncodeRampFile({}));
  Write("S.SPM", controller::EncodeSwitchPointFile({}));
  // The file exists and is valid, so the refusal rests on its kind alone, and it must come before
  // any exchange in both directions.
  for (const bool send : {true, false}) {
    ScriptedController controller;
    EXPECT_EQ(Run(send, "R.RPM", controller), 1);
    EXPECT_TRUE(controller.received().empty());
    EXPECT_NE(err.str().find("no ramp parameters"), std::string::npos) << err.str();
  }
  ScriptedController controller;
  EXPECT_EQ(Run(true, "S.SPM", controller), 0);
  // This build addresses its controller with 'd', where the other one uses 'c'.
  EXPECT_EQ(controller.received_text().substr(0, 2), "dS");
}

// --- receive ------------------------------------------------------------------------------------

TEST_F(CommandLineTransferTest, ReceivesTheBlockAndReplacesTheFileWithIt) {
  Write("OUT.SPM", Bytes{1, 2, 3});
  // The reply names its block "X" while the file is OUT.SPM. The file must equal the plain
  // encoding of the block, so the name in the reply has no effect on it.
  ScriptedController controller(
      'S', ControllerReply(kVersion, protocol::EncodeSwitchPointRecord("X", SomeSwitchPoints())));

  EXPECT_EQ(Run(false, "OUT.SPM", controller), 0);
  EXPECT_EQ(Read("OUT.SPM"), controller::EncodeSwitchPointFile(SomeSwitchPoints()));
  EXPECT_EQ(out.str(), "Daten korrekt empfangen !\n");
  EXPECT_EQ(controller.received_text().substr(0, 3), "csS");
  EXPECT_EQ(controller.received().back(), 0x04);
}

TEST_F(CommandLineTransferTest, ReceivedTableIsWrittenWithTheCountOfTheReply) {
  protocol::TableBlock block;
  block.position_count = 3;
  block.distribution = 1;
  protocol::AngleTable angles{};
  // The unset angle between two set ones must reach the file as unset, without shifting the third.
  angles = {100, protocol::ANGLE_UNSET, 300};
  ScriptedController controller('T',
                                ControllerReply(kVersion, protocol::EncodeTableRecord("T", block, angles)));

  EXPECT_EQ(Run(false, "new.tbm", controller), 0);
  EXPECT_EQ(Read("new.tbm"), controller::EncodeTableFile(block, angles));
  // A table file has 42 fixed bytes and four for each position: three positions give 10 + 32 + 12
  // = 54.
  EXPECT_EQ(Read("new.tbm").size(), 10u + 32 + 12);
}

TEST_F(CommandLineTransferTest, FailedReceiveKeepsTheOldFile) {
  Write("OLD.SPM", Bytes{1, 2, 3});
  UseBuild(kQtamProfile, 'e');
  ScriptedController controller('x', "");

  EXPECT_EQ(Run(false, "OLD.SPM", controller), 1);
  EXPECT_EQ(out.str(), " No valid data stored\n");
  // The old bytes must survive, so the file may be replaced only once a valid reply has arrived.
  EXPECT_EQ(Read("OLD.SPM"), (Bytes{1, 2, 3}));
}

// Found before anything goes on the line: no success line followed by an error.
TEST_F(CommandLineTransferTest, ReceiveIntoAPlaceThatCannotBeWrittenEndsWith1BeforeTheExchange) {
  fs::create_directory(File("DIR.SPM"));
  const std::string reply = ControllerReply(kVersion, protocol::EncodeSwitchPointRecord("X", {}));
  // The first target is a directory, the second lies in a folder that does not exist.
  for (const std::string name : {"DIR.SPM", "nodir/A.SPM"}) {
    ScriptedController controller('S', reply);
    EXPECT_EQ(Run(false, name, controller), 1) << name;
    EXPECT_EQ(out.str(), "") << name;
    EXPECT_EQ(controller.received_text(), "") << name;
    EXPECT_NE(err.str().find(File(name).filename().string()), std::string::npos) << err.str();
  }
  EXPECT_TRUE(fs::is_directory(File("DIR.SPM")));
  // Only DIR.SPM may be in the folder, so a trial or temporary file left by the writability check
  // would be noticed.
  EXPECT_EQ(std::distance(fs::directory_iterator(File("")), fs::directory_iterator()), 1);
}

// An adapter pulled out during a transfer is a fault of the machine, told with the program's name
// on standard error, and nothing is kept of the transfer.
TEST_F(CommandLineTransferTest, ALineThatGoesAwayIsToldOnStandardErrorAndNothingIsKept) {
  const std::string gone = "/dev/ttyUSB0 is gone: the device hung up";
  Write("OLD.SPM", Bytes{1, 2, 3});
  for (const bool send : {true, false}) {
    SCOPED_TRACE(send ? "send" : "receive");
    // The previous turn left the port gone, so each direction starts with a freshly reset and
    // opened one.
    UseBuild(kQtamProfile);
    if (send) Write("P.SPM", controller::EncodeSwitchPointFile(SomeSwitchPoints()));
    ScriptedController controller =
        send ? ScriptedController()
             : ScriptedController('S', ControllerReply(kVersion, protocol::EncodeSwitchPointRecord("X", {})));
    // The line vanishes while the sixth byte, index 5, is handled, which is why exactly six bytes
    // are counted below.
    controller.OnByte([&](std::size_t index) {
      if (index == 5) port.set_gone(gone);
    });
    const std::uint64_t start = clock.MonotonicMs();

    EXPECT_EQ(Run(send, send ? "P.SPM" : "OLD.SPM", controller), 1);
    EXPECT_EQ(err.str(), "QTAM2: " + gone + "\n");
    EXPECT_EQ(out.str(), "") << "no step's message blames the controller";
    // No fake time may pass: a lost line ends the transfer at once instead of running into a
    // time-out.
    EXPECT_EQ(clock.MonotonicMs() - start, 0u);
    EXPECT_EQ(controller.received().size(), 6u);
  }
  EXPECT_EQ(Read("OLD.SPM"), (Bytes{1, 2, 3}));
}

// --- through the program's start-up -------------------------------------------------------------

class LoopbackBackends final : public ToolBackends {
 public:
  // The port is borrowed and must outlive this object; that is also why Shutdown has nothing to
  // release.
  explicit LoopbackBackends(platform::SerialPort& port) : port_(port) {}
  base::Result<platform::SerialPort*> SerialPort(const LongOptions&) override { return &port_; }
  base::Result<platform::Terminal*> StartTerminal() override {
    throw std::logic_error("a transfer draws no screen");
  }
  void Shutdown() override {}

 private:
  platform::SerialPort& port_;
};

class NoBatch final : public platform::CommandRunner {
 public:
  int RunBatchFile(const std::filesystem::path&) override { return 0; }
};

TEST_F(CommandLineTransferTest, ProgramSendsWithTheOneLetterSettingsAndGivesTheStatus) {
  Write("P.SPM", controller::EncodeSwitchPointFile(SomeSwitchPoints()));
  ScriptedController controller;
  port.set_peer(&controller);
  LoopbackBackends backends(port);
  NoBatch batch;
  std::ostringstream program_out, program_err;
  ToolServices services{kQtamProfile, backends, clock, batch, program_out, program_err};

  ::testing::internal::CaptureStdout();
  const int status = ToolMain({"e", "--send=" + File("P.SPM").string()}, services);
  // The transfer's message is expected on the process's standard output, hence the capture, while
  // errors of the program go to program_err.
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0) << program_err.str();
  EXPECT_EQ(printed, " Data Transmission OK \n");
  EXPECT_EQ(controller.received_text().substr(0, 2), "cS");
}

// A port that cannot be had ends the transfer before it starts: no exchange waits out its time-outs
// to add a controller's message.
TEST_F(CommandLineTransferTest, ProgramEndsAtOnceWithTheOpenErrorWhenThePortCannotBeHad) {
  Write("P.SPM", controller::EncodeSwitchPointFile(SomeSwitchPoints()));
  const std::string busy = "/dev/ttyUSB0 is in use by process 1234 (minicom)";
  // The fixture's constructor has already opened the port. It is closed here so that ToolMain has
  // to open it again and meets the failure set next.
  port.Close();
  port.set_open_failure(busy);
  LoopbackBackends backends(port);
  NoBatch batch;
  for (const std::string transfer : {"--send=", "--receive="}) {
    std::ostringstream program_out, program_err;
    ToolServices services{kQtamProfile, backends, clock, batch, program_out, program_err};
    const std::uint64_t start = clock.MonotonicMs();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(ToolMain({"e", transfer + File("P.SPM").string()}, services), 1) << transfer;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << transfer;
    EXPECT_EQ(program_err.str(), "QTAM2: " + busy + "\n") << transfer;
    EXPECT_EQ(clock.MonotonicMs() - start, 0u) << transfer;
  }
  // The loop also tried to receive into P.SPM, so this shows that the failed receive left the file
  // alone.
  EXPECT_EQ(Read("P.SPM"), controller::EncodeSwitchPointFile(SomeSwitchPoints()));
}

// --- the programs themselves against their simulated controller ---------------------------------

struct ProgramRun {
  int status;
  std::string output;  // standard output and standard error
};

// Changes into dir first, so relative file names in args resolve there. The shell splits args into
// words, and standard error is merged because popen reads standard output only.
ProgramRun RunProgram(const fs::path& dir, const std::string& program, const std::string& args) {
  const std::string command = "cd '" + dir.string() + "' && '" + program + "' " + args + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, "popen failed"};
  std::string output;
  // The character is kept in an int so that a byte 0xFF is not mistaken for EOF.
  for (int ch; (ch = std::fgetc(pipe)) != EOF;) output.push_back(static_cast<char>(ch));
  const int status = ::pclose(pipe);
  // A program ended by a signal has no exit status and is reported as -1, like a failed popen.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// One program writes the file and the other sends it, so this also shows that both accept the same
// table format.
TEST_F(CommandLineTransferTest, ProgramsReceiveFromAndSendToTheSimulatedController) {
  const fs::path dir = File("");
  const ProgramRun received = RunProgram(dir, QTAM2_PATH, "--sim --receive=line.tbm");
  EXPECT_EQ(received.status, 0) << received.output;
  EXPECT_EQ(received.output, "Daten korrekt empfangen !\n");
  const Bytes file = Read("line.tbm");
  // Checks for the 42 fixed bytes before decoding; the exact size can be checked only once the
  // position count is known.
  ASSERT_GE(file.size(), 42u);
  const auto table = controller::DecodeTableFile(file);
  ASSERT_TRUE(table);
  EXPECT_EQ(file.size(), 42u + 4 * static_cast<std::size_t>(table->block.position_count));

  const ProgramRun sent = RunProgram(dir, QTEM2_PATH, "e --sim --send=line.tbm");
  EXPECT_EQ(sent.status, 0) << sent.output;
  EXPECT_EQ(sent.output, " Data Transmission OK \n");
}

TEST_F(CommandLineTransferTest, ProgramsEndWith1OnFilesTheyCannotUse) {
  const fs::path dir = File("");
  Write("R.RPM", controller::EncodeRampFile({}));
  const ProgramRun ramp = RunProgram(dir, QTEM2_PATH, "--sim --send=R.RPM");
  EXPECT_EQ(ramp.status, 1);
  EXPECT_NE(ramp.output.find("no ramp parameters"), std::string::npos) << ramp.output;
  const ProgramRun missing = RunProgram(dir, QTAM2_PATH, "--sim --send=NONE.SPM");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("NONE.SPM"), std::string::npos) << missing.output;
}

}  // namespace
}  // namespace tool
