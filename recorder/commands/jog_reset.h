#pragma once
// Driving the controller from the recorder's bottom bar: a jog step to either side and the reset.
#include "recorder/commands/command_link.h"

namespace recorder::commands {

// Link start, the address, the 'V' status (five characters, the first four echoed), the jog
// command and its acknowledgement, and 07h when the controller waits for a start command.
// 1 when the command was accepted, 0 after its failure box.
int JogLeft(const CommandLink& link);
int JogRight(const CommandLink& link);

// Sends the reset command; no answer is awaited. Always 1.
int ControllerReset();

}  // namespace recorder::commands
