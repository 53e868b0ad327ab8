#pragma once
// The editors' way of typing a whole number into a field: the digits appear right-aligned in the
// field as they are typed, a digit beyond the field's length starts a new number, and only a
// confirming key that comes with a valid number ends the entry. The screens differ in a few rules
// (which keys confirm, what becomes of keys typed ahead, thousands dots, whether an entry can end
// without a number); EntryRules names them.
#include <functional>
#include <optional>

#include "textkit/input.h"

namespace tool {

struct IntegerField {
  int row;
  int last_column;  // the last digit and the cursor stand here
  int cells;        // cells blanked before the digits are shown, ending at last_column
  int max_digits;
};

enum class TypeAhead {
  Kept,                // the digits typed quickly after the first belong to the same number
  DroppedOnOtherKeys,  // a key that neither types, confirms nor moves the cursor empties it
  DroppedOnEveryKey,   // each key is waited for with the type-ahead emptied first
};

struct EntryRules {
  bool up_confirms = true;  // Enter and Down always confirm
  TypeAhead type_ahead = TypeAhead::Kept;
  bool thousands_dots = false;  // the digits typed so far are grouped as the value will be shown
  // Space, or a confirm without digits, ends the entry without a number (value empty).
  bool may_end_without_number = false;
};

struct IntegerEntryResult {
  textkit::KeyCode confirm_key;  // the confirming key, or Space
  std::optional<int> value;      // always set unless the rules let the entry end without a number
};

// Runs the entry with `first_digit` as the first key typed. A number that `valid` refuses blanks
// the field and the entry goes on; so does a confirm without digits, unless the rules let it end
// the entry. Every other key is ignored.
IntegerEntryResult IntegerEntry(const IntegerField& field, textkit::KeyCode first_digit,
                                const std::function<bool(int)>& valid, const EntryRules& rules = {});

bool IsDigitKey(textkit::KeyCode key);

}  // namespace tool
