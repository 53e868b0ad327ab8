#include "tool/error_box.h"

#include <string>
#include <vector>

#include "base/text_lines.h"
#include "textkit/input.h"
#include "textkit/vio.h"
#include "tool/config.h"

namespace tool {
namespace {

constexpr int kTitleColumn = 7;
constexpr int kTitleRow = 1;
constexpr int kMessageRow = 3;
constexpr int kMessageCentre = 25;
constexpr std::size_t kMessageWidth = 44;  // centred on column 25, a cell clear of the frame
constexpr std::size_t kMessageRows = 3;    // the third one in place of the title
constexpr int kInteriorWidth = 48;

}  // namespace

textkit::ScopedWindow ErrorBoxOpen(std::string_view title, std::string_view message, int blank_cells) {
  const std::uint8_t colour = Tool().colours.col_notice;
  textkit::ScopedWindow box(textkit::WinNeu(25, 12, 50, 7));
  if (!box) return box;
  textkit::WinFarben(box.get(), colour, colour, colour);
  textkit::WinSchatten(box.get());
  textkit::WinAktivieren(box.get());
  const std::vector<std::string> lines = base::BreakIntoLines(message, kMessageWidth, kMessageRows);
  int row = kMessageRow + 1 - static_cast<int>(lines.size());
  if (row > kTitleRow) textkit::ViewPutString(kTitleColumn, kTitleRow, title);
  for (const std::string& line : lines) {
    textkit::ViewFillRectChar(0, row, blank_cells, 1, ' ');
    textkit::ViewPutString(kMessageCentre - static_cast<int>(line.size()) / 2, row++, line);
  }
  return box;
}

void ErrorBoxShow(std::string_view title, std::string_view message) {
  const textkit::ScopedWindow box = ErrorBoxOpen(title, message, kInteriorWidth);
  if (box) textkit::KeyWait();
}

}  // namespace tool
