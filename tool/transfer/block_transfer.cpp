#include "tool/transfer/block_transfer.h"

#include <string>
#include <string_view>

#include "textkit/input.h"
#include "textkit/vio.h"
#include "textkit/window.h"
#include "tool/config.h"
#include "tool/editors/editor_frame.h"
#include "tool/error_box.h"
#include "tool/files/file_dialogs.h"
#include "tool/parameter_blocks.h"
#include "tool/transfer/block_transfer_exchange.h"
#include "tool/transfer/block_transfer_texts.h"

namespace tool {
namespace {

using protocol::BlockKind;

textkit::Fenster* OpenTransferWindow(std::string_view title) {
  const ColourRoles& colours = Tool().colours;
  textkit::Fenster* window = textkit::WinNeu(20, 5, 42, 10);
  if (window == nullptr) return nullptr;
  textkit::WinFarben(window, colours.col_transfer, colours.col_transfer, colours.col_transfer_text);
  textkit::WinTitel(window, title, 1);
  textkit::WinSchatten(window);
  textkit::WinAktivieren(window);
  textkit::ViewPutString(1, 3, kTransferTexts().please_wait);
  return window;
}

// Shows the outcome and closes the transfer window; 1 on success.
int CloseTransfer(textkit::Fenster* window, TransferResult result, TransferDirection direction) {
  const std::string message = TransferMessage(result, direction);
  if (result != TransferResult::Ok) {
    ErrorBoxShow(kTransferTexts().error_title, message);
    textkit::WinEntfernen(window);
    return 0;
  }
  textkit::WinLoeschen();
  textkit::ViewPutString(8, 3, message);
  textkit::KeyWait();
  textkit::WinEntfernen(window);
  return 1;
}

}  // namespace

int BlockSend(BlockKind kind) {
  textkit::Fenster* window = OpenTransferWindow(kTransferTexts().send_title);
  const std::string record = EncodeRecord(kind);
  return CloseTransfer(window, ExchangeSend(Tool().profile->address_char, kind, record),
                       TransferDirection::Send);
}

int BlockReceive(BlockKind kind) {
  textkit::Fenster* window = OpenTransferWindow(kTransferTexts().receive_title);
  ReceivedReply reply;
  const TransferResult result = ExchangeReceive(Tool().profile->address_char, kind, reply);
  if (CloseTransfer(window, result, TransferDirection::Receive) == 0) return 0;
  // The exchange has checked that the record decodes, so this stores it.
  if (DecodeRecord(kind, reply.record) == 0) return 0;
  device_version() = reply.version;
  ShowFileNameInStatusLine(kind);
  EditorShowDeviceVersion();
  return 1;
}

}  // namespace tool
