#include "platform/terminal/plain_terminal.h"

#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace platform {

bool IsInteractiveTerminal(int fd) { return isatty(fd) == 1; }

void WaitForKeyOnTerminal(int fd) {
  termios saved{};
  if (!IsInteractiveTerminal(fd) || tcgetattr(fd, &saved) != 0) return;
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSANOW, &raw);
  // A function key sends several bytes at once; one read takes them all.
  std::array<char, 32> bytes{};
  while (read(fd, bytes.data(), bytes.size()) < 0 && errno == EINTR) {
  }
  tcsetattr(fd, TCSANOW, &saved);
}

}  // namespace platform
