/*
 * Draws the framed question, blocks on a single keystroke and returns the port number.
 */
#include "recorder/port_question.h"

#include "base/cp437.h"
#include "textkit/input.h"
#include "textkit/vio.h"

namespace recorder {

namespace {
constexpr std::uint8_t kPlainAttr = 7;
constexpr int kQuestionStyle = 10;  // double top and bottom lines
}  // namespace

int AskPort() {
  textkit::VioClear(' ', kPlainAttr);
  textkit::VioBox(10, 11, 60, 3, kQuestionStyle, kPlainAttr);
  textkit::VioPutString(12, 12, CP437(" Datenübertragung über COM1 oder über COM2 (1/2)  ? [1]"));
  // The text starts at column 12 and its 54th character is the bracketed 1, where the cursor
  // lands.
  textkit::VioSetCursor(65, 12);
  return textkit::KeyRead() == '2' ? 2 : 1;
}

}  // namespace recorder
