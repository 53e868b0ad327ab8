#pragma once
// A window asked to close as a window manager asks when the user clicks the close button: the
// WM_DELETE_WINDOW message of the window-manager protocols (xdotool can only destroy a window or
// kill its program).
#include <string>

namespace e2e {

// False when the display cannot be reached.
bool RequestWindowClose(const std::string& display, const std::string& window_id);

}  // namespace e2e
