#include "tool/control/zero_point.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "base/text_lines.h"
#include "controller/control_queries.h"
#include "serial/uart.h"
#include "textkit/input.h"
#include "textkit/vio.h"
#include "textkit/window.h"
#include "tool/config.h"
#include "tool/editors/editor_frame.h"
#include "tool/message_table.h"

namespace tool {
namespace {

struct ZeroPointTexts {
  std::string_view title, line1, line2, keys, dialog_title, please_wait, no_connection, bad_echo, taken;
};

const MessageTable<ZeroPointTexts> kZeroPointTexts{
    .german = {CP437(" N U L L P U N K T  -  J U S T A G E"),
               CP437("      Bitte neuen Nullpunkt an Welle    "), CP437("                 festlegen ..."),
               CP437(" Enter: Übernahme Nullpunkt  ESC: Abbruch"), CP437("Nullpunkt übernehmen"),
               CP437("Datenübertragung läuft, bitte warten.."), CP437("Keine Verbindung"),
               CP437("Fehlerhaftes Echo oder Time Out"), CP437("Neuer Nullpunkt übernommen")},
    .english = {CP437("Z E R O  P O I N T  A D J U S T M E N T"), CP437("         Please set new zero point"),
                CP437("                 on shaft.."), CP437("Enter: Confirm zero point  ESC: Termination"),
                CP437("Adjust zero point"), CP437("Data transmission, pleas wait..."), CP437("No connection"),
                CP437("no valid echo or timeout"), CP437("New zero point transmitted")}};

constexpr std::string_view kVersionLabel = "SW-Version:";
constexpr int kTitleColumn = 21;
constexpr int kTextColumn = 18;
constexpr int kMessageRow = 3;
constexpr int kMessageCells = 38;
constexpr std::size_t kLineLostRows = 2;

void BuildScreen() {
  const ZeroPointTexts& texts = kZeroPointTexts();
  textkit::ViewPutString(kTextColumn, 8, texts.line1);
  textkit::ViewPutString(kTextColumn, 9, texts.line2);
  textkit::ViewPutString(kTextColumn, 12, texts.keys);
}

void ShowFailure(int column, std::string_view text) {
  textkit::ViewFillRectChar(1, kMessageRow, kMessageCells, 1, ' ');
  textkit::ViewPutString(column, kMessageRow, text);
}

// Why the line is lost names the device, which may take the row below as well.
void ShowLineLost() {
  const std::string why = base::Utf8ToCp437(serial::UartLineLost());
  int row = kMessageRow;
  for (const std::string& line :
       base::BreakIntoLines(why, static_cast<std::size_t>(kMessageCells), kLineLostRows)) {
    textkit::ViewFillRectChar(1, row, kMessageCells, 1, ' ');
    textkit::ViewPutString(1 + (kMessageCells - static_cast<int>(line.size())) / 2, row++, line);
  }
}

// The exchange in its dialog, with its outcome shown until a key; true when the zero point was taken.
bool Adjust() {
  const ColourRoles& colours = Tool().colours;
  const ZeroPointTexts& texts = kZeroPointTexts();
  const textkit::ScopedWindow dialog(textkit::WinNeu(19, 8, 43, 10));
  if (!dialog) return false;
  textkit::WinFarben(dialog.get(), colours.col_transfer, colours.col_transfer, colours.col_transfer_text);
  textkit::WinTitel(dialog.get(), texts.dialog_title, 0);
  textkit::WinSchatten(dialog.get());
  textkit::WinAktivieren(dialog.get());
  textkit::ViewPutString(1, kMessageRow, texts.please_wait);
  const controller::ShortExchange result = controller::ZeroPointExchange(Tool().profile->address_char);
  switch (result) {
    case controller::ShortExchange::NoAnswer:
    case controller::ShortExchange::TimeOut:
      ShowFailure(10, texts.no_connection);
      break;
    case controller::ShortExchange::BadEcho:
      ShowFailure(4, texts.bad_echo);
      break;
    case controller::ShortExchange::LineLost:
      ShowLineLost();
      break;
    case controller::ShortExchange::Done:
      textkit::WinLoeschen();
      textkit::ViewPutString(8, kMessageRow, texts.taken);
      break;
  }
  textkit::KeyWait();
  return result == controller::ShortExchange::Done;
}

}  // namespace

// The screen starts afresh at each visit: its window goes when the run returns.
void ZeroPointRun() {
  EditorWindow window;
  window.Enter({kZeroPointTexts().title, std::nullopt, kVersionLabel, kTitleColumn}, BuildScreen);
  for (textkit::KeyCode key = textkit::KeyWait(); key != textkit::KEY_ESC; key = textkit::KeyWait())
    if (key == textkit::KEY_ENTER && Adjust()) return;
}

}  // namespace tool
