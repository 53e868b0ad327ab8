#pragma once
// What the curve receive and the link handshakes show the user, as steps the recorder's graphics
// carry out. The receive never draws itself: the main loop hands it an implementation on the real
// widgets, tests hand it one that records the calls. Positions are in the 640 × 350 units.
#include <array>
#include <string_view>

namespace recorder::acquisition {

// A failure box: MessageBox at (250, 150), colour 4, the three lines (an empty line stays empty)
// and the single button, which Enter chooses.
struct FailureBox {
  std::array<std::string_view, 3> lines;
  std::string_view button;
};

class FailureReporter {
 public:
  virtual ~FailureReporter() = default;
  // Waits until the user has taken the box away.
  virtual void ShowFailureBox(const FailureBox& box) = 0;
};

class ReceiveFeedback : public FailureReporter {
 public:
  // SaveArea at (400, 60), 200 × 70, colour 5; the two lines with GText, not inverse, colour 3,
  // at (433, 77) and (433, 97).
  virtual void OpenProgressWindow(std::string_view line_1, std::string_view line_2) = 0;
  // Fills (432, 76)-(568, 117) with colour 5 (0 in the two-colour look) and writes the two lines at
  // the same places.
  virtual void ShowComputingLines(std::string_view line_1, std::string_view line_2) = 0;
  // RestoreArea at (400, 60).
  virtual void CloseProgressWindow() = 0;
};

}  // namespace recorder::acquisition
