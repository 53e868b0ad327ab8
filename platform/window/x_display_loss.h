#pragma once
// What a lost connection to the X display does to the process: the window was killed by the
// window manager or the desktop session ended, and there is nothing left to show or to read.
#include <functional>
#include <string>

namespace platform {

// From now on a lost connection to the X display runs give_back, with a sentence that names the
// display, and then ends the process with status 1 at once. give_back releases what the program
// holds and must not touch the window: its connection is dead.
void EndProcessWhenXDisplayIsLost(std::function<void(const std::string& reason)> give_back);

}  // namespace platform
