#pragma once
// The pieces the automatic run's cycle and its exchanges share.
#include <cstddef>

#include "recorder/acquisition/automatic_run.h"

namespace recorder::acquisition {

enum AutomaticText : std::size_t {
  kTransmissionError = 0,
  kRunStopped = 1,
  kRunOk = 2,
  kPauseLine1 = 3,
  kPauseLine2 = 4,
  kPositioningError = 5,
};

// The run's box: the given first line, an empty one, "run stopped", and its button; on a lost line,
// the first line and why the line is lost.
void ShowRunBox(const AutomaticRunSetup& setup, std::size_t first_line);

// Reads every waiting key; whether one of them was Esc.
bool EscWaiting();

}  // namespace recorder::acquisition
