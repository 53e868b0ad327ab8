#include "tool/control/control_commands.h"

#include "controller/control_queries.h"
#include "protocol/control.h"
#include "serial/uart.h"
#include "textkit/input.h"
#include "textkit/vio.h"
#include "textkit/window.h"
#include "tool/config.h"
#include "tool/control/control_boxes.h"
#include "tool/control/control_layout.h"
#include "tool/control/control_link.h"
#include "tool/control/control_state.h"
#include "tool/control/control_texts.h"

namespace tool {
namespace {

using namespace protocol;
using serial::UART_TIMEOUT;

constexpr unsigned kAutomaticStartTicks = 9;

bool SendAcknowledged(std::uint8_t command) {
  serial::UartPutByte(command);
  return AckWait() != UART_TIMEOUT;
}

// The command after the ready test (and the target): its acknowledgement, the start where the
// controller waits for one, and the end of the move.
int MoveSend(std::uint8_t command) {
  if (command == CMD_JOG_LEFT || command == CMD_JOG_RIGHT) serial::UartFlush();
  if (!SendAcknowledged(command)) return 0;
  if (Control().mode_char == MODE_START_BY_COMMAND) {
    StartConfirm();
    if (!SendAcknowledged(CMD_START)) return 0;
  }
  return MoveWait();
}

void WaitForStart() {
  for (;;) {
    StatusDrain();
    textkit::Event event;
    textkit::EventRead(event);
    if (event.code == textkit::EV_NONE) textkit::EventIdle();
    if ((event.code == textkit::EV_KEY && event.key == ' ') || LeftPressIn(event, 27, 52, 14, 16)) return;
  }
}

// Gives true for Enter (or a press on its button), false for Esc (or its button).
bool AdjustConfirmed() {
  for (;;) {
    textkit::Event event;
    textkit::EventWait(event);
    const bool key = event.code == textkit::EV_KEY;
    if ((key && event.key == textkit::KEY_ESC) || LeftPressIn(event, 44, 56, 14, 16)) return false;
    if ((key && event.key == textkit::KEY_ENTER) || LeftPressIn(event, 22, 40, 14, 16)) return true;
  }
}

// The start box until the move may start: by the user, or after the automatic run's pause.
void WaitInStartBox() {
  const textkit::ScopedWindow box = OpenControlBox(20, 10, 40, 10);
  textkit::ViewPutString(7, 1, kControlTexts().start_title);
  DrawButtonFace(6, 3, 26, 3);
  textkit::ViewPutStringAttr(12, 4, kControlTexts().start_hint, Tool().colours.col_field);
  if (Control().automatic_active)
    textkit::Delay(1, kAutomaticStartTicks);
  else
    WaitForStart();
}

// The adjust box with its two buttons, until the user chose one.
bool AdjustConfirmedInBox() {
  const ControlTexts& texts = kControlTexts();
  const std::uint8_t label_attr = Tool().colours.col_field;
  const textkit::ScopedWindow box = OpenControlBox(20, 10, 40, 10);
  textkit::ViewPutString(12, 1, texts.adjust_title);
  DrawButtonFace(1, 3, 19, 3);
  DrawButtonFace(23, 3, 13, 3);
  textkit::ViewPutStringAttr(7, 4, texts.adjust_ok, label_attr);
  textkit::ViewPutStringAttr(25, 4, texts.adjust_cancel, label_attr);
  return AdjustConfirmed();
}

}  // namespace

// Each command is the next exchange, so a lost line is opened again first; the status it had
// before it was lost says nothing.
bool ControllerReady() {
  serial::UartReconnect();
  StatusDrain();
  if (LineLostShown()) return false;
  if (Control().status & STATUS_READY) return true;
  textkit::Beep();
  return false;
}

int MoveCommand(std::uint8_t command) {
  if (!ControllerReady()) return 0;
  return MoveSend(command);
}

int TargetMove(std::uint8_t command) {
  if (!ControllerReady() || !SendTarget()) return 0;
  return MoveSend(command);
}

void StartConfirm() {
  // Status bytes that came before the box are no answer to the start.
  StatusDrain();
  WaitInStartBox();
  StatusDrain();
}

int MoveWait() {
  for (;;) {
    if (serial::UartRxCount() != 0) StatusRead();
    if (Control().status & STATUS_IN_POSITION) return 1;
    if (LineLostShown()) return 0;
    if (textkit::KeyAvailable()) {
      if (textkit::KeyGet() == textkit::KEY_ESC) return 0;
      textkit::Beep();
    } else if (serial::UartRxCount() == 0) {
      textkit::EventIdle();
    }
  }
}

int ActualPositionRead() {
  if (!ControllerReady()) return 0;
  if (!(Control().status & STATUS_IN_POSITION)) {
    ShowActualPositionUnknown();
    return 0;
  }
  const controller::ActualPositionRead read = controller::ReadActualPosition(TakeStatusShown);
  switch (read.result) {
    case controller::PositionReadResult::NoAcknowledgement:
      AckFailureShown();
      return 0;
    case controller::PositionReadResult::NotInPosition:
      ShowActualPositionUnknown();
      return 0;
    case controller::PositionReadResult::Read:
      break;
  }
  ShowActualPosition(read.position);
  return 1;
}

int AdjustCommand() {
  if (!ControllerReady()) return 0;
  serial::UartPutByte(CMD_ADJUST_ANNOUNCE);
  if (!AdjustConfirmedInBox()) return 0;
  serial::UartFlush();
  return SendAcknowledged(CMD_ADJUST) ? 1 : 0;
}

int StatusRelease() {
  if (!ControllerReady()) return 0;
  serial::UartFlush();
  return SendAcknowledged(CMD_STATUS_RELEASE) ? 1 : 0;
}

}  // namespace tool
