#include "tool/transfer/block_transfer.h"

#include <functional>
#include <string>
#include <string_view>

#include "controller/block_exchange.h"
#include "textkit/input.h"
#include "textkit/vio.h"
#include "textkit/window.h"
#include "tool/config.h"
#include "tool/editors/editor_frame.h"
#include "tool/error_box.h"
#include "tool/files/file_dialogs.h"
#include "tool/parameter_blocks.h"
#include "tool/transfer/block_transfer_texts.h"

namespace tool {
namespace {

using protocol::BlockKind;

textkit::ScopedWindow OpenTransferWindow(std::string_view title) {
  const ColourRoles& colours = Tool().colours;
  textkit::ScopedWindow window(textkit::WinNeu(20, 5, 42, 10));
  if (!window) return window;
  textkit::WinFarben(window.get(), colours.col_transfer, colours.col_transfer, colours.col_transfer_text);
  textkit::WinTitel(window.get(), title, 1);
  textkit::WinSchatten(window.get());
  textkit::WinAktivieren(window.get());
  textkit::ViewPutString(1, 3, kTransferTexts().please_wait);
  return window;
}

// Shows the outcome in the transfer window (a failure in the error box over it); 1 on success.
int ShowOutcome(controller::TransferResult result, controller::TransferDirection direction) {
  const std::string message = TransferMessage(result, direction);
  if (result != controller::TransferResult::Ok) {
    ErrorBoxShow(kTransferTexts().error_title, message);
    return 0;
  }
  textkit::WinLoeschen();
  textkit::ViewPutString(8, 3, message);
  textkit::KeyWait();
  return 1;
}

// The exchange in the transfer window, which is gone again once the user has seen its outcome.
int TransferInWindow(std::string_view title, controller::TransferDirection direction,
                     const std::function<controller::TransferResult()>& exchange) {
  const textkit::ScopedWindow window = OpenTransferWindow(title);
  return ShowOutcome(exchange(), direction);
}

}  // namespace

int BlockSend(BlockKind kind) {
  return TransferInWindow(kTransferTexts().send_title, controller::TransferDirection::Send, [kind] {
    const std::string record = EncodeRecord(kind);
    return controller::ExchangeSend(Tool().profile->address_char, kind, record);
  });
}

int BlockReceive(BlockKind kind) {
  controller::ReceivedReply reply;
  const auto exchange = [kind, &reply] {
    return controller::ExchangeReceive(Tool().profile->address_char, kind, reply);
  };
  if (TransferInWindow(kTransferTexts().receive_title, controller::TransferDirection::Receive, exchange) == 0)
    return 0;
  // The exchange has checked that the record decodes, so this stores it.
  if (DecodeRecord(kind, reply.record) == 0) return 0;
  device_version() = reply.version;
  ShowFileNameInStatusLine(kind);
  EditorShowDeviceVersion();
  return 1;
}

}  // namespace tool
