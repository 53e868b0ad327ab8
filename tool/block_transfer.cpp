/*
 * Sends one parameter block to the device or fetches one from it, with a window on screen while
 * the exchange runs. Both directions open the window, run the exchange and hand its result to
 * CloseTransfer, which reports it and removes the window. A received record is decoded only after
 * the success message has been acknowledged with a key; after a failed exchange DecodeRecord is
 * not reached.
 */
#include "tool/block_transfer.h"

#include <string>
#include <string_view>
#include <vector>

#include "textkit/input.h"
#include "textkit/message.h"
#include "textkit/vio.h"
#include "textkit/window.h"
#include "tool/block_transfer_exchange.h"
#include "tool/block_transfer_texts.h"
#include "tool/config.h"
#include "tool/file_dialogs.h"
#include "tool/parameter_blocks.h"

namespace tool {
namespace {

using protocol::BlockKind;

// The error box's interior is 48 columns; its title stands at column 7, its message is centred
// on column 25 (the message box writes its lines from column 1).
constexpr int kErrorBoxInterior = 48;
constexpr int kErrorTitleColumn = 7;
constexpr int kErrorMessageCentre = 25;

// Columns count from 1, so column 7 puts six blanks before the text; column 0 gives no indent. The
// final resize brings each line to 46 cells and cuts off what is longer.
std::string PaddedLine(int column, std::string_view text) {
  std::string line(static_cast<std::size_t>(std::max(column - 1, 0)), ' ');
  line += text;
  line.resize(kErrorBoxInterior - 2, ' ');
  return line;
}

void ShowErrorBox(std::string_view message) {
  // A message of 20 characters starts at column 25 - 10 = 15. One longer than 49 gives 0 or less,
  // which PaddedLine takes as no indent.
  const int column = kErrorMessageCentre - static_cast<int>(message.size()) / 2;
  const std::string title = PaddedLine(kErrorTitleColumn, kTransferTexts().error_title);
  const std::string blank = PaddedLine(0, " ");
  const std::string text = PaddedLine(column, message);
  textkit::WinMeldung({title, blank, text}, 2);
}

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
  const std::string_view message = TransferMessage(result, direction);
  if (result != TransferResult::Ok) {
    ShowErrorBox(message);
    textkit::WinEntfernen(window);
    return 0;
  }
  // The waiting text starts at column 1 of the same row, so without clearing, its beginning would
  // stay beside the message.
  textkit::WinLoeschen();
  textkit::ViewPutString(8, 3, message);
  textkit::KeyGet();
  textkit::WinEntfernen(window);
  return 1;
}

void ShowDeviceVersion() { textkit::ViewPutString(70, 20, device_version()); }

}  // namespace

int BlockSend(BlockKind kind) {
  textkit::Fenster* window = OpenTransferWindow(kTransferTexts().send_title);
  const std::string record = EncodeRecord(kind);
  return CloseTransfer(window, ExchangeSend(Tool().profile->address_char, kind, record), TransferDirection::Send);
}

int BlockReceive(BlockKind kind) {
  textkit::Fenster* window = OpenTransferWindow(kTransferTexts().receive_title);
  ReceivedReply reply;
  const TransferResult result = ExchangeReceive(Tool().profile->address_char, kind, reply);
  if (CloseTransfer(window, result, TransferDirection::Receive) == 0) return 0;
  // The exchange has checked that the record decodes, so this stores it.
  if (DecodeRecord(kind, reply.record) == 0) return 0;
  // The version is taken over only once the record is stored, so the two change together.
  device_version() = reply.version;
  ShowFileNameInStatusLine(kind);
  ShowDeviceVersion();
  return 1;
}

}  // namespace tool
