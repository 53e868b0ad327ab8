#include "platform/window/x_display_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <utility>

namespace platform {

namespace {

// Xlib keeps one handler for the whole process, so the program's wish is kept the same way.
std::function<void(const std::string&)> program_give_back;

// Xlib offers no way back from a lost connection: a handler that returns makes it call exit(), and
// the exit handlers would then close the window through SDL, which waits for ever on the dead
// connection at full processor load. So the program gives back what it holds and the process ends
// here, leaving the window's remains to the kernel.
int OnConnectionLost(Display* display) {
  if (program_give_back)
    program_give_back(std::string("lost the connection to the display ") + DisplayString(display));
  _exit(1);
}

}  // namespace

void EndProcessWhenXDisplayIsLost(std::function<void(const std::string& reason)> give_back) {
  program_give_back = std::move(give_back);
  XSetIOErrorHandler(&OnConnectionLost);
}

}  // namespace platform
