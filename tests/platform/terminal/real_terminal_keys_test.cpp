// Typed characters and escape sequences as the key codes of the keyboard BIOS.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/terminal/real_terminal_keys.h"

namespace platform::keymap {
namespace {

struct TypedCharacter {
  char32_t ch;
  std::optional<KeyCode> key;
};

// Umlauts and sharp s as their code page 437 codes; what the code page lacks gives nothing.
constexpr TypedCharacter kCharacters[] = {
    {U'a', 'a'},      {U'Z', 'Z'},      {U'5', '5'},      {U' ', KEY_SPACE}, {U'\t', KEY_TAB},
    {U'\r', KEY_ENTER}, {U'\n', KEY_ENTER}, {0x1B, KEY_ESC}, {0x7F, KEY_BACKSPACE}, {0x08, KEY_BACKSPACE},
    {U'ä', 0x84},     {U'ö', 0x94},     {U'ü', 0x81},     {U'Ä', 0x8E},      {U'Ö', 0x99},
    {U'Ü', 0x9A},     {U'ß', 0xE1},     {U'é', 0x82},     {U'°', 0xF8},      {U'µ', 0xE6},
    {U'€', std::nullopt}, {U'ł', std::nullopt}, {0, std::nullopt},
};

TEST(TerminalKeys, TypedCharactersAsKeyCodes) {
  for (const auto& [ch, key] : kCharacters)
    EXPECT_EQ(KeyFromCharacter(ch), key) << "U+" << std::hex << static_cast<unsigned>(ch);
}

std::optional<KeyCode> KeyOfSequence(std::string_view sequence) {
  for (const auto& known : CommonEscapeSequences())
    if (known.sequence == sequence) return known.key;
  return std::nullopt;
}

// What xterm and tmux send for the keys that terminfo entries tend to lack.
TEST(TerminalKeys, XtermAndTmuxSequencesForCtrlKeys) {
  const std::pair<std::string_view, KeyCode> sent[] = {
      {"\033[1;5D", KEY_CTRL_LEFT}, {"\033[1;5C", KEY_CTRL_RIGHT}, {"\033[1;5P", KEY_CTRL_F1},
      {"\033O5D", KEY_CTRL_LEFT},   {"\033O5C", KEY_CTRL_RIGHT},   {"\033[Z", KEY_SHIFT_TAB},
      {"\033[1~", KEY_HOME},        {"\033[4~", KEY_END},          {"\033[21~", KEY_F10},
  };
  for (const auto& [sequence, key] : sent) EXPECT_EQ(KeyOfSequence(sequence), key) << sequence.substr(1);
}

TEST(TerminalKeys, NoSequenceIsListedForTwoKeys) {
  std::map<std::string_view, KeyCode> seen;
  for (const auto& [sequence, key] : CommonEscapeSequences()) {
    const auto [it, fresh] = seen.emplace(sequence, key);
    EXPECT_TRUE(fresh || it->second == key) << sequence.substr(1);
  }
}

}  // namespace
}  // namespace platform::keymap
