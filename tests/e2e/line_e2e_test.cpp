// The serial line as a technician meets it: an adapter pulled out during a transfer and plugged
// in again, and a device that another program holds. The simulator on a link stands in for the
// adapter and its device name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial/device_holder.h"
#include "tests/e2e/background_program.h"
#include "tests/e2e/separate_simulator.h"
#include "tests/e2e/tmux_session.h"
#include "tests/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using e2e::Background;
using e2e::Eventually;
using e2e::FileText;
using e2e::RunAndRead;
using e2e::SeparateSimulator;
using e2e::TmuxSession;
using testing_support::ScratchFolder;

// A table receive whose controller answers slowly, cut by the adapter pulled out: the program says
// why on standard error with status 1, no step's message blames the controller, and no file is
// written.
TEST(PulledAdapter, CutsACommandLineReceiveWithWhyAndLeavesNoFile) {
  ScratchFolder dir;
  const fs::path link = dir.path() / "ttyUSB0";
  const fs::path trace = dir.path() / "sim.log";
  SeparateSimulator controller(link, {"--fault=delay:300:always", "--trace=" + trace.string()});
  Background program(
      {QTAM2_PATH, "--device=" + link.string(), "--receive=" + (dir.path() / "T.TBM").string()},
      dir.path() / "out", dir.path() / "err");
  // The request is answered and the reply has begun.
  ASSERT_TRUE(Eventually([&] {
    const std::string log = FileText(trace);
    return std::count(log.begin(), log.end(), '\n') >= 4;
  })) << FileText(trace);
  controller.Pull();

  EXPECT_EQ(program.Wait(), 1);
  EXPECT_EQ(FileText(dir.path() / "err"), "QTAM2: " + link.string() + " is gone: the device hung up\n");
  EXPECT_EQ(FileText(dir.path() / "out"), "");
  EXPECT_FALSE(fs::exists(dir.path() / "T.TBM"));
}

// In the switch-point editor: a send works; the adapter is pulled out and the next send says why;
// plugged in again, the send after that works without a restart of the program.
TEST(PulledAdapter, TheToolSaysWhyAndWorksAgainOnceTheAdapterIsBack) {
  const ScratchFolder dir("e2e");  // short: the box keeps the words after the device's path on its line
  const fs::path link = dir.path() / "ttyUSB0";
  auto controller = std::make_unique<SeparateSimulator>(link, std::vector<std::string>{});
  TmuxSession session({QTAM2_PATH, "e", "c", "--device=" + link.string()}, dir.path());
  std::string screen;
  ASSERT_TRUE(e2e::SendFromSwitchPointEditor(session, &screen)) << screen;

  controller->Pull();
  session.Keys({"F5"});
  ASSERT_TRUE(session.WaitFor("cannot open " + link.string() + ":", &screen)) << screen;
  EXPECT_NE(screen.find("no such"), std::string::npos) << screen;
  session.Keys({"Enter"});
  session.Settle();

  fs::remove(link);
  controller = std::make_unique<SeparateSimulator>(link, std::vector<std::string>{});
  session.Keys({"F5"});
  ASSERT_TRUE(session.WaitFor("Data Transmission OK", &screen)) << screen;
}

// A second program holds the device (flock(1) locks it as serial programs do): a command-line
// transfer ends at once with the holder named, and the screens start all the same, with the
// holder named in a box on the first screen.
TEST(BusyDevice, IsToldNamingTheProcessThatHoldsIt) {
  const ScratchFolder dir("e2e");  // short: the box keeps the words after the device's path on its line
  const fs::path link = dir.path() / "ttyUSB0";
  SeparateSimulator controller(link, {});
  const fs::path device = fs::read_symlink(link);
  Background holder({"/usr/bin/flock", device.string(), "/usr/bin/sleep", "60"}, dir.path() / "holder.out",
                    dir.path() / "holder.err");
  ASSERT_TRUE(Eventually([&] { return platform::FindDeviceHolder(device).has_value(); }));
  const std::string busy =
      link.string() + " is in use by process " + std::to_string(holder.pid()) + " (flock)";

  std::ofstream(dir.path() / "P.SPM") << "";
  int status = -1;
  const std::string said = RunAndRead(
      {QTAM2_PATH, "--device=" + link.string(), "--send=" + (dir.path() / "P.SPM").string()}, &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(said, "QTAM2: " + busy + "\n");

  TmuxSession session({QTAM2_PATH, "e", "c", "--device=" + link.string()}, dir.path());
  std::string screen;
  ASSERT_TRUE(session.WaitFor(std::to_string(holder.pid()) + " (flock)", &screen)) << screen;
  EXPECT_NE(screen.find(link.string() + " is in use by process"), std::string::npos) << screen;
  EXPECT_NE(screen.find("M A I N M E N U"), std::string::npos) << screen;
}

}  // namespace
