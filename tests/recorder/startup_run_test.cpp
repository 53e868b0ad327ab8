// The recorder's whole start-up, from the argument list to the start screen in graphics mode and
// out through the end confirmation, on memory terminals, the fake clock, a loopback port and the headless
// display.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/loopback_serial_port.h"
#include "platform/testing/memory_terminal.h"
#include "platform/window/console_fonts.h"
#include "platform/window/headless_graphics_display.h"
#include "plotkit/graphics_layer.h"
#include "recorder/startup.h"
#include "recorder/texts.h"
#include "recorder/usage.h"
#include "serial/uart.h"

namespace recorder {
namespace {

using platform::keys::KEY_ENTER;
using platform::keys::KEY_ESC;

// Stands in for the machine. It hands out the fixture's objects, which it refers to and does not
// own, and logs the calls whose order the tests compare. Flags set before Run make single steps
// fail; the getters for display, input and fonts leave no trace in the log.
class TestBackends final : public RecorderBackends {
 public:
  TestBackends(platform::MemoryTerminal& terminal, platform::MemoryTerminal& window_input,
               platform::HeadlessGraphicsDisplay& display, platform::SerialPort& port)
      : terminal_(terminal), window_input_(window_input), display_(display), port_(port) {}

  // Logs the request before it can be refused, so "port" in the log means asked for, not opened.
  // The opening itself is seen on the port object.
  base::Result<platform::SerialPort*> SerialPort(const base::CommonOptions& options) override {
    log.push_back("port");
    asked_sim = options.sim;
    if (refuse_port) return base::Failure{"no such device"};
    return &port_;
  }
  // False stands for a start without a terminal to type on: neither the port question nor the wait
  // after a graphics failure may then happen.
  bool InputIsTerminal() override { return input_is_terminal; }
  base::Result<platform::Terminal*> StartTerminal() override {
    log.push_back("terminal");
    if (terminal_fails) return base::Failure{"cannot start the terminal of type dumb"};
    return &terminal_;
  }
  void StopTerminal() override { log.push_back("terminal back"); }
  platform::GraphicsDisplay& Display() override { return display_; }
  platform::InputDevices& DisplayInput() override { return window_input_; }
  platform::FontSource& Fonts() override { return fonts_; }
  // Empty unless a test sets it; the recorder writes the text to the error stream when graphics
  // cannot start.
  std::string DisplayProblem() override { return problem; }
  void WaitForKey() override { log.push_back("key"); }
  void Shutdown() override { log.push_back("shutdown"); }

  std::vector<std::string> log;
  bool asked_sim = false;
  bool refuse_port = false;
  bool input_is_terminal = true;
  bool terminal_fails = false;
  std::string problem;

 private:
  platform::MemoryTerminal& terminal_;
  platform::MemoryTerminal& window_input_;
  platform::HeadlessGraphicsDisplay& display_;
  platform::SerialPort& port_;
  platform::ConsoleFonts fonts_;
};

class RecorderStartupTest : public ::testing::Test {
 protected:
  // The display shows the modes given, by default the PC's four.
  explicit RecorderStartupTest(
      std::vector<platform::ModeSize> modes = {{640, 480}, {640, 350}, {640, 200}, {720, 348}})
      : display(std::move(modes)) {}

  // Runs the whole program in this process and returns its exit status. The streams, the log, the
  // port and the clock are the fixture's and keep what an earlier run left, so a test with two
  // runs clears a stream before comparing it again.
  int Run(std::vector<std::string> args, const RecorderProfile& profile = kQtamRecorder) {
    RecorderServices services{profile, backends, clock, out, err};
    return RecorderMain(std::move(args), services);
  }

  // Runs check on the start screen, then ends the program with Esc and the end confirmation's
  // "JA" / "YES". No controller answers on the line: the boxes of the link start and of the link
  // end are taken away with Enter.
  void OnStartScreen(std::function<void()> check) {
    // Must be called before Run, since it only queues input. The order is the order of the
    // program: Enter for the box of the link start, the check, then Esc.
    window_input.PushKey(KEY_ENTER);
    window_input.PushAction(std::move(check));
    window_input.PushQuietPoll();
    window_input.PushKey(KEY_ESC);
    // The answer is chosen while the program runs, because the language is settled only then: J of
    // "JA" or Y of "YES". This action is the last entry in the script, so the keys it pushes come
    // next.
    window_input.PushAction([this] {
      // The cast keeps a letter above 7Fh from becoming a negative key code where char is signed.
      window_input.PushKey(static_cast<std::uint8_t>((*RecorderText().main)[MAIN_END_YES][0]));
      window_input.PushKey(KEY_ENTER);
    });
  }

