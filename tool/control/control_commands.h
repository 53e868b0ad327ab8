#pragma once
// The control screen's commands to the controller: jogs and moves to the target with the start
// confirmation and the wait for the end of the move, reading the actual position, the adjustment
// and the status release. Each first reads the waiting status bytes and, when the controller is
// not ready, beeps and sends nothing. Each gives 1 on success.
#include <cstdint>

namespace tool {

// What every command asks first: a lost line is opened again, the waiting status bytes are read,
// and the controller must be ready. False after the box of a line that is still lost, or after
// the beep of a controller that is not ready.
bool ControllerReady();

// A jog (CMD_JOG_LEFT, CMD_JOG_RIGHT).
int MoveCommand(std::uint8_t command);
// A move to target_position (CMD_MOVE_LEFT, CMD_MOVE_RIGHT, CMD_MOVE_DIRECT): the target first.
int TargetMove(std::uint8_t command);
// Waits for the start of a move that needs one: the space bar or a press on the start button, or
// a short pause during the automatic run.
void StartConfirm();
// Waits until the controller reports the axis in position; 0 when the user gives up with Esc.
int MoveWait();
int ActualPositionRead();
int AdjustCommand();
int StatusRelease();

}  // namespace tool
