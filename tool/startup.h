#pragma once
// The tool's start-up: command line or set-up questions, language tables, colours, the serial
// port, then the main menu; and the orderly end of the program.
#include <iosfwd>
#include <string>
#include <vector>

#include "base/result.h"
#include "platform/clock/clock.h"
#include "platform/process/command_runner.h"
#include "platform/serial/serial_port.h"
#include "platform/terminal/terminal.h"
#include "tool/command_line.h"
#include "tool/profile.h"

namespace tool {

// What the program needs of the machine. The real one is built by main; tests give fakes.
class ToolBackends {
 public:
  virtual ~ToolBackends() = default;
  // The serial port the long options ask for (--device, --sim, --trace), or why it cannot be had
  // at all.
  virtual base::Result<platform::SerialPort*> SerialPort(const LongOptions& options) = 0;
  // Takes over the screen; asked only when the program draws. A failure says why the terminal
  // cannot be started.
  virtual base::Result<platform::Terminal*> StartTerminal() = 0;
  // At the end of the process, after the port is closed: gives the screen back, stops helpers.
  virtual void Shutdown() = 0;
};

struct ToolServices {
  const BuildProfile& profile;
  ToolBackends& backends;
  platform::Clock& clock;
  platform::CommandRunner& batch_runner;
  std::ostream& out;
  std::ostream& err;
};

// The program: args without the program name. Gives the exit status of the usage text, --version,
// --send/--receive, of an unknown long option or a second transfer (2) and of a terminal that cannot
// be started (1); with the screen, the status ToolExit (0) or the kit's fatal error (1) ends it with.
// On every way out the serial port is closed and then the backends are shut down.
int ToolMain(std::vector<std::string> args, ToolServices& services);

// Opens the run's port: 9600 baud, even parity, 8 data bits, 1 stop bit. 1 when it opened.
int OpenToolPort();

// The end of the program from the main menu: wipe, cursor lines 6 to 7, then the program ends with
// status 0 (a base::ProgramExit that ToolMain catches).
[[noreturn]] void ToolExit();

}  // namespace tool
