#include "tool/editors/editor_fields.h"

#include "textkit/vio.h"
#include "textkit/window.h"
#include "tool/config.h"

namespace tool {

int StepField(int index, int step, int count) { return ((index + step) % count + count) % count; }

void FieldSelection::Select(int index, int row, int cursor_column) {
  const ColourRoles& colours = Tool().colours;
  if (current_row_ >= 0) textkit::ViewFillRectAttr(area_.column, current_row_, area_.width, 1, colours.col_window);
  textkit::ViewFillRectAttr(area_.column, row, area_.width, 1, colours.col_selected);
  current_ = index;
  current_row_ = row;
  textkit::WinCursorPos(cursor_column, row);
}

void ChoiceField::Show(int choice) {
  shown_ = choice == 0 ? 0 : 1;
  textkit::ViewPutChar(columns_[1 - shown_], row_, ' ');
  textkit::ViewPutChar(columns_[shown_], row_, kMarkerChar);
  textkit::WinCursorPos(columns_[shown_], row_);
}

bool ChoiceField::Press(textkit::KeyCode key) {
  const int asked = key == textkit::KEY_LEFT ? 0 : key == textkit::KEY_RIGHT ? 1 : shown_;
  if (asked == shown_) return false;
  Show(asked);
  return true;
}

void ShowRightAligned(int row, int last_column, int cells, std::string_view text) {
  textkit::ViewFillRectChar(last_column - cells + 1, row, cells, 1, ' ');
  textkit::ViewPutString(last_column + 1 - static_cast<int>(text.size()), row, text);
}

}  // namespace tool
