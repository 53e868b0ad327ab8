#include "tool/editors/editor_fields.h"

#include "textkit/vio.h"
#include "textkit/window.h"
#include "tool/config.h"

namespace tool {

int StepField(int index, int step, int count) { return ((index + step) % count + count) % count; }

void FieldSelection::Select(int index, int row, std::optional<int> cursor_column) {
  const ColourRoles& colours = Tool().colours;
  if (current_row_ >= 0) textkit::ViewFillRectAttr(area_.column, current_row_, area_.width, 1, colours.col_window);
  textkit::ViewFillRectAttr(area_.column, row, area_.width, 1, colours.col_selected);
  current_ = index;
  current_row_ = row;
  textkit::WinCursor(cursor_column ? 1 : 0);
  if (cursor_column) textkit::WinCursorPos(*cursor_column, row);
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
  const int first_cell = last_column - cells + 1;
  if (static_cast<int>(text.size()) > cells) {
    textkit::ViewFillRectChar(first_cell, row, cells, 1, '*');
    return;
  }
  textkit::ViewFillRectChar(first_cell, row, cells, 1, ' ');
  textkit::ViewPutString(last_column + 1 - static_cast<int>(text.size()), row, text);
}

std::string GroupThousands(std::string_view digits) {
  std::string grouped;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    if (k > 0 && (digits.size() - k) % 3 == 0) grouped += '.';
    grouped += digits[k];
  }
  return grouped;
}

std::string ThousandsDots(std::int64_t value) {
  // Through the unsigned magnitude, so that even the smallest value has its digits.
  const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return (value < 0 ? "-" : "") + GroupThousands(std::to_string(magnitude));
}

}  // namespace tool
