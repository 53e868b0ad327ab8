// Upper and lower case in code page 437.
#include <cstdint>

#include "textkit/input.h"

namespace textkit {

std::uint8_t UpperChar(std::uint8_t ch) {
  switch (ch) {
    case 0x81: return 0x9A;  // ü
    case 0x84: return 0x8E;  // ä
    case 0x94: return 0x99;  // ö
    default: return ch >= 'a' && ch <= 'z' ? static_cast<std::uint8_t>(ch - 'a' + 'A') : ch;
  }
}

char* StrLower(char* text) {
  for (char* p = text; *p != '\0'; ++p)
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
  return text;
}

}  // namespace textkit
