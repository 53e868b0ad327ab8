#pragma once
// The control screen: the controller's status lamps, the target, and the controller's commands by
// key and mouse, until Esc.

namespace tool {

// Called by the main menu; returns once the screen has said goodbye to the controller and is gone.
void ControlScreenRun();

}  // namespace tool
