// Block transfers as a technician makes them: in the ramp editor against the built-in simulator, and
// from the command line against a separately started qtsim.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "base/cp437.h"
#include "tests/e2e/separate_simulator.h"
#include "tests/e2e/tmux_session.h"
#include "tests/scratch_folder.h"

namespace {

using e2e::RunAndRead;
using e2e::SeparateSimulator;
using e2e::TmuxSession;
using testing_support::ScratchFolder;

// The editor's key loop discards keys typed ahead, as the controller's own tools always did: each
// key is given once the screen shows that the one before it has been dealt with.
TEST(RampEditorInTerminal, SentValuesComeBackFromTheControllerAfterAnEdit) {
  ScratchFolder dir;
  TmuxSession session({QTAM2_PATH, "e", "c", "--sim"}, dir.path());
  std::string screen;
  ASSERT_TRUE(session.WaitFor("M A I N M E N U", &screen)) << screen;
  session.Keys({"Down"});
  session.Settle();
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("[ 500]  rpm", &screen)) << screen;
  session.Text("750");
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("[   2] kv-factor", &screen)) << screen;
  session.Keys({"F5"});
  ASSERT_TRUE(session.WaitFor("Data Transmission OK", &screen)) << screen;
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("Ident-No.: ******", &screen)) << screen;
  ASSERT_TRUE(session.Screen().find("Data Transmission OK") == std::string::npos);

  session.Keys({"Up"});  // from the target speed back to the maximum speed
  session.Settle();
  session.Text("600");
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("[ 600]  rpm", &screen)) << screen;
  session.Keys({"F4"});
  ASSERT_TRUE(session.WaitFor("Data Transmission OK", &screen)) << screen;
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("Ident-No.: SIM4.0", &screen)) << screen;
  EXPECT_NE(screen.find("[ 750]  rpm"), std::string::npos) << screen;
}

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CommandLineTransfer, ReceivesFromQtsimSendsToItAndTracesTheLine) {
  ScratchFolder dir;
  const std::filesystem::path link = dir.path() / "ttySIM";
  const std::string device = "--device=" + link.string();
  int status = -1;
  {
    SeparateSimulator blank(link, {"--blank"});
    const std::string refused =
        RunAndRead({QTAM2_PATH, "e", device, "--receive=" + (dir.path() / "A.SPM").string()}, &status);
    EXPECT_EQ(status, 1) << refused;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "A.SPM")) << "nothing is written after a failure";
  }
  {
    SeparateSimulator factory(link, {});
    const std::string received =
        RunAndRead({QTAM2_PATH, device, "--receive=" + (dir.path() / "B.rpm").string()}, &status);
    EXPECT_EQ(status, 0) << received;
    EXPECT_EQ(received, "Daten korrekt empfangen !\n");
    EXPECT_EQ(FileText(dir.path() / "B.rpm").substr(0, 9), "VLMR 0003");
  }
  {
    SeparateSimulator factory(link, {});
    const std::filesystem::path trace = dir.path() / "line.log";
    const std::string sent = RunAndRead(
        {QTAM2_PATH, device, "--trace=" + trace.string(), "--send=" + (dir.path() / "B.rpm").string()},
        &status);
    EXPECT_EQ(status, 0) << sent;
    EXPECT_EQ(sent, "Daten korrekt übertragen !\n");
    const std::string log = FileText(trace);
    EXPECT_NE(log.find("63"), std::string::npos) << "the address character 'c' goes out first\n" << log;
    EXPECT_NE(log.find("04"), std::string::npos) << "the transfer ends with EOT\n" << log;
  }
}

// The bytes a trace shows coming from the controller, in their order.
std::string ControllerBytes(const std::string& trace) {
  std::istringstream lines(trace);
  std::string bytes;
  for (std::string line; std::getline(lines, line);)
    if (const auto at = line.find(" << "); at != std::string::npos)
      bytes += static_cast<char>(std::stoi(line.substr(at + 4, 2), nullptr, 16));
  return bytes;
}

// A controller that takes a block wrongly although every echo came right: the command line's send
// reports success, and only a read-back shows the name the controller holds.
TEST(CommandLineTransfer, SendCannotSeeABlockStoredWrongly) {
  ScratchFolder dir;
  const std::filesystem::path link = dir.path() / "ttySIM";
  const std::string device = "--device=" + link.string();
  const std::filesystem::path file = dir.path() / "LINE1.SPM";
  SeparateSimulator controller(link, {"--fault=corrupt-store"});
  int status = -1;
  const std::string received = RunAndRead({QTAM2_PATH, "e", device, "--receive=" + file.string()}, &status);
  ASSERT_EQ(status, 0) << received << "a receive leaves the fault waiting for the next block sent";

  const std::string sent = RunAndRead({QTAM2_PATH, "e", device, "--send=" + file.string()}, &status);
  EXPECT_EQ(status, 0) << sent;
  EXPECT_EQ(sent, " Data Transmission OK \n");

  const std::filesystem::path trace = dir.path() / "back.log";
  const std::string back = RunAndRead({QTAM2_PATH, "e", device, "--trace=" + trace.string(),
                                       "--receive=" + (dir.path() / "BACK.SPM").string()},
                                      &status);
  ASSERT_EQ(status, 0) << back;
  const std::string from_controller = ControllerBytes(FileText(trace));
  EXPECT_NE(from_controller.find("SIM4.0MINE1^^^"), std::string::npos) << from_controller;
  EXPECT_EQ(FileText(dir.path() / "BACK.SPM"), FileText(file)) << "the file has no room for the name";
}

}  // namespace
