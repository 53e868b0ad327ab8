#include "recorder/acquisition/exchange_failure.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/text_lines.h"
#include "serial/uart.h"

namespace recorder::acquisition {
namespace {

// The message box's 230 pixels hold this many 8-pixel characters with a margin on each side.
constexpr std::size_t kLineCharacters = 27;
constexpr std::size_t kReasonLines = 3;  // the third one in place of the first line

}  // namespace

void ShowExchangeFailure(FailureReporter& reporter, const FailureBox& box) {
  const std::string& lost = serial::UartLineLost();
  if (lost.empty()) return reporter.ShowFailureBox(box);
  const std::vector<std::string> reason =
      base::BreakIntoLines(base::Utf8ToCp437(lost), kLineCharacters, kReasonLines);
  FailureBox lost_box{{box.lines[0], {}, {}}, box.button};
  const std::size_t first = lost_box.lines.size() - std::max<std::size_t>(reason.size(), 2);
  for (std::size_t i = 0; i < reason.size(); ++i) lost_box.lines[first + i] = reason[i];
  reporter.ShowFailureBox(lost_box);
}

}  // namespace recorder::acquisition
