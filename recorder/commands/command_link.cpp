/*
 * Builds a failure box from the error title, one message line and the OK text, leaves the other
 * message line empty, and passes it to ShowExchangeFailure with the link's reporter.
 */
#include "recorder/commands/command_link.h"

#include "recorder/acquisition/exchange_failure.h"

namespace recorder::commands {

void ShowLineTwoBox(const CommandLink& link, std::string_view line_two) {
  acquisition::ShowExchangeFailure(link.reporter, {{link.texts.error_title, line_two, {}}, link.texts.ok});
}

void ShowLineThreeBox(const CommandLink& link, std::string_view line_three) {
  acquisition::ShowExchangeFailure(link.reporter, {{link.texts.error_title, {}, line_three}, link.texts.ok});
}

}  // namespace recorder::commands
