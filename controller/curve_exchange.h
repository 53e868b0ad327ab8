#pragma once
// The recorder's exchanges with the controller without a screen: the address handshake that opens
// each of them, the link start and end, and the fetch of the recording of the last move.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "controller/acquisition_profile.h"
#include "controller/curve_record.h"

namespace controller {

enum class HandshakeResult {
  Echoed,
  TimeOut,     // no reply within the time-out
  NoResponse,  // the fifth reply that is not the address character
};

// Flushes the UART and sends the address character; up to four other bytes may come before its echo.
HandshakeResult AddressHandshake(char address_char);

enum class LetterResult { Answered, HandshakeTimeOut, HandshakeNoResponse, WrongLetter };

// The handshake, then the letter answered by the same letter.
LetterResult LetterExchange(char address_char, std::uint8_t letter);

// After the handshake: "k" answered by "K", then "K". False when the controller did not answer so.
bool RequestCurveFrame();

// After the request: the frame from the line, header bytes echoed, taken into the record as
// IntakeFrame takes it. The frame as it came, or nothing when a byte did not come.
std::optional<std::vector<std::uint8_t>> ReceiveCurveFrame(CurveRecord& record, LagFormula lag_formula,
                                                           const std::function<void()>& before_compute);

}  // namespace controller
