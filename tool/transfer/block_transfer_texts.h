#pragma once
// The texts of the transfer window and its error box, one table per language, and the message
// that belongs to each outcome of an exchange.
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "tool/message_table.h"
#include "controller/block_exchange.h"

namespace tool {

struct TransferTexts {
  std::string_view please_wait, no_valid_values, no_valid_answer, error_title, send_title, bad_echo,
      bad_bcc, bad_end, sent, receive_title, time_out, invalid_character, wrong_count, received;
};

inline const MessageTable<TransferTexts> kTransferTexts{
    {CP437("Datenübertragung läuft, bitte warten..."), CP437("Keine gültigen Werte gespeichert"),
     CP437("Keine gültige Anwort"), CP437("Ü B E R T R A G U N G S F E H L E R"), CP437("Daten senden"),
     CP437("Fehlerhaftes Echo oder Time Out"), CP437("Echo oder BCC-Byte ungültig"),
     CP437("Ende-Kennung fehlerhaft"), CP437("Daten korrekt übertragen !"), CP437("Daten empfangen"),
     CP437("Time Out"), CP437("Ungültiges Zeichen empfangen"), CP437("Falsche Anzahl empfangener Zeichen"),
     CP437("Daten korrekt empfangen !")},
    {CP437(" Data transmission,please wait...   "), CP437(" No valid data stored"),
     CP437(" No valid answer "), CP437(" E R R O R "), CP437(" Send Data "),
     CP437(" No valid echo or timeout"), CP437(" No valid echo or BCC-Byte"), CP437(" No valid end-sign "),
     CP437(" Data Transmission OK "), CP437(" Receive Data "), CP437(" Timeout "), CP437(" Sign not valid "),
     CP437(" Uncorrect number of signs"), CP437(" Data Transmission OK ")}};

// The line shown for an outcome in the current language: the confirmation of a send or a receive
// on success, else the failing step's message, or why the line is lost.
std::string TransferMessage(controller::TransferResult result, controller::TransferDirection direction);

}  // namespace tool
