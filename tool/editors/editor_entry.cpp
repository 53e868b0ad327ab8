#include "tool/editors/editor_entry.h"

#include <string>

#include "textkit/window.h"
#include "tool/editors/editor_fields.h"

namespace tool {
namespace {

bool IsConfirmKey(textkit::KeyCode key) {
  return key == textkit::KEY_ENTER || key == textkit::KEY_UP || key == textkit::KEY_DOWN;
}

class DigitsShown {
 public:
  explicit DigitsShown(const IntegerField& field) : field_(field) {}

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
    ShowRightAligned(field_.row, field_.last_column, field_.cells, digits_);
    textkit::WinCursorPos(field_.last_column, field_.row);
  }

  const IntegerField& field_;
  std::string digits_;
};

}  // namespace

bool IsDigitKey(textkit::KeyCode key) { return key >= '0' && key <= '9'; }

IntegerEntryResult IntegerEntry(const IntegerField& field, textkit::KeyCode first_digit,
                                const std::function<bool(int)>& valid) {
  DigitsShown digits(field);
  digits.Type(first_digit);
  for (;;) {
    // Unlike KeyWait this keeps what was typed ahead: the first digit came through the key loop,
    // and the digits typed quickly after it belong to the same number.
    const textkit::KeyCode key = textkit::KeyRead();
    if (IsDigitKey(key)) {
      digits.Type(key);
    } else if (IsConfirmKey(key)) {
      if (!digits.empty() && valid(digits.value())) return {key, digits.value()};
      digits.Clear();
    }
  }
}

}  // namespace tool
