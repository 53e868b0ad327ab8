#pragma once
// What the automatic run shows the user, as steps the recorder's screen carries out: the pause
// dialog, the failure boxes, the receive key shown pressed while a curve comes in, and the curve
// once it is there. The run itself only talks to the controller and reads the keyboard and mouse.
#include <array>
#include <string_view>

#include "controller/curve_record.h"
#include "recorder/acquisition/receive_feedback.h"

namespace recorder::acquisition {

// The run's texts, by index: 0 transmission error, 1 run stopped, 2 the button, 3 and 4 the pause
// dialog's two lines, 5 positioning error.
using AutomaticTexts = std::array<std::string_view, 6>;

class AutomaticRunView : public FailureReporter {
 public:
  // The pause between two moves in seconds (1 .. 60), starting from `pause_seconds`; 0 when the
  // user cancelled.
  virtual int PauseDialog(int pause_seconds, const AutomaticTexts& texts) = 0;
  // Soft key 3 ("F1=KURVE1") down while the curve comes in, and up again.
  virtual void ShowReceiveKey(bool down) = 0;
  // A curve is received into K1: K1 present and shown, K2 not shown, the curve indicator, the
  // parameter column (QTAM) and the three plots of K1.
  virtual void ShowReceivedCurve(const controller::CurveRecord& k1) = 0;
};

}  // namespace recorder::acquisition
