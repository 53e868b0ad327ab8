// The serial line behind a serial device server as a plant runs it: a real ser2net in front of
// qtsim's pseudo-terminal, reached by its telnet port with the line settings (rfc2217://) and by
// its raw TCP port (socket://); the server gone in the middle of a transfer, and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/background_program.h"
#include "tests/e2e/separate_simulator.h"
#include "tests/e2e/tmux_session.h"
#include "tests/scratch_folder.h"
#include "tests/ser2net_server.h"

namespace {

namespace fs = std::filesystem;
using e2e::Background;
using e2e::Eventually;
using e2e::FileText;
using e2e::RunAndRead;
using testing_support::ScratchFolder;
using e2e::SeparateSimulator;
using testing_support::Ser2net;

enum class Port { Rfc2217, Socket };

std::string NameOf(Port port) { return port == Port::Rfc2217 ? "Rfc2217" : "Socket"; }
void PrintTo(Port port, std::ostream* os) { *os << NameOf(port); }

// qtsim on a link in a scratch folder, ser2net in front of it.
class BehindSer2net : public ::testing::TestWithParam<Port> {
 protected:
  explicit BehindSer2net(std::vector<std::string> simulator_options = {})
      : link_(dir_.path() / "ttyS0"),
        trace_(dir_.path() / "sim.trace"),
        controller_(link_, WithTrace(std::move(simulator_options))),
        server_(dir_.path(), link_) {}

  std::string url() const {
    return GetParam() == Port::Rfc2217 ? server_.rfc2217_url() : server_.socket_url();
  }
  std::string Lost() const { return "QTAM2: connection to " + server_.HostPortOf(url()) + " lost: "; }
  fs::path In(const std::string& name) const { return dir_.path() / name; }
  int Run(const std::vector<std::string>& words, std::string* said) {
    int status = -1;
    *said = RunAndRead(words, &status);
    return status;
  }

  ScratchFolder dir_;
  const fs::path link_;
  const fs::path trace_;
  SeparateSimulator controller_;
  Ser2net server_;

 private:
  std::vector<std::string> WithTrace(std::vector<std::string> options) const {
    options.push_back("--trace=" + trace_.string());
    return options;
  }
};

class TableThroughSer2net : public BehindSer2net {};

// The controller's table comes, goes back and comes again unchanged, each transfer a connection
// of its own to the same server and simulator.
TEST_P(TableThroughSer2net, IsReceivedSentAndReceivedAgain) {
  std::string said;
  ASSERT_EQ(Run({QTAM2_PATH, "--device=" + url(), "--receive=" + In("A.TBM").string()}, &said), 0) << said;
  ASSERT_EQ(Run({QTAM2_PATH, "--device=" + url(), "--send=" + In("A.TBM").string()}, &said), 0) << said;
  EXPECT_EQ(said, "Daten korrekt übertragen !\n");
  ASSERT_EQ(Run({QTAM2_PATH, "--device=" + url(), "--receive=" + In("B.TBM").string()}, &said), 0) << said;
  EXPECT_FALSE(FileText(In("A.TBM")).empty());
  EXPECT_EQ(FileText(In("B.TBM")), FileText(In("A.TBM")));
}

TEST_P(TableThroughSer2net, NothingListeningEndsTheTransferNamingHostAndPort) {
  server_.Kill();
  std::string said;
  EXPECT_EQ(Run({QTAM2_PATH, "--device=" + url(), "--receive=" + In("T.TBM").string()}, &said), 1);
  EXPECT_EQ(said, Lost() + "connection refused\n");
  EXPECT_FALSE(fs::exists(In("T.TBM")));
}

INSTANTIATE_TEST_SUITE_P(Ports, TableThroughSer2net, ::testing::Values(Port::Rfc2217, Port::Socket),
                         [](const auto& info) { return NameOf(info.param); });

// A controller that answers slowly, so that the server can be killed while the reply comes.
class SlowTableThroughSer2net : public BehindSer2net {
 protected:
  SlowTableThroughSer2net() : BehindSer2net({"--fault=delay:300:always"}) {}
};

// The server goes between two bytes of the reply: the transfer ends at once with the connection
// named, status 1, and no file.
TEST_P(SlowTableThroughSer2net, AServerKilledDuringAReceiveEndsItWithoutAFile) {
  Background program({QTAM2_PATH, "--device=" + url(), "--receive=" + In("T.TBM").string()}, In("out"),
                     In("err"));
  ASSERT_TRUE(Eventually([&] {
    const std::string log = FileText(trace_);
    return std::count(log.begin(), log.end(), '\n') >= 4;
  })) << FileText(trace_);
  server_.Kill();

  EXPECT_EQ(program.Wait(), 1);
  const std::string err = FileText(In("err"));
  EXPECT_TRUE(err == Lost() + "the server closed the connection\n" || err == Lost() + "connection reset\n")
      << err;
  EXPECT_EQ(FileText(In("out")), "");
  EXPECT_FALSE(fs::exists(In("T.TBM")));
}

INSTANTIATE_TEST_SUITE_P(Ports, SlowTableThroughSer2net, ::testing::Values(Port::Rfc2217, Port::Socket),
                         [](const auto& info) { return NameOf(info.param); });

class ToolThroughSer2net : public BehindSer2net {};

// In the switch-point editor: a send works; the server stops and the next send says why; started
// again, the send after that works without a restart of the program.
TEST_P(ToolThroughSer2net, SaysWhyTheServerIsGoneAndWorksAgainOnceItIsBack) {
  e2e::TmuxSession session({QTAM2_PATH, "e", "c", "--device=" + url()}, dir_.path());
  std::string screen;
  ASSERT_TRUE(e2e::SendFromSwitchPointEditor(session, &screen)) << screen;

  server_.Kill();
  session.Keys({"F5"});
  // The box breaks the message after "lost:".
  ASSERT_TRUE(session.WaitFor("connection refused", &screen)) << screen;
  EXPECT_NE(screen.find("connection to " + server_.HostPortOf(url()) + " lost:"), std::string::npos)
      << screen;
  session.Keys({"Enter"});
  session.Settle();

  server_.Start();
  session.Keys({"F5"});
  ASSERT_TRUE(session.WaitFor("Data Transmission OK", &screen)) << screen;
}

INSTANTIATE_TEST_SUITE_P(Ports, ToolThroughSer2net, ::testing::Values(Port::Rfc2217),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
