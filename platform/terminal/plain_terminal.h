#pragma once
// The terminal a program was started from, outside the screen layer: whether it is one a user can
// type on, and a wait for one key on it (for a message printed on the plain terminal).
namespace platform {

bool IsInteractiveTerminal(int fd);

// Reads one key (the bytes of one key press) from fd without echo and without waiting for a line
// end; the terminal's settings are put back afterwards. Returns at once when fd is not a terminal.
void WaitForKeyOnTerminal(int fd);

}  // namespace platform
