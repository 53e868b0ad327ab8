#pragma once
// The editors' fields on screen: which field is selected (its label area highlighted, the cursor on
// its value), left/right choices with their two markers, and values written right-aligned.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "textkit/input.h"

namespace tool {

// Shows a chosen choice in its marker cell.
inline constexpr std::uint8_t kMarkerChar = 0xFE;  // '■'

// Index of the field `step` places on from `index`, wrapping over `count` fields.
int StepField(int index, int step, int count);

// The label area of every field of a screen: the same columns on the field's row.
struct LabelArea {
  int column;
  int width;
};

class FieldSelection {
 public:
  explicit FieldSelection(LabelArea area) : area_(area) {}

  // Gives the previously selected label area the window colour again, highlights the label area of
  // `row` and puts the cursor on (cursor_column, row); a field without a cursor column switches the
  // cursor off, any other field switches it on.
  void Select(int index, int row, std::optional<int> cursor_column);
  int current() const { return current_; }

 private:
  LabelArea area_;
  int current_ = 0;
  int current_row_ = -1;
};

// A field with a left (0) and a right (1) choice, each with a marker cell that shows '■' when chosen.
class ChoiceField {
 public:
  ChoiceField(int row, int left_column, int right_column) : row_(row), columns_{left_column, right_column} {}

  // Marks `choice` and unmarks the other one; the cursor goes to the marked cell.
  void Show(int choice);
  // Left asks for 0, Right for 1: the asked choice is shown unless it is shown already.
  // Gives true when the shown choice changed.
  bool Press(textkit::KeyCode key);
  int shown() const { return shown_; }
  int cursor_column() const { return columns_[shown_]; }

 private:
  int row_;
  int columns_[2];
  int shown_ = 0;
};

// Blanks `cells` cells ending at last_column of the row, then writes text so that it ends there. A
// text longer than the cells shows as '*' in every cell: nothing is written outside the field, and
// no cut-off number passes for a value.
void ShowRightAligned(int row, int last_column, int cells, std::string_view text);

// Digits with a '.' before every group of three that has more digits in front of it (4095 → 4.095).
std::string GroupThousands(std::string_view digits);
// A value in the thousands-dot format, with its sign.
std::string ThousandsDots(std::int64_t value);

}  // namespace tool
