// The whole start-up, from the argument list to the main menu and out through its last entry, on
// the memory terminal, the fake clock and a loopback port.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "platform/serial/real_pty.h"
#include "platform/serial/real_serial_port.h"
#include "platform/serial/serial_devices.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/loopback_serial_port.h"
#include "platform/testing/memory_terminal.h"
#include "serial/uart.h"
#include "tests/device_is_free.h"
#include "textkit/message.h"
#include "textkit/vio.h"
#include "tool/colours.h"
#include "tool/config.h"
#include "tool/startup.h"
#include "tool/usage.h"

namespace tool {
namespace {

using platform::keys::KEY_ENTER;
using platform::keys::KEY_UP;
using testing_support::DeviceIsFree;

// Stands in for the runner of batch files: it starts nothing and answers any path with 127, the
// status a shell gives for a command it cannot find.
class NoBatchFiles final : public platform::CommandRunner {
 public:
  int RunBatchFile(const std::filesystem::path&) override { return 127; }
};

// Hands ToolMain the memory terminal and a port, can be told to refuse either, and records what
// was asked for. It owns neither: the references and `device` must outlive the run.
class TestBackends final : public ToolBackends {
 public:
  TestBackends(platform::MemoryTerminal& terminal, platform::SerialPort& port) : terminal_(terminal), port_(port) {}
  base::Result<platform::SerialPort*> SerialPort(const LongOptions& options) override {
    // Recorded before the refusal, so that a test whose port is refused can still read the options
    // that arrived.
    asked_options = options;
    if (refuse_port) return base::Failure{"no such device"};
    return device != nullptr ? device : &port_;
  }
  base::Result<platform::Terminal*> StartTerminal() override {
    // Counted before the failure is returned, so zero means that the terminal was never asked for,
    // not merely that it did not start.
    ++terminal_starts;
    if (terminal_fails) return base::Failure{"cannot start the terminal of type dumb"};
    return &terminal_;
  }
  // Only counts. The counter runs on over several runs in one test, so a test compares the total
  // or the difference.
  void Shutdown() override { ++shutdowns; }

  LongOptions asked_options;
  platform::SerialPort* device = nullptr;  // a real device in place of the loopback port
  bool refuse_port = false;
  bool terminal_fails = false;
  int terminal_starts = 0;
  int shutdowns = 0;

 private:
  platform::MemoryTerminal& terminal_;
  platform::SerialPort& port_;
};

// Runs the whole of ToolMain in the test's process. A test first pushes its script of keys and
// actions onto the terminal, then calls Run, and afterwards looks at what the terminal, port,
// backends and streams have kept.
class StartupRunTest : public ::testing::Test {
 protected:
  // The status the program ends with, as main returns it.
  int Run(std::vector<std::string> args, const BuildProfile& profile = kQtamProfile) {
    // The bundle is built anew for each run, but it works on the fixture's own objects: printed
    // text and counts pile up, which is why looping tests clear `out` or `err` first.
    ToolServices services{profile, backends, clock, batch_runner, out, err};
    return ToolMain(std::move(args), services);
  }

  // Leaves the menu through its last entry, after checking the screen with check; `run` keeps the
  // settings and colours the run had then, when its session is gone.
  void ThenQuitFromTheMenu(std::function<void()> check) {
    terminal.PushAction([this, check = std::move(check)] {
      run = Tool();
      // Runs after the copy, while the session is still alive, so a check may read `run` as well
      // as the live screen, clock and kit.
      check();
    });
    terminal.PushKey(KEY_UP);  // wraps to the last entry
    // The empty action stands between the two keys so that ENTER is given only once the menu waits
    // again, after it has moved to its last entry.
    terminal.PushAction([] {});
    terminal.PushKey(KEY_ENTER);
  }

