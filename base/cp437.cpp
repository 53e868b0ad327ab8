/*
 * Turns each CP437 byte into one to three UTF-8 bytes through the header's table, whose entries
 * all lie below 0x10000, so no four-byte form is needed.
 */
#include "base/cp437.h"

namespace base {

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  for (char c : cp437) {
    // The cast keeps codes from 0x80 up from becoming negative indices where char is signed.
    char32_t cp = kCp437ToUnicode[static_cast<unsigned char>(c)];
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      // For example 0x2502 becomes E2 94 82.
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace base