  // The order of these members matters: the port is built with the clock, and backends holds
  // references to the four objects before it, so it is made last of them and destroyed first.
  platform::MemoryTerminal terminal;
  platform::MemoryTerminal window_input;
  platform::HeadlessGraphicsDisplay display;
  platform::FakeClock clock;
  platform::LoopbackSerialPort port{nullptr, clock};
  TestBackends backends{terminal, window_input, display, port};
  std::ostringstream out, err;
};

class PortQuestionTest : public RecorderStartupTest,
                         public ::testing::WithParamInterface<std::pair<platform::KeyCode, int>> {};

// The question is answered on the text terminal, while everything after it reads the window's
// input; that is why the test fills two scripts.
TEST_P(PortQuestionTest, IsDrawnOnTheTerminalAndItsKeyChoosesThePort) {
  const auto [key, expected_port] = GetParam();
  std::string question;
  std::uint8_t corner = 0, attr = 0;
  platform::CursorState cursor;
  // Runs when the recorder first polls the terminal, so the question must be on the screen and the
  // cursor placed by then.
  terminal.PushAction([&] {
    question = terminal.Text(12, 12, 55);
    corner = terminal.CharAt(10, 11);
    attr = terminal.AttrAt(40, 12);
    cursor = terminal.Cursor(0);
  });
  terminal.PushQuietPoll();  // the user thinks before answering
  terminal.PushKey(key);
  bool language_german = false;
  OnStartScreen([&] { language_german = (*RecorderText().main)[MAIN_END_YES] == "JA"; });

  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(question, CP437(" Datenübertragung über COM1 oder über COM2 (1/2)  ? [1]"));
  EXPECT_EQ(corner, 0xD5) << "a frame of double top and bottom lines";
  // The corner opposite (10, 11): the frame is 60 columns wide and three rows high, with the
  // question in its middle row.
  EXPECT_EQ(terminal.CharAt(69, 13), 0xBE);
  EXPECT_EQ(attr, 7);
  // On the suggested 1 between the brackets: it is the 54th of the 55 characters that begin in
  // column 12, and 12 + 53 = 65.
  EXPECT_EQ(cursor.col, 65);
  EXPECT_EQ(cursor.row, 12);
  EXPECT_EQ(port.opened_port(), expected_port);
  EXPECT_TRUE(language_german);
  // Both scripts must be used up; a key left over would mean that a box or question it was meant
  // for never came.
  EXPECT_TRUE(terminal.ScriptDone());
  EXPECT_TRUE(window_input.ScriptDone());
  // The port object is fetched before the question is put; the answer only decides which number is
  // opened on it.
  EXPECT_EQ(backends.log, (std::vector<std::string>{"port", "terminal", "terminal back", "shutdown"}))
      << "the terminal is given back before the window opens, the machine last";
}

// Enter and Esc both take the suggestion shown in brackets, port 1.
INSTANTIATE_TEST_SUITE_P(Keys, PortQuestionTest,
                         ::testing::Values(std::pair<platform::KeyCode, int>{'2', 2},
                                           std::pair<platform::KeyCode, int>{'1', 1},
                                           std::pair<platform::KeyCode, int>{KEY_ENTER, 1},
                                           std::pair<platform::KeyCode, int>{KEY_ESC, 1}));

// The log has no "terminal" entry: the terminal is not even started when nobody can type on it.
TEST_F(RecorderStartupTest, WithoutATerminalToTypeOnThePortIsCom1AtOnce) {
  backends.input_is_terminal = false;
  OnStartScreen([] {});
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(port.opened_port(), 1);
  EXPECT_EQ(backends.log, (std::vector<std::string>{"port", "shutdown"}));
}

TEST_F(RecorderStartupTest,
       ArgumentsOpenThePortAt9600EvenWithTheFourSecondTimeOutAndEndThroughTheConfirmation) {
  bool english = false, in_graphics = false, open_during_run = false;
  std::uint64_t timeout_ms = 0;
  // The port and the display have to be looked at from inside the run, because both are released
  // before Run returns.
  OnStartScreen([&] {
    english = (*RecorderText().main)[MAIN_END_YES] == "YES";
    in_graphics = display.in_graphics_mode();
    open_during_run = port.IsOpen();
    // No byte can leave from here on, so UartPutByte has to wait out its limit. The wait is read
    // from the fake clock. The transmitter stays stuck, so the program must also get through its
    // link end on such a line.
    port.set_transmitter_stuck(true);
    const std::uint64_t before = clock.waited_ms();
    EXPECT_EQ(serial::UartPutByte('c'), serial::UART_TIMEOUT);
    timeout_ms = clock.waited_ms() - before;
  });
  EXPECT_EQ(Run({"E", "2", "--sim"}), 0);
  EXPECT_TRUE(backends.asked_sim);
  EXPECT_TRUE(english);
  EXPECT_TRUE(in_graphics);
  EXPECT_TRUE(open_during_run);
  EXPECT_EQ(port.opened_port(), 2);
  EXPECT_EQ(port.settings().baud, 9600);
  EXPECT_EQ(port.settings().parity, platform::Parity::Even);
  EXPECT_EQ(port.settings().data_bits, 8);
  EXPECT_EQ(port.settings().stop_bits, 1);
  // Accepts 3880 to 4120 ms.
  EXPECT_NEAR(static_cast<double>(timeout_ms), 4000.0, 120.0);
  EXPECT_FALSE(port.IsOpen()) << "released at the end";
  EXPECT_FALSE(display.in_graphics_mode()) << "back to text mode";
  EXPECT_TRUE(out.str().empty());
  EXPECT_EQ(backends.log.back(), "shutdown");
  // RecorderMain has already shut the backends down, so this further call must not add a second
  // "shutdown" to the log.
  RecorderExit();  // a second run changes nothing
  EXPECT_EQ(std::count(backends.log.begin(), backends.log.end(), "shutdown"), 1);
}

// A failed terminal start does not end the program: the reason goes to the error stream, port 1 is
// taken and the status is 0. StopTerminal is called even though the start failed.
TEST_F(RecorderStartupTest, ATerminalTheQuestionCannotBeDrawnOnTakesCom1AndSaysWhy) {
  backends.terminal_fails = true;
  OnStartScreen([] {});
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(port.opened_port(), 1);
  EXPECT_EQ(err.str(), "CRVQTAM2: cannot start the terminal of type dumb; taking COM1\n");
  EXPECT_EQ(backends.log, (std::vector<std::string>{"port", "terminal", "terminal back", "shutdown"}));
}

// The log holds nothing but "shutdown", so the port is not even asked for. "-?" prints exactly the
// usage text, while "--help" prints more after it.
TEST_F(RecorderStartupTest, UsageFromTheFirstArgumentOnlyLeavesThePortUntouched) {
  EXPECT_EQ(Run({"-?", "2"}, kQtemRecorder), 0);
  EXPECT_EQ(out.str(), UsageText(kQtemRecorder));
  EXPECT_EQ(port.open_count(), 0);
  EXPECT_TRUE(display.tried_modes().empty());
  EXPECT_EQ(backends.log, (std::vector<std::string>{"shutdown"}));

  // Both runs write to the same stream; without this the second check would find the first run's
  // text.
  out.str("");
  EXPECT_EQ(Run({"--help"}), 0);
  // Searching backwards from position 0 can match only at the very start, so 0 means that the
  // output begins with the usage text.
  EXPECT_EQ(out.str().rfind(UsageText(kQtamRecorder), 0), 0u) << "the usage text first";
  EXPECT_NE(out.str().find("\nF9 on the main screen: the move figures"), std::string::npos) << out.str();
}

// Status 2 is for a refused argument, apart from the 1 of a port or display that cannot be had.
TEST_F(RecorderStartupTest, AnUnknownLongOptionIsRefusedWithStatusTwo) {
  EXPECT_EQ(Run({"--colour", "1"}), 2);
  EXPECT_NE(err.str().find("CRVQTAM2: unknown option --colour"), std::string::npos) << err.str();
  EXPECT_EQ(port.open_count(), 0);
}

// Here the backends have no port to give, which ends the program before any display mode is tried.
// A port that is there but will not open is the next test, and that one runs on.
TEST_F(RecorderStartupTest, APortThatCannotBeHadEndsWithStatusOne) {
  backends.refuse_port = true;
  EXPECT_EQ(Run({"1"}), 1);
  EXPECT_EQ(err.str(), "no such device\n");
  EXPECT_TRUE(display.tried_modes().empty());
}

// The recorder starts without its port all the same: the greeting of the controller, its first
// exchange, says why in its box at once instead of after its time-outs.
TEST_F(RecorderStartupTest, APortThatCannotBeOpenedIsToldByTheGreetingsBoxAtOnce) {
  const std::string busy = "/dev/ttyS0 is in use by process 1234 (minicom)";
  port.set_open_failure(busy);
  for (const RecorderProfile* profile : {&kQtamRecorder, &kQtemRecorder}) {
    // The error stream is emptied and the start time taken anew for each profile, since stream and
    // clock carry on from the run before.
    err.str("");
    std::uint64_t boxed_ms = 0;
    const std::uint64_t start = clock.MonotonicMs();
    // Queued ahead of the script of OnStartScreen, so it runs at the first poll of the window's
    // input, when the box is waiting for its Enter. The limit of 1000 ms lies well below the four
    // seconds a stuck byte takes.
    window_input.PushAction([&] { boxed_ms = clock.MonotonicMs() - start; });
    OnStartScreen([] {});
    EXPECT_EQ(Run({"1"}, *profile), 0);
    EXPECT_LT(boxed_ms, 1000u) << profile->program_name;
    EXPECT_EQ(err.str(), busy + "\n") << profile->program_name;
  }
}

TEST_F(RecorderStartupTest, ModeForcesTheDisplayClassAndBlackAndWhiteTakesTheTwoColourLook) {
  std::uint8_t display_class = 0;
  bool two_colour = false;
  std::set<std::uint8_t> colours;
  // Read during the run, while the display is still in graphics mode.
  OnStartScreen([&] {
    display_class = plotkit::DisplayClass();
    two_colour = plotkit::TwoColourLook();
    // The set keeps each colour value once, so one stray pixel of a third colour would fail the
    // comparison.
    colours.insert(plotkit::Screen().pixels().begin(), plotkit::Screen().pixels().end());
  });
  EXPECT_EQ(Run({"b", "--mode=ega"}), 0);
  // A forced mode is the only one tried; without it the recorder goes through a list of modes.
  EXPECT_EQ(display.tried_modes(), (std::vector<platform::ModeSize>{{640, 350}}));
  EXPECT_EQ(display_class, plotkit::kClassEga);
  EXPECT_TRUE(two_colour);
  EXPECT_EQ(colours, (std::set<std::uint8_t>{plotkit::kBlack, plotkit::kLightGrey}))
      << "black and grey only, on a colour display";
}

// Soft keys 11 and 12 exist in the QTAM build only; where they would be, the QTEM build shows the bar.
TEST_F(RecorderStartupTest, TheStartScreenShowsTheRampAndResetKeysInTheQtamBuildOnly) {
  for (const RecorderProfile* profile : {&kQtamRecorder, &kQtemRecorder}) {
    std::uint8_t ramp_face = 0, reset_face = 0, jog_face = 0;
    OnStartScreen([&] {
      // The three points lie in neighbouring places of the bottom bar, 95 units apart: 61, 156 and
      // 251. The jog key exists in both builds and shows that the bar's keys were drawn at all.
      ramp_face = plotkit::Screen().GetPixel(plotkit::ScaleX(61), plotkit::ScaleY(340));
      reset_face = plotkit::Screen().GetPixel(plotkit::ScaleX(156), plotkit::ScaleY(340));
      jog_face = plotkit::Screen().GetPixel(plotkit::ScaleX(251), plotkit::ScaleY(340));
    });
    EXPECT_EQ(Run({"1"}, *profile), 0);
    // Red is the bar itself, seen where the QTEM build has no key.
    const std::uint8_t expected = profile->has_ramp_keys ? plotkit::kLightGrey : plotkit::kRed;
    EXPECT_EQ(ramp_face, expected) << profile->program_name;
    EXPECT_EQ(reset_face, expected) << profile->program_name;
    EXPECT_EQ(jog_face, plotkit::kLightGrey) << profile->program_name;
  }
}

class NoGraphicsTest : public RecorderStartupTest {
 protected:
  // The display knows only a mode of 1 by 1, which the recorder does not ask for, so each mode it
  // tries fails.
  NoGraphicsTest() : RecorderStartupTest({{1, 1}}) {}
};

// No window input is queued, because the start screen is never reached. The messages are German
// since no argument chose a language, and the reason from DisplayProblem goes to the error stream
// after the program name.
TEST_F(NoGraphicsTest, FailedGraphicsPrintTheirMessagesWaitForAKeyAndEndWithStatusOne) {
  backends.problem = "no display";
  EXPECT_EQ(Run({"1"}), 1);
  EXPECT_EQ(out.str(), "\nFEHLER BEI SETVIDEOMODE\nFEHLER BEI PROGRAMMAUSFUEHRUNG");
  EXPECT_EQ(err.str(), "CRVQTAM2: no display\n");
  // The order in which modes are tried when none is forced.
  EXPECT_EQ(display.tried_modes(),
            (std::vector<platform::ModeSize>{{640, 480}, {640, 350}, {640, 200}, {720, 348}}));
  // The wait for a key comes before the shutdown, so the messages can be read first.
  EXPECT_EQ(backends.log, (std::vector<std::string>{"port", "key", "shutdown"}));
  EXPECT_FALSE(port.IsOpen());
}

// Only the wait is left out; the status stays 1.
TEST_F(NoGraphicsTest, WithoutATerminalTheFailureMessageDoesNotWaitForAKey) {
  backends.input_is_terminal = false;
  EXPECT_EQ(Run({"2"}), 1);
  EXPECT_EQ(std::count(backends.log.begin(), backends.log.end(), "key"), 0);
}

}  // namespace
}  // namespace recorder