  platform::MemoryTerminal terminal;
  platform::FakeClock clock;
  // No peer: nothing on this line ever answers, so a read from it ends in a time-out.
  platform::LoopbackSerialPort port{nullptr, clock};
  // Declared after the terminal and the port, because it binds references to both.
  TestBackends backends{terminal, port};
  NoBatchFiles batch_runner;
  std::ostringstream out, err;
  // Filled by the action of ThenQuitFromTheMenu; it keeps its default values when a run never
  // reaches the menu.
  ToolContext run;
};

TEST_F(StartupRunTest, QuestionsWaitForTheirKeysThenTheMenuRunsUntilItsLastEntry) {
  std::string first_question, second_question;
  terminal.PushAction([&] { first_question = terminal.Text(12, 12, 55); });
  terminal.PushQuietPoll();  // the user thinks before answering
  terminal.PushKey('c');
  terminal.PushAction([&] { second_question = terminal.Text(12, 12, 55); });
  terminal.PushQuietPoll();
  terminal.PushKey('2');
  bool menu_shown = false;
  // The terminal holds code page 437 bytes, so the expected heading has to be converted before the
  // search.
  ThenQuitFromTheMenu([&] { menu_shown = terminal.Row(2).find(CP437("H A U P T M E N Ü")) != std::string::npos; });

  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(first_question, CP437(" Verwenden Sie einen Color-oder B/W-Monitor (C/B) ? [B]"));
  EXPECT_EQ(second_question, CP437(" Datenübertragung über COM1 oder über COM2 (1/2)  ? [1]"));
  EXPECT_TRUE(menu_shown);
  EXPECT_EQ(run.config.colour_mode, kColourMode);
  EXPECT_EQ(run.config.port, 2);
  EXPECT_EQ(run.config.language, 'd');
  // A script with something left over would mean that the program ended before it asked for every
  // key.
  EXPECT_TRUE(terminal.ScriptDone());
  EXPECT_EQ(backends.shutdowns, 1) << "the end-of-process handler gives the screen back";
  EXPECT_FALSE(port.IsOpen()) << "the end-of-process handler closes the port";
}

// The program's ways to end from deep inside, the menu's last entry and the kit's fatal report,
// come out of ToolMain as main returns them: by then the device is free for the next program and
// the screen is given back, while the process still runs.
TEST_F(StartupRunTest, EveryEndFromInsideFreesTheRealDeviceAndGivesTheScreenBack) {
  // One way to end: the status expected from ToolMain and a function that puts the matching keys
  // or action into the script.
  struct Way {
    std::string name;
    int status;
    std::function<void()> end;
  };
  const std::vector<Way> ways{
      {"last menu entry", 0, [this] { ThenQuitFromTheMenu([] {}); }},
      {"fatal report", 1, [this] {
         // Raised from within an action, that is, while the tool waits for a key with its calls
         // still on the stack. Ending from there must still come back through ToolMain, with
         // status 1.
         terminal.PushAction([] { textkit::LaufzeitFehler(0, "WinAktivieren()", "winaktiv", 133); });
       }}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    base::Result<std::unique_ptr<platform::RealPty>> opened = platform::RealPty::Open();
    ASSERT_TRUE(opened) << opened.error();
    const std::unique_ptr<platform::RealPty> pty = std::move(*opened);
    // Declared after `pty`, so it is destroyed before the pseudo-terminal it has opened.
    platform::TermiosSerialPort device(pty->slave_path(), pty->slave_path());
    backends.device = &device;
    bool held = false;
    // Pushed ahead of the way's own script, so it looks at the device while the tool is running
    // and before anything ends it.
    terminal.PushAction([&] { held = !DeviceIsFree(pty->slave_path()); });
    way.end();
    // Both ways share one fixture, so the test takes the count before the run and expects exactly
    // one more.
    const int shutdowns = backends.shutdowns;

    EXPECT_EQ(Run({"e", "c"}), way.status);
    EXPECT_TRUE(held) << "the tool holds its device while it runs";
    // `device` is still in scope here. It must therefore have been closed on the way out of
    // ToolMain and not by its destructor.
    EXPECT_TRUE(DeviceIsFree(pty->slave_path()));
    EXPECT_EQ(backends.shutdowns, shutdowns + 1);
    EXPECT_TRUE(terminal.ScriptDone());
  }
}

// Neither 'x' nor ENTER is one of the offered letters or digits; both questions then take the
// default they show in brackets, B and 1.
TEST_F(StartupRunTest, AnyOtherAnswersGiveBlackAndWhiteOnCom1) {
  terminal.PushAction([] {});
  terminal.PushKey('x');
  terminal.PushAction([] {});
  terminal.PushKey(KEY_ENTER);
  int scheme = -1;
  // The scheme belongs to the kit's live session, so it is read while the menu stands; -1 would
  // show that the action never ran.
  ThenQuitFromTheMenu([&] { scheme = textkit::FarbSchemaIndex(); });

  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(run.config.colour_mode, kMonochromeMode);
  EXPECT_EQ(run.config.port, 1);
  EXPECT_EQ(scheme, textkit::kSchemeMonochrome);
}

TEST_F(StartupRunTest, ColourModeFillsTheRolesAndReprogramsTwoPaletteRegisters) {
  ThenQuitFromTheMenu([] {});
  EXPECT_EQ(Run({"E", "C", "1"}), 0);
  EXPECT_EQ(run.config.language, 'e');
  // The window's attribute 0x53 has colour 5 as its background, one of the two registers changed
  // here, so the roles and the palette have to be kept in step.
  EXPECT_EQ(terminal.palette()[5], 8);
  EXPECT_EQ(terminal.palette()[6], 56);
  const ColourRoles& roles = run.colours;
  EXPECT_EQ(roles.col_window, 0x53);
  EXPECT_EQ(roles.col_lamp_alarm, 0x9C);
  EXPECT_EQ(roles.col_button_edge, 0x50);
}

TEST_F(StartupRunTest, BlackAndWhiteRolesComeFromTheirOwnColumn) {
  int scheme = -1;
  ThenQuitFromTheMenu([&] { scheme = textkit::FarbSchemaIndex(); });
  EXPECT_EQ(Run({"b"}), 0);
  const ColourRoles& roles = run.colours;
  EXPECT_EQ(roles.col_window, 0x07);
  EXPECT_EQ(roles.col_field, 0x70);
  EXPECT_EQ(roles.col_notice, 0x0F);
  EXPECT_EQ(roles.col_lamp_alarm, 0x8F);
  EXPECT_EQ(scheme, textkit::kSchemeMonochrome);
}

TEST_F(StartupRunTest, BlackAndWhiteRolesAreFourPlainAttributesAndTheAlarmLampBlinksInBothModes) {
  using Role = std::uint8_t ColourRoles::*;
  // The roles are listed by hand: a role added to ColourRoles is checked only when it is added
  // here too.
  const Role roles[] = {&ColourRoles::col_window,        &ColourRoles::col_frame,        &ColourRoles::col_status,
                        &ColourRoles::col_connector,     &ColourRoles::col_field,        &ColourRoles::col_selected,
                        &ColourRoles::col_help,          &ColourRoles::col_notice,       &ColourRoles::col_file,
                        &ColourRoles::col_box,           &ColourRoles::col_transfer,     &ColourRoles::col_transfer_text,
                        &ColourRoles::col_menu,          &ColourRoles::col_menu_selected, &ColourRoles::col_control,
                        &ColourRoles::col_lamp,          &ColourRoles::col_lamp_alarm,   &ColourRoles::col_button_shadow,
                        &ColourRoles::col_button_edge};
  const ColourRoles monochrome = ColourRolesFor(kMonochromeMode);
  for (Role role : roles) {
    const int attr = monochrome.*role;
    EXPECT_TRUE(attr == 0x07 || attr == 0x0F || attr == 0x70 || attr == 0x8F) << std::hex << attr;
  }
  // Bit 0x80 is the blink bit of a text attribute: 0x8F is the bright 0x0F with blinking added.
  EXPECT_EQ(monochrome.col_lamp_alarm & 0x80, 0x80);
  EXPECT_EQ(ColourRolesFor(kColourMode).col_lamp_alarm & 0x80, 0x80);
}

TEST_F(StartupRunTest, EachBuildOpensTheChosenPortAt9600Even8N1WithItsOwnTimeOut) {
  struct Case {
    const BuildProfile* profile;
    std::vector<std::string> args;
    int port;
    double timeout_ms;
  };
  // The cases differ in port as well as in build, and the order of "1" and "e" shows that a port
  // digit may come first.
  for (const Case& c : {Case{&kQtamProfile, {"2"}, 2, 2000.0}, Case{&kQtemProfile, {"1", "e"}, 1, 1000.0}}) {
    SCOPED_TRACE(std::string(c.profile->program_name));
    double waited_ms = -1;
    ThenQuitFromTheMenu([&] {
      // Measured on the fake clock, so waiting out the time-out takes no real time.
      const std::uint64_t start = clock.MonotonicMs();
      EXPECT_EQ(serial::UartGetByte(), serial::UART_TIMEOUT);  // nothing on the line
      waited_ms = static_cast<double>(clock.MonotonicMs() - start);
    });
    EXPECT_EQ(Run(c.args, *c.profile), 0);
    EXPECT_EQ(port.opened_port(), c.port);
    EXPECT_EQ(port.settings().baud, 9600);
    EXPECT_EQ(port.settings().parity, platform::Parity::Even);
    EXPECT_EQ(port.settings().data_bits, 8);
    EXPECT_EQ(port.settings().stop_bits, 1);
    // The margin is two ticks: for 2000 ms, a wait from 1890 to 2110 ms passes.
    EXPECT_NEAR(waited_ms, c.timeout_ms, 110.0);  // counted in 55 ms clock ticks
  }
}

TEST_F(StartupRunTest, TheLastMenuEntryWipesTheScreenAndGivesTheCursorItsNormalShape) {
  ThenQuitFromTheMenu([] { textkit::VioSetCursorShape(32, 0); });  // hidden, as a screen may leave it
  EXPECT_EQ(Run({"c"}), 0);
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(terminal.Row(row), std::string(80, ' ')) << "row " << row;
    for (int col = 0; col < 80; ++col) ASSERT_EQ(terminal.AttrAt(col, row), 7) << col << "," << row;
  }
  const platform::CursorState cursor = terminal.Cursor(0);
  EXPECT_EQ(cursor.start, 6);
  EXPECT_EQ(cursor.end, 7);
}

TEST_F(StartupRunTest, UsageHelpVersionAndDeviceListPrintWithoutTakingTheScreen) {
  struct Case {
    std::vector<std::string> args;
    std::string printed;
  };
  // "e", "-h" reaches the usage by the one-letter rules and "--help" by the long options; both
  // must print the same text. The device list depends on the machine, so it is compared with a
  // second call and not with fixed text.
  const std::vector<Case> cases{{{"?"}, UsageText(kQtamProfile)},
                                {{"e", "-h"}, UsageText(kQtamProfile)},
                                {{"--help", "e"}, UsageText(kQtamProfile)},
                                {{"--version"}, "QTAM2 V 4.0\n"},
                                {{"--list-devices", "e"}, platform::SerialDeviceListing()}};
  for (const Case& c : cases) {
    // Emptied for each case, since `out` would otherwise still hold the text printed before.
    out.str("");
    EXPECT_EQ(Run(c.args), 0);
    EXPECT_EQ(out.str(), c.printed);
  }
  EXPECT_EQ(backends.terminal_starts, 0);
  EXPECT_EQ(port.open_count(), 0) << "the serial port is left untouched";
}

TEST_F(StartupRunTest, LongOptionsReachTheBackendsAndAPortThatCannotBeHadEndsWithStatusOne) {
  backends.refuse_port = true;
  EXPECT_EQ(Run({"--device=/dev/ttyUSB3", "e", "--trace=line.log"}), 1);
  EXPECT_EQ(backends.asked_options.device, "/dev/ttyUSB3");
  EXPECT_EQ(backends.asked_options.trace, "line.log");
  EXPECT_EQ(err.str(), "no such device\n");
  // The port is asked for before the terminal, so a refusal can still be told on standard error
  // with the screen untouched.
  EXPECT_EQ(backends.terminal_starts, 0);
}

// Files can be edited without a controller, so the program starts all the same; why the port
// could not be had is said on its first screen, not on a terminal the screen covers.
TEST_F(StartupRunTest, APortThatCannotBeOpenedIsShownOnTheFirstScreenAndNotOnStandardError) {
  const std::string busy = "/dev/ttyS0 is in use by process 77 (minicom)";
  port.set_open_failure(busy);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"e", "c"}, std::vector<std::string>{}}) {
    // Without arguments the two set-up questions come first and need their own keys; both passes
    // then meet the same notice.
    if (args.empty()) {
      terminal.PushAction([] {});
      terminal.PushKey('c');
      terminal.PushAction([] {});
      terminal.PushKey('1');
    }
    bool shown_on_menu = false;
    terminal.PushAction([&] {
      // Reason and menu heading must stand on the screen together. "M E N" is the part of the
      // heading that serves the English pass and the German one.
      shown_on_menu = terminal.Row(16).find(busy) != std::string::npos &&
                      terminal.Row(2).find("M E N") != std::string::npos;
    });
    // This ENTER answers the notice; only then does the menu take the keys pushed next.
    terminal.PushKey(KEY_ENTER);
    ThenQuitFromTheMenu([] {});
    EXPECT_EQ(Run(args), 0) << args.size() << " arguments";
    EXPECT_TRUE(shown_on_menu) << args.size() << " arguments";
    EXPECT_TRUE(terminal.ScriptDone());
  }
  EXPECT_EQ(err.str(), "");
}

