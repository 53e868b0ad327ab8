#pragma once
// The main menu: title screen, the menu window with its highlight bar, the bottom line (row 24)
// that shows the running editor's function keys, and the batch launch on Ctrl+F1.
#include <functional>

#include "platform/process/command_runner.h"

namespace tool {

// The screens of the menu, in screen order (the QTEM build has no ramp parameters).
enum class MenuEntry { TableParameters, RampParameters, SwitchPoints, ZeroPoint, Control, Quit };

// The screen an entry starts, for the rest of the session (a session starts with the screens built
// into the program). An entry without one starts nothing.
using MenuScreen = std::function<void()>;
void SetMenuScreen(MenuEntry entry, MenuScreen screen);

// Bottom-line modes: 0 menu (tag line), 1 ramp and switch-point editors, 2 table editor.
void BottomLine(int mode);

// Draws the title screen and the menu, then runs the menu loop; ends only through ToolExit.
// batch_runner runs the batch file of Ctrl+F1.
[[noreturn]] void MainMenu(platform::CommandRunner& batch_runner);

}  // namespace tool
