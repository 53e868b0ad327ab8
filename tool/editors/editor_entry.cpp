#include "tool/editors/editor_entry.h"

#include <string>

#include "textkit/window.h"
#include "tool/editors/editor_fields.h"

namespace tool {
namespace {

bool IsConfirmKey(textkit::KeyCode key, const EntryRules& rules) {
  return key == textkit::KEY_ENTER || key == textkit::KEY_DOWN || (rules.up_confirms && key == textkit::KEY_UP);
}

// Keys that move the cursor elsewhere on a screen; inside an entry they are ignored and leave what was
// typed ahead alone.
bool IsCursorKey(textkit::KeyCode key) {
  return key == textkit::KEY_HOME || key == textkit::KEY_PGUP || key == textkit::KEY_LEFT ||
         key == textkit::KEY_RIGHT || key == textkit::KEY_END || key == textkit::KEY_PGDN;
}

textkit::KeyCode NextKey(const EntryRules& rules) {
  // KeyRead keeps what was typed ahead: the first digit came through the key loop, and the digits
  // typed quickly after it belong to the same number.
  return rules.type_ahead == TypeAhead::DroppedOnEveryKey ? textkit::KeyWait() : textkit::KeyRead();
}

class DigitsShown {
 public:
  DigitsShown(const IntegerField& field, const EntryRules& rules) : field_(field), rules_(rules) {}

  void Type(textkit::KeyCode key) {
    if (static_cast<int>(digits_.size()) == field_.max_digits) digits_.clear();
    digits_.push_back(static_cast<char>(key));
    Show();
  }
  void Clear() {
    digits_.clear();
    Show();
  }
  bool empty() const { return digits_.empty(); }
  int value() const { return std::stoi(digits_); }

 private:
  void Show() const {
    ShowRightAligned(field_.row, field_.last_column, field_.cells,
                     rules_.thousands_dots ? GroupThousands(digits_) : digits_);
    textkit::WinCursorPos(field_.last_column, field_.row);
  }

  const IntegerField& field_;
  const EntryRules& rules_;
  std::string digits_;
};

}  // namespace

bool IsDigitKey(textkit::KeyCode key) { return key >= '0' && key <= '9'; }

IntegerEntryResult IntegerEntry(const IntegerField& field, textkit::KeyCode first_digit,
                                const std::function<bool(int)>& valid, const EntryRules& rules) {
  DigitsShown digits(field, rules);
  digits.Type(first_digit);
  for (;;) {
    const textkit::KeyCode key = NextKey(rules);
    if (IsDigitKey(key)) {
      digits.Type(key);
    } else if (rules.may_end_without_number && (key == ' ' || (IsConfirmKey(key, rules) && digits.empty()))) {
      return {key, std::nullopt};
    } else if (IsConfirmKey(key, rules)) {
      if (!digits.empty() && valid(digits.value())) return {key, digits.value()};
      digits.Clear();
    } else if (rules.type_ahead == TypeAhead::DroppedOnOtherKeys && !IsCursorKey(key)) {
      textkit::KeyFlush();
    }
  }
}

}  // namespace tool
