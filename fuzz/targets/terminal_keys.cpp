// Typed input as it reaches the program from curses: the bytes of a UTF-8 terminal decoded
// character by character, each character turned into a key code, and curses key codes (the fixed
// names and those bound at start-up to the common escape sequences) turned into key codes, which are
// function and cursor keys, Backspace or Enter. A
// character gives its code page 437 code or nothing, never a code the keyboard cannot type; the
// decoder always moves on and never reads past the input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/cp437.h"
#include "fuzz/fuzz_input.h"
#include "platform/terminal/real_terminal_keys.h"

namespace {

using platform::KeyCode;
using platform::keymap::KeyFromCharacter;

constexpr char32_t kBeta = 0x03B2;  // typed for sharp s

void CheckCharacter(char32_t ch) {
  const auto key = KeyFromCharacter(ch);
  if (ch == U'\r' || ch == U'\n') return FUZZ_CHECK(key == platform::keys::KEY_ENTER);
  if (ch == 0x7F) return FUZZ_CHECK(key == platform::keys::KEY_BACKSPACE);
  if (!key) return FUZZ_CHECK(ch == 0 || base::UnicodeToCp437(ch) < 0);
  FUZZ_CHECK(*key >= 1 && *key <= 0xFF);
  if (ch < 0x80) return FUZZ_CHECK(*key == static_cast<KeyCode>(ch));
  FUZZ_CHECK(base::kCp437ToUnicode[*key] == ch || (ch == kBeta && *key == 0xE1));
}

// The curses codes bound as the terminal binds them: each common sequence to a code of its own.
platform::keymap::KeyTranslator BoundTranslator(int first_free_code) {
  platform::keymap::KeyTranslator translator;
  int code = first_free_code;
  for (const auto& known : platform::keymap::CommonEscapeSequences()) translator.Bind(code++, known.key);
  return translator;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const platform::keymap::KeyTranslator translator = BoundTranslator(0x200);
  fuzzing::FuzzInput input(data, size);
  const std::uint8_t split = input.Byte();
  const auto codes = input.Take(split & 0x3F);
  const std::string_view typed = input.RestAsText();

  for (std::size_t i = 0; i < typed.size();) {
    const std::size_t at = i;
    const char32_t ch = base::DecodeUtf8(typed, i);
    FUZZ_CHECK(i > at && i <= typed.size() && i - at <= 4);
    CheckCharacter(ch);
  }
  const auto cp437 = base::Utf8ToCp437(typed);
  FUZZ_CHECK(cp437.size() <= typed.size());

  for (std::size_t i = 0; i + 1 < codes.size(); i += 2) {
    const int code = codes[i] | codes[i + 1] << 8;
    if (const auto key = translator.FromCursesCode(code))
      FUZZ_CHECK(*key > 0xFF || *key == platform::keys::KEY_BACKSPACE || *key == platform::keys::KEY_ENTER);
  }
  return 0;
}
