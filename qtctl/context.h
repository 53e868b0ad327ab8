#pragma once
// What a command is handed: its invocation, its report, and the line to the controller, which is
// opened only when the command first needs it, after its input has been checked.
#include <ctime>
#include <functional>
#include <iosfwd>
#include <memory>

#include "base/long_options.h"
#include "base/result.h"
#include "platform/clock/clock.h"
#include "platform/serial/serial_port.h"
#include "platform/window/font_source.h"
#include "qtctl/command_line.h"
#include "qtctl/report.h"

namespace serial {
class UartSession;
}

namespace qtctl {

// The machine: the streams, the clock, the fonts the curve's picture is drawn with, the serial
// port the line options ask for, the local time.
struct Services {
  std::ostream& out;
  std::ostream& err;
  platform::Clock& clock;
  platform::FontSource& fonts;
  // The port of --device, --sim or the default device, for a controller answering address_char.
  std::function<base::Result<platform::SerialPort*>(const base::CommonOptions& line, char address_char)> port;
  std::function<std::tm()> local_time;
};

class Context {
 public:
  Context(const Invocation& invocation, Report& report, Services& services);
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  const Invocation& invocation() const { return invocation_; }
  const ModelProfile& model() const { return invocation_.model; }
  Report& report() { return report_; }
  platform::Clock& clock() { return services_.clock; }
  std::tm LocalTime() const { return services_.local_time(); }
  platform::FontSource& fonts() { return services_.fonts; }

  // The line to the controller, opened on the first call; a failure names the device and why
  // (missing, in use by another program).
  base::Status OpenLine();

 private:
  const Invocation& invocation_;
  Report& report_;
  Services& services_;
  base::Status Open();

  std::unique_ptr<serial::UartSession> uart_;
  bool opened_ = false;
  base::Status opened_line_;
};

// 0 when every command of the run did what it was to do; the status of the command otherwise.
int RunQtctl(std::vector<std::string> args, Services& services);

}  // namespace qtctl
