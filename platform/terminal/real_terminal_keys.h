#pragma once
// What the terminal sends for a key, as the key code the keyboard BIOS gives for it. Curses
// decodes the escape sequences it knows from terminfo; the common xterm and tmux sequences that a
// terminfo entry may lack are listed here so the terminal can teach them to curses.
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>

#include "platform/terminal/key_codes.h"

namespace platform::keymap {

// A typed character as curses delivers it (Unicode): ASCII as itself, Enter 13, the Delete byte
// that most terminals send for Backspace as 8, other characters as their CP437 code. Nothing for
// characters CP437 lacks.
std::optional<KeyCode> KeyFromCharacter(char32_t ch);

struct EscapeKey {
  std::string_view sequence;
  KeyCode key;
};
std::span<const EscapeKey> CommonEscapeSequences();

// Curses key codes to key codes: the fixed curses names plus codes bound at start-up to the
// escape sequences above.
class KeyTranslator {
 public:
  void Bind(int curses_code, KeyCode key) { bound_[curses_code] = key; }
  std::optional<KeyCode> FromCursesCode(int curses_code) const;

 private:
  std::unordered_map<int, KeyCode> bound_;
};

}  // namespace platform::keymap
