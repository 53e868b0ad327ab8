#pragma once
// The automatic run's pause dialog: the seconds between two moves, 1 to 60, stepped with F1 / F2
// or the two arrow buttons.
#include "recorder/acquisition/automatic_run_view.h"

namespace recorder::commands {

// Starts from `pause_seconds`; the chosen value on OK (the button, Enter, "O"), 0 on ESC (the
// button, Esc, "E"). The screen under the dialog is put back either way.
int PauseDialog(int pause_seconds, const acquisition::AutomaticTexts& texts);

}  // namespace recorder::commands
