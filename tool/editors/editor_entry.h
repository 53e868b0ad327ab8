#pragma once
// The editors' way of typing a whole number into a field: the digits appear right-aligned in the
// field as they are typed, a digit beyond the field's length starts a new number, and only a
// confirming key that comes with a valid number ends the entry.
#include <functional>

#include "textkit/input.h"

namespace tool {

struct IntegerField {
  int row;
  int last_column;  // the last digit and the cursor stand here
  int cells;        // cells blanked before the digits are shown, ending at last_column
  int max_digits;
};

struct IntegerEntryResult {
  textkit::KeyCode confirm_key;  // Enter, Up or Down
  int value;
};

// Runs the entry with `first_digit` as the first key typed. Enter, Up and Down confirm; a number
// that `valid` refuses, or no number at all, blanks the field and the entry goes on. Every other
// key is ignored.
IntegerEntryResult IntegerEntry(const IntegerField& field, textkit::KeyCode first_digit,
                                const std::function<bool(int)>& valid);

bool IsDigitKey(textkit::KeyCode key);

}  // namespace tool
