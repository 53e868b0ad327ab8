/*
 * Turns what curses reports into BIOS key codes along two paths: typed characters go through
 * KeyFromCharacter, numeric curses key codes through KeyTranslator::FromCursesCode. The tables are
 * constant; the only state is each translator's map of bound codes. A sequence from
 * CommonEscapeSequences therefore resolves only after Bind has recorded the curses code given to
 * it.
 */
#include "platform/terminal/real_terminal_keys.h"

#include <array>
#include <utility>

#include "base/cp437.h"

namespace platform::keymap {

// curses.h defines its own KEY_ names as macros; take ours under other names first.
namespace {
namespace bios {
// These aliases must stay above the curses.h include: below it the preprocessor would replace
// names such as KEY_HOME inside keys::KEY_HOME with curses numbers. A key newly needed in the
// tables gets its alias here first.
constexpr KeyCode kBackspace = keys::KEY_BACKSPACE, kEnter = keys::KEY_ENTER, kShiftTab = keys::KEY_SHIFT_TAB;
constexpr KeyCode kF1 = keys::KEY_F1, kF2 = keys::KEY_F2, kF3 = keys::KEY_F3, kF4 = keys::KEY_F4;
constexpr KeyCode kF5 = keys::KEY_F5, kF6 = keys::KEY_F6, kF7 = keys::KEY_F7, kF8 = keys::KEY_F8;
constexpr KeyCode kF9 = keys::KEY_F9, kF10 = keys::KEY_F10, kCtrlF1 = keys::KEY_CTRL_F1;
constexpr KeyCode kHome = keys::KEY_HOME, kEnd = keys::KEY_END, kPgUp = keys::KEY_PGUP, kPgDn = keys::KEY_PGDN;
constexpr KeyCode kUp = keys::KEY_UP, kDown = keys::KEY_DOWN, kLeft = keys::KEY_LEFT, kRight = keys::KEY_RIGHT;
constexpr KeyCode kCtrlLeft = keys::KEY_CTRL_LEFT, kCtrlRight = keys::KEY_CTRL_RIGHT;
}  // namespace bios
}  // namespace

}  // namespace platform::keymap

#define NCURSES_NOMACROS
#include <curses.h>

namespace platform::keymap {

namespace {

using namespace bios;

// Cursor keys appear in both the "[" and the "O" form because terminals switch between them with
// the cursor key mode.
constexpr auto kEscapeKeys = std::to_array<EscapeKey>({
    {"\033[1;5D", kCtrlLeft}, {"\033[1;5C", kCtrlRight}, {"\033O5D", kCtrlLeft}, {"\033O5C", kCtrlRight},
    {"\033Od", kCtrlLeft},    {"\033Oc", kCtrlRight},    {"\033[1;5P", kCtrlF1}, {"\033O5P", kCtrlF1},
    {"\033[11;5~", kCtrlF1},  {"\033[Z", kShiftTab},     {"\033[A", kUp},        {"\033[B", kDown},
    {"\033[C", kRight},       {"\033[D", kLeft},         {"\033OA", kUp},        {"\033OB", kDown},
    {"\033OC", kRight},       {"\033OD", kLeft},         {"\033[H", kHome},      {"\033[F", kEnd},
    {"\033OH", kHome},        {"\033OF", kEnd},          {"\033[1~", kHome},     {"\033[4~", kEnd},
    {"\033[7~", kHome},       {"\033[8~", kEnd},         {"\033[5~", kPgUp},     {"\033[6~", kPgDn},
    {"\033OP", kF1},          {"\033OQ", kF2},           {"\033OR", kF3},        {"\033OS", kF4},
    {"\033[15~", kF5},        {"\033[17~", kF6},         {"\033[18~", kF7},      {"\033[19~", kF8},
    {"\033[20~", kF9},       {"\033[21~", kF10},
});

// The names curses gives keys itself. xterm's terminfo calls Ctrl+F1 F25.
constexpr auto kCursesKeys = std::to_array<std::pair<int, KeyCode>>({
    {KEY_F(1), kF1},     {KEY_F(2), kF2},       {KEY_F(3), kF3},       {KEY_F(4), kF4},   {KEY_F(5), kF5},
    {KEY_F(6), kF6},     {KEY_F(7), kF7},       {KEY_F(8), kF8},       {KEY_F(9), kF9},   {KEY_F(10), kF10},
    {KEY_F(25), kCtrlF1}, {KEY_HOME, kHome},    {KEY_END, kEnd},       {KEY_PPAGE, kPgUp}, {KEY_NPAGE, kPgDn},
    {KEY_UP, kUp},       {KEY_DOWN, kDown},     {KEY_LEFT, kLeft},     {KEY_RIGHT, kRight}, {KEY_BTAB, kShiftTab},
    {KEY_BACKSPACE, kBackspace}, {KEY_ENTER, kEnter}, {KEY_A1, kHome}, {KEY_C1, kEnd}, {KEY_A3, kPgUp},
    {KEY_C3, kPgDn},
});

}  // namespace

// The special cases come before the CP437 lookup, so 0x7F leaves as Backspace and not as character
// 127. An é (U+00E9) passes them and becomes 130.
std::optional<KeyCode> KeyFromCharacter(char32_t ch) {
  if (ch == U'\r' || ch == U'\n') return kEnter;
  if (ch == 0x7F) return kBackspace;
  if (ch == 0) return std::nullopt;  // Ctrl+Space: the BIOS gives no ASCII byte and no key we use
  const int code = base::UnicodeToCp437(ch);
  // Zero counts as no key too, so a caller never gets key code 0 from here.
  if (code <= 0) return std::nullopt;
  return static_cast<KeyCode>(code);
}

// The span views a constant table that lives as long as the program, so callers may keep it.
std::span<const EscapeKey> CommonEscapeSequences() { return kEscapeKeys; }

std::optional<KeyCode> KeyTranslator::FromCursesCode(int curses_code) const {
  // Bound codes are looked up first, so a binding overrides the fixed table.
  if (const auto it = bound_.find(curses_code); it != bound_.end()) return it->second;
  for (const auto& [curses, key] : kCursesKeys)
    if (curses == curses_code) return key;
  // Codes in neither table, such as KEY_RESIZE when unbound, give nothing; the caller has to
  // handle them itself.
  return std::nullopt;
}

}  // namespace platform::keymap
