#pragma once
// The texts of the curve receive and of the link handshakes, German and English, in code page 437.
#include <string_view>

#include "base/cp437.h"

namespace recorder::acquisition {

struct ReceiveTexts {
  std::string_view error_title;  // first line of every failure box
  std::string_view time_out;
  std::string_view no_response;  // five replies, none the address character
  std::string_view wrong_sign;   // the answer to a letter was wrong or missing, with or_time_out
  std::string_view or_time_out;
  std::string_view ok;                        // the button
  std::string_view receiving_1, receiving_2;  // the progress window while the frame comes in
  std::string_view computing_1, computing_2;  // and while the curves are computed
  std::string_view not_saved;                 // a received curve could not be kept in the recording folder
};

inline constexpr ReceiveTexts kReceiveTextsGerman{CP437("ÜBERTRAGUNGSFEHLER !"),
                                                  CP437("TIMEOUT"),
                                                  CP437("Keine gültige Antwort"),
                                                  CP437("Falsches Zeichen empfangen"),
                                                  CP437("oder TIMEOUT"),
                                                  CP437("OK"),
                                                  CP437("Datenübertragung "),
                                                  CP437("     läuft..."),
                                                  CP437("Berechne Kurven !"),
                                                  CP437("  Bitte warten.. "),
                                                  CP437("KURVE NICHT GESPEICHERT !")};

inline constexpr ReceiveTexts kReceiveTextsEnglish{CP437("TRANSMISSION ERROR!"), CP437("TIMEOUT"),
                                                   CP437("No response"),         CP437("No valid sign "),
                                                   CP437("or timeout"),          CP437("OK"),
                                                   CP437("Receiving Data !  "),  CP437(" Please wait...   "),
                                                   CP437("Calculate Curves!"),   CP437("  Please wait... "),
                                                   CP437("CURVE NOT SAVED !")};

// The table of a language letter: English for 'e', German for any other.
constexpr const ReceiveTexts& ReceiveTextsFor(char language) {
  return language == 'e' ? kReceiveTextsEnglish : kReceiveTextsGerman;
}

}  // namespace recorder::acquisition
