/*
 * Shows a failure box as a modal message box, its three lines and its button text passed on in
 * order.
 */
#include "recorder/commands/message_box_reporter.h"

#include "recorder/display/graphics_layer.h"
#include "recorder/display/widgets.h"

namespace recorder::commands {

void MessageBoxReporter::ShowFailureBox(const acquisition::FailureBox& box) {
  MessageBox(250, 150, kRed, 1, box.lines[0], box.lines[1], box.lines[2], box.button, {}, {});
}

}  // namespace recorder::commands