TEST_F(StartupRunTest, ATerminalTheScreenCannotStartOnIsNamedAndEndsWithStatusOne) {
  backends.terminal_fails = true;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"e", "c"}}) {
    err.str("");
    EXPECT_EQ(Run(args), 1) << args.size() << " arguments";
    EXPECT_EQ(err.str(), "QTAM2: cannot start the terminal of type dumb\n");
    EXPECT_FALSE(port.IsOpen()) << "the port is closed again on the way out";
  }
  // One shutdown for each of the two runs, even though the terminal never started.
  EXPECT_EQ(backends.shutdowns, 2);
}

// The real backends open /dev/ttyS0 for COM1 when no device is named.
TEST_F(StartupRunTest, CommandLineTransfersWithoutArgumentsOrDeviceUseCom1) {
  // A file name in the temporary directory that is expected not to exist: the send finds nothing
  // to read, and the receive must not create it.
  const std::string file = (std::filesystem::temp_directory_path() / "startup_run_test_NONE.SPM").string();
  int opens = 0;
  for (const std::string option : {"--send=", "--receive="}) {
    EXPECT_EQ(Run({option + file}), 1) << option << ": no file to send, nobody to answer";
    EXPECT_FALSE(backends.asked_options.device.has_value()) << option;
    // Each run opens the port once, so the count goes to 1 and then to 2.
    EXPECT_EQ(port.open_count(), ++opens) << option;
    EXPECT_EQ(port.opened_port(), 1) << option;
    // A transfer from the command line runs without the screen.
    EXPECT_EQ(backends.terminal_starts, 0) << option;
  }
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(StartupRunTest, MistypedLongOptionEndsWithStatusTwoBeforeAnyPortIsOpened) {
  // "--Sim" differs from a known option only in case: long options are matched exactly, unlike the
  // one-letter arguments.
  for (const char* typo : {"--devcie=/dev/ttyUSB0", "--Sim"}) {
    err.str("");
    EXPECT_EQ(Run({"e", typo, "c"}), 2) << typo;
    // rfind with position 0 can match only at the start, so this tests for a beginning; the list
    // of options that follows is left out.
    EXPECT_EQ(err.str().rfind(std::string("QTAM2: unknown option ") + typo, 0), 0u) << err.str();
  }
  EXPECT_EQ(backends.terminal_starts, 0);
  EXPECT_FALSE(port.IsOpen());
}

// A run makes one transfer: a second one is refused before anything is sent, never left undone
// behind the first one's success.
TEST_F(StartupRunTest, ASecondTransferEndsWithStatusTwoBeforeAnyPortIsOpened) {
  EXPECT_EQ(Run({"--send=A.SPM", "e", "--receive=B.SPM", "--send=C.TBM"}), 2);
  // Only the first surplus transfer is named; the third, "--send=C.TBM", is not mentioned.
  EXPECT_EQ(err.str(), "QTAM2: one transfer per run, so --receive=B.SPM is not made\n");
  EXPECT_EQ(backends.terminal_starts, 0);
  EXPECT_EQ(port.open_count(), 0);
}

}  // namespace
}  // namespace tool
