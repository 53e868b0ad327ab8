#pragma once
// Failure boxes on the recorder's screen: the modal MessageBox at (250, 150), colour 4, with the
// box's one button as the default.
#include "recorder/acquisition/receive_feedback.h"

namespace recorder::commands {

class MessageBoxReporter final : public acquisition::FailureReporter {
 public:
  void ShowFailureBox(const acquisition::FailureBox& box) override;
};

}  // namespace recorder::commands
