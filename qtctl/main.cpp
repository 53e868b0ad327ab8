// qtctl: the scriptable command line of both controller models.
#include <iostream>
#include <string>
#include <vector>

#include "controller/curve_recording.h"
#include "platform/clock/real_clock.h"
#include "platform/process/real_signals.h"
#include "platform/window/console_fonts.h"
#include "qtctl/context.h"
#include "sim/program_port.h"

int main(int argc, char** argv) {
  platform::InstallTerminationHandlers();
  platform::RealClock clock;
  sim::ProgramPort port;
  platform::ConsoleFonts fonts;
  // Asks the port for its descriptor each time the callback runs, so one opened later is still
  // watched; a negative fd means there is none and is left out.
  clock.SetWatchedDescriptors([&port](std::vector<int>& fds) {
    if (port.fd() >= 0) fds.push_back(port.fd());
  });
  // The lambda holds port and clock by reference, so services must not be used beyond main.
  qtctl::Services services{std::cout,
                           std::cerr,
                           clock,
                           fonts,
                           [&](const base::CommonOptions& line, char address_char) {
                             return port.Make(line, address_char, clock);
                           },
                           controller::LocalTimeNow};
  const int status = qtctl::RunQtctl(std::vector<std::string>(argv + 1, argv + argc), services);
  // Closed only after the command has returned, and whatever its status.
  port.Close();
  return status;
}
