#include "tool/control/control_boxes.h"

#include "textkit/message.h"
#include "textkit/vio.h"
#include "tool/config.h"
#include "tool/control/control_texts.h"

namespace tool {
namespace {

constexpr std::uint8_t kFaceChar = 0xDB;  // '█'
constexpr std::uint8_t kCornerAttr = 0x07;
constexpr int kMessageRow = 3;
constexpr int kMessageCentre = 25;
constexpr int kMessageCells = 47;
// The OK button's absolute cells.
constexpr int kOkFirstColumn = 61;
constexpr int kOkLastColumn = 71;
constexpr int kOkRow = 17;

}  // namespace

void ControlErrorBox(std::string_view text) {
  const std::uint8_t colour = Tool().colours.col_notice;
  textkit::Fenster* box = textkit::WinNeu(25, 12, 50, 7);
  if (box == nullptr) return;
  textkit::WinFarben(box, colour, colour, colour);
  textkit::WinSchatten(box);
  textkit::WinAktivieren(box);
  textkit::ViewPutString(7, 1, kControlTexts().error_title);
  textkit::ViewFillRectChar(0, kMessageRow, kMessageCells, 1, ' ');
  textkit::ViewPutString(kMessageCentre - static_cast<int>(text.size()) / 2, kMessageRow, text);
  textkit::ViewPutStringAttr(35, 4, "    OK    ", Tool().colours.col_field);
  textkit::KeyFlush();
  for (;;) {
    textkit::Event event;
    textkit::EventWait(event);
    if (event.code == textkit::EV_KEY || LeftPressIn(event, kOkFirstColumn, kOkLastColumn, kOkRow, kOkRow)) break;
  }
  textkit::WinEntfernen(box);
}

textkit::Fenster* OpenControlBox(int column, int row, int width, int height) {
  const std::uint8_t colour = Tool().colours.col_box;
  textkit::Fenster* box = textkit::WinNeu(column, row, width, height);
  if (box == nullptr) return nullptr;
  textkit::WinFarben(box, colour, colour, colour);
  textkit::WinSchatten(box);
  textkit::WinAktivieren(box);
  return box;
}

void DrawButtonFace(int column, int row, int width, int height) {
  const ColourRoles& colours = Tool().colours;
  textkit::ViewFillRect(column, row, width + 1, height + 1, kFaceChar, colours.col_field);
  textkit::ViewFillRect(column, row, width, height, kFaceChar, colours.col_box);
  if (textkit::FarbSchemaIndex() != textkit::kSchemeMonochrome)
    textkit::ViewPutCell(column + width, row + height, '\\', kCornerAttr);
}

bool LeftPressIn(const textkit::Event& event, int first_column, int last_column, int first_row, int last_row) {
  return event.code == textkit::EV_LEFT_DOWN && event.x >= first_column && event.x <= last_column &&
         event.y >= first_row && event.y <= last_row;
}

}  // namespace tool
