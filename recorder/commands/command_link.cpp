#include "recorder/commands/command_link.h"

namespace recorder::commands {

void ShowLineTwoBox(const CommandLink& link, std::string_view line_two) {
  link.reporter.ShowFailureBox({{link.texts.error_title, line_two, {}}, link.texts.ok});
}

void ShowLineThreeBox(const CommandLink& link, std::string_view line_three) {
  link.reporter.ShowFailureBox({{link.texts.error_title, {}, line_three}, link.texts.ok});
}

}  // namespace recorder::commands
