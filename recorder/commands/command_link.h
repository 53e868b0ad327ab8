#pragma once
// What every device command of the recorder needs: the build's address character, the failure
// texts of the selected language and where the failure boxes go.
#include "recorder/acquisition/receive_feedback.h"
#include "recorder/acquisition/receive_texts.h"

namespace recorder::commands {

struct CommandLink {
  char address_char;
  const acquisition::ReceiveTexts& texts;
  acquisition::FailureReporter& reporter;
};

// The commands' failure box: the error title, the named line in line 2 or 3, and "OK"; on a lost
// line, why it is lost instead of the named line.
void ShowLineTwoBox(const CommandLink& link, std::string_view line_two);
void ShowLineThreeBox(const CommandLink& link, std::string_view line_three);

}  // namespace recorder::commands
