#pragma once
// The curve receive as the user sees it: the progress window kept over the screen while the frame
// comes in and the curves are computed, and the failure boxes.
#include "recorder/acquisition/receive_feedback.h"

namespace recorder {

class ReceiveWindow final : public acquisition::ReceiveFeedback {
 public:
  void OpenProgressWindow(std::string_view line_1, std::string_view line_2) override;
  void ShowComputingLines(std::string_view line_1, std::string_view line_2) override;
  void CloseProgressWindow() override;
  void ShowFailureBox(const acquisition::FailureBox& box) override;
};

}  // namespace recorder
