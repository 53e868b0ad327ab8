/*
 * Draws the control screen's boxes and waits for the answer to an error. OpenControlBox makes its
 * box the active window, so the drawing calls that follow, DrawButtonFace among them, use
 * coordinates inside it, while LeftPressIn compares mouse events with absolute screen cells. A
 * button that moves therefore needs both sets of numbers changed.
 */
#include "tool/control/control_boxes.h"

#include "textkit/message.h"
#include "textkit/vio.h"
#include "tool/config.h"
#include "tool/control/control_texts.h"
#include "tool/error_box.h"

namespace tool {
namespace {

constexpr std::uint8_t kFaceChar = 0xDB;  // '█'
constexpr std::uint8_t kCornerAttr = 0x07;
constexpr int kMessageCells = 47;
// The OK button's absolute cells.
constexpr int kOkFirstColumn = 61;
constexpr int kOkLastColumn = 71;
constexpr int kOkRow = 17;

}  // namespace

void ControlErrorBox(std::string_view text) {
  const textkit::ScopedWindow box = ErrorBoxOpen(kControlTexts().error_title, text, kMessageCells);
  // Without a window nothing was shown, so there is no answer to wait for.
  if (!box) return;
  textkit::ViewPutStringAttr(35, 4, "    OK    ", Tool().colours.col_field);
  textkit::KeyFlush();
  for (;;) {
    textkit::Event event;
    textkit::EventWait(event);
    if (event.code == textkit::EV_KEY || LeftPressIn(event, kOkFirstColumn, kOkLastColumn, kOkRow, kOkRow))
      return;
  }
}

textkit::ScopedWindow OpenControlBox(int column, int row, int width, int height) {
  const std::uint8_t colour = Tool().colours.col_box;
  textkit::ScopedWindow box(textkit::WinNeu(column, row, width, height));
  if (!box) return box;
  textkit::WinFarben(box.get(), colour, colour, colour);
  textkit::WinSchatten(box.get());
  textkit::WinAktivieren(box.get());
  return box;
}

void DrawButtonFace(int column, int row, int width, int height) {
  const ColourRoles& colours = Tool().colours;
  // The block character shows only the foreground colour. The larger edge goes first and the face
  // then covers all but its last column and row: for column 6, row 3, width 26 and height 3,
  // column 32 and row 6 stay visible.
  textkit::ViewFillRect(column, row, width + 1, height + 1, kFaceChar, colours.col_field);
  textkit::ViewFillRect(column, row, width, height, kFaceChar, colours.col_box);
  if (textkit::FarbSchemaIndex() != textkit::kSchemeMonochrome)
    textkit::ViewPutCell(column + width, row + height, '\\', kCornerAttr);
}

bool LeftPressIn(const textkit::Event& event, int first_column, int last_column, int first_row,
                 int last_row) {
  return event.code == textkit::EV_LEFT_DOWN && event.x >= first_column && event.x <= last_column &&
         event.y >= first_row && event.y <= last_row;
}

}  // namespace tool
