#pragma once
// The recorder's start-up: command line or port question, language tables, the serial port, then
// graphics; and RecorderExit, which every way out of the program runs.
#include <iosfwd>
#include <string>
#include <vector>

#include "base/long_options.h"
#include "base/result.h"
#include "platform/clock/clock.h"
#include "platform/serial/serial_port.h"
#include "platform/terminal/terminal.h"
#include "platform/window/font_source.h"
#include "platform/window/graphics_display.h"
#include "recorder/profile.h"

namespace recorder {

// What the program needs of the machine. The real one is built by main; tests give fakes.
class RecorderBackends {
 public:
  virtual ~RecorderBackends() = default;
  // The serial port the long options ask for (--device, --sim, --trace), or why it cannot be had
  // at all.
  virtual base::Result<platform::SerialPort*> SerialPort(const base::CommonOptions& options) = 0;
  // Whether a user can type on standard input; without one the port question is not asked and
  // no message waits for a key.
  virtual bool InputIsTerminal() = 0;
  // The text screen for the port question, or why it cannot be had; and giving it back before
  // graphics start.
  virtual base::Result<platform::Terminal*> StartTerminal() = 0;
  virtual void StopTerminal() = 0;
  // The graphics adapter, the keyboard and mouse that come with it, and the raster fonts.
  virtual platform::GraphicsDisplay& Display() = 0;
  virtual platform::InputDevices& DisplayInput() = 0;
  virtual platform::FontSource& Fonts() = 0;
  // Why the display could not show a mode; empty when it could.
  virtual std::string DisplayProblem() = 0;
  // One key on the terminal the program was started from, outside the text screen.
  virtual void WaitForKey() = 0;
  // At the end of the process, after the port is released: screen, window and helpers go.
  virtual void Shutdown() = 0;
};

struct RecorderServices {
  const RecorderProfile& profile;
  RecorderBackends& backends;
  platform::Clock& clock;
  std::ostream& out;
  std::ostream& err;
};

// The program: args without the program name. Gives the exit status: 0 for a normal end and the
// usage text, 1 when the program failed (graphics could not start, no port at all, no memory for a
// pop-up), 2 for an unknown long option. On every way out RecorderExit runs and then the backends
// are shut down.
int RecorderMain(std::vector<std::string> args, RecorderServices& services);

// Releases the serial port. Every way out of the program runs it, the driver's session having
// closed the port already on the way; a second run does nothing.
void RecorderExit();

}  // namespace recorder
