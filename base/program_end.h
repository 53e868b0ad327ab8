#pragma once
// How a program of the suite ends: by returning from its main function, so that every destructor on
// the way gives back what it holds (the serial device, the terminal, the window). A path deep inside
// the run that must end it (the tool's last menu entry, the kit's fatal report, the recorder's lack of
// memory) throws ProgramExit, and the program's main function returns its status. Only the signal
// path ends the process directly.
#include <functional>
#include <iosfwd>
#include <string_view>

namespace base {

// Not derived from std::exception: no handler of a failure may take the end of the program for one.
struct ProgramExit {
  int status;
};

// Runs a program's body and gives its exit status: the one it returns, or the one of the ProgramExit
// that ended it. give_back runs on every way out, after the body's own destructors.
int RunProgram(const std::function<int()>& body, const std::function<void()>& give_back);

// Writes text to the program's stream at once and gives status: the answers a program gives and
// ends with before it starts (usage, version, a refused option).
int Print(std::ostream& stream, std::string_view text, int status);

}  // namespace base
