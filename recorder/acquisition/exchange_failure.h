#pragma once
// The box of an exchange with the controller that failed. Once the line is lost (the device went
// away, or could not be opened), every wait ends at once as a time-out, and the step that met it
// would blame the controller: the box says why the line is lost instead.
#include "recorder/acquisition/receive_feedback.h"

namespace recorder::acquisition {

// The box as it is; on a lost line its first line, then why the line is lost over the other two,
// or over all three when it needs them.
void ShowExchangeFailure(FailureReporter& reporter, const FailureBox& box);

}  // namespace recorder::acquisition
