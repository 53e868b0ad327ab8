#include "platform/terminal/real_terminal_capabilities.h"

// curses.h and term.h come last: term.h names every capability as a macro.
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace platform::capabilities {

namespace {

// tputs hands the bytes it works out to a function without context: they are gathered here.
std::string* gathered = nullptr;

int Gather(int ch) {
  gathered->push_back(static_cast<char>(ch));
  return ch;
}

}  // namespace

std::string_view Raw(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

std::string Bytes(const char* name) {
  std::string bytes;
  const std::string_view raw = Raw(name);
  if (raw.empty()) return bytes;
  gathered = &bytes;
  tputs(std::string(raw).c_str(), 1, Gather);
  gathered = nullptr;
  return bytes;
}

}  // namespace platform::capabilities
