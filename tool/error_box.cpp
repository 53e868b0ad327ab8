#include "tool/error_box.h"

#include "textkit/vio.h"
#include "tool/config.h"

namespace tool {
namespace {

constexpr int kTitleColumn = 7;
constexpr int kMessageRow = 3;
constexpr int kMessageCentre = 25;

}  // namespace

textkit::Fenster* ErrorBoxOpen(std::string_view title, std::string_view message, int blank_cells) {
  const std::uint8_t colour = Tool().colours.col_notice;
  textkit::Fenster* box = textkit::WinNeu(25, 12, 50, 7);
  if (box == nullptr) return nullptr;
  textkit::WinFarben(box, colour, colour, colour);
  textkit::WinSchatten(box);
  textkit::WinAktivieren(box);
  textkit::ViewPutString(kTitleColumn, 1, title);
  textkit::ViewFillRectChar(0, kMessageRow, blank_cells, 1, ' ');
  textkit::ViewPutString(kMessageCentre - static_cast<int>(message.size()) / 2, kMessageRow, message);
  return box;
}

}  // namespace tool
