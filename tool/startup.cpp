#include "tool/startup.h"

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "base/cp437.h"
#include "base/program_end.h"
#include "platform/serial/serial_devices.h"
#include "serial/uart.h"
#include "textkit/input.h"
#include "textkit/kit.h"
#include "textkit/vio.h"
#include "tool/colours.h"
#include "tool/config.h"
#include "tool/main_menu.h"
#include "tool/screen_wipe.h"
#include "tool/session.h"
#include "tool/transfer/command_line_transfer.h"
#include "tool/usage.h"

namespace tool {

namespace {

using base::Print;

constexpr int kBadOption = 2;

// --- the set-up questions -------------------------------------------------------------------

constexpr std::uint8_t kPlainAttr = 7;
constexpr int kQuestionStyle = 10;  // double top and bottom lines

textkit::KeyCode Ask(std::string_view question) {
  textkit::VioPutStringAttr(12, 12, question, kPlainAttr);
  textkit::VioSetCursor(65, 12);
  return textkit::KeyRead();
}

// Without arguments the questions are always German; the language stays German.
void AskSetupQuestions(ToolConfig& config) {
  textkit::VioClear(' ', kPlainAttr);
  textkit::VioBox(10, 11, 60, 3, kQuestionStyle, kPlainAttr);
  const textkit::KeyCode monitor = Ask(CP437(" Verwenden Sie einen Color-oder B/W-Monitor (C/B) ? [B]"));
  config.colour_mode = monitor == 'c' || monitor == 'C' ? kColourMode : kMonochromeMode;
  const textkit::KeyCode port = Ask(CP437(" Datenübertragung über COM1 oder über COM2 (1/2)  ? [1]"));
  config.port = port == '2' ? 2 : 1;
  config.language = 'd';
}

// --- the serial port ------------------------------------------------------------------------

// --send and --receive: a port that cannot be had ends the run at once, instead of an exchange
// that could only fail.
int RunTransfer(const LongOptions& options, const ToolConfig& config, ToolServices& services) {
  const ToolSession session(services.profile, config);
  if (OpenToolPort() == 0)
    return Print(services.err,
                 std::string(services.profile.program_name) + ": " + serial::UartLineLost() + "\n", 1);
  return RunCommandLineTransfer(options.transfer == Transfer::Send, options.transfer_file);
}

// The screen layer cannot start on every terminal (an unknown terminal type): then the program
// says why and ends with status 1, before anything is drawn.
platform::Terminal* StartTerminalOrSayWhy(ToolServices& services) {
  const base::Result<platform::Terminal*> terminal = services.backends.StartTerminal();
  if (!terminal)
    services.err << services.profile.program_name << ": " << terminal.error() << '\n' << std::flush;
  return terminal ? *terminal : nullptr;
}

// Steps 6 to 9 with the screen: tables, colours, port, menu. The program is of use without a
// controller (files can be edited offline), so a port that cannot be had only shows its reason on
// the menu's first screen.
[[noreturn]] void RunWithScreen(platform::Terminal& terminal, SetupWay way, ToolConfig config,
                                ToolServices& services) {
  textkit::KitSession kit(terminal, services.clock);
  if (way == SetupWay::Questions) AskSetupQuestions(config);
  // Its screens keep windows of the kit: the session ends before the kit's does.
  const ToolSession session(services.profile, config);
  ColourSetup(config.colour_mode);
  OpenToolPort();
  MainMenu(services.batch_runner);
}

// Everything but the giving back of the machine, which ToolMain does on every way out.
int RunTool(std::vector<std::string> args, ToolServices& services) {
  const LongOptions options = TakeLongOptions(args);
  if (!options.unknown.empty())
    return Print(services.err, UnknownOptionText(services.profile.program_name, options.unknown), kBadOption);
  if (options.list_devices) return Print(services.out, platform::SerialDeviceListing(), 0);
  if (!options.second_transfer.empty())
    return Print(services.err,
                 std::string(services.profile.program_name) + ": one transfer per run, so " +
                     options.second_transfer + " is not made\n",
                 kBadOption);
  if (options.help) return Print(services.out, UsageText(services.profile), 0);
  if (options.version) return Print(services.out, VersionText(services.profile), 0);

  ToolConfig config;
  SetupWay way = ApplyArguments(args, config);
  if (way == SetupWay::Usage) return Print(services.out, UsageText(services.profile), 0);
  const bool transfer = options.transfer != Transfer::None;
  if (transfer && way == SetupWay::Questions) way = SetupWay::CommandLine;  // no questions: defaults

  const base::Result<platform::SerialPort*> port = services.backends.SerialPort(options);
  if (!port) return Print(services.err, port.error() + "\n", 1);
  serial::UartSession uart(**port, services.clock, serial::kToolReceiveCapacity,
                           static_cast<std::uint16_t>(services.profile.serial_timeout_tenths));

  if (transfer) return RunTransfer(options, config, services);
  platform::Terminal* terminal = StartTerminalOrSayWhy(services);
  if (terminal == nullptr) return 1;
  RunWithScreen(*terminal, way, config, services);
}

}  // namespace

int OpenToolPort() { return serial::UartOpen(Tool().config.port, 9600, 'e', 8, 1); }

void ToolExit() {
  ScreenWipe();
  textkit::VioSetCursorShape(6, 7);
  throw base::ProgramExit{0};
}

int ToolMain(std::vector<std::string> args, ToolServices& services) {
  return base::RunProgram([&] { return RunTool(std::move(args), services); },
                          [&] { services.backends.Shutdown(); });
}

}  // namespace tool
