#pragma once
// The texts of the control screen and its boxes, one table per language.
#include <array>
#include <string_view>

#include "base/cp437.h"
#include "tool/message_table.h"

namespace tool {

inline constexpr int kLampCount = 8;
inline constexpr int kSoftKeyCount = 12;

struct ControlTexts {
  std::string_view title, positioning, direction, error_title, no_connection, bad_echo, time_out, no_ack,
      start_title, start_hint, target_prompt, input_error, only_positions, programmed, adjust_title,
      adjust_ok, adjust_cancel, pause_line1, pause_line2, pause_line3;
  std::array<std::string_view, kLampCount> lamps;         // lamp k shows status bit k
  std::array<std::string_view, kSoftKeyCount> soft_keys;  // entry 5 stays empty
};

inline const MessageTable<ControlTexts> kControlTexts{
    .german = {CP437("      S T E U E R U N G      "),
               CP437("Positionierung"),
               CP437("Drehrichtung"),
               CP437("Ü B E R T R A G U N G S F E H L E R"),
               CP437("Keine Verbindung"),
               CP437("Fehlerhaftes Echo, Verbindungsabbruch"),
               CP437("Time Out"),
               CP437("Keine Quittung"),
               CP437("Start Positioniervorgang"),
               CP437("Leertaste=Start"),
               CP437("Sollposition : ___"),
               CP437("Fehleingabe:"),
               CP437("Es sind nur     Positionen"),
               CP437("programmiert"),
               CP437("Nullpunktsjustage"),
               CP437("Enter=OK"),
               CP437("ESC=Abbruch"),
               CP437("Pause zwischen dem"),
               CP437("Positionieren:  __"),
               CP437("( Eingabe in Sek.)"),
               {CP437("Betriebsbereit"), CP437("In Position"), CP437("Quittung"),
                CP437("Drehrichtung  links"), CP437("Drehrichtung rechts"), CP437("Schaltpunkt 1"),
                CP437("Schaltpunkt 2"), CP437("  Status")},
               {CP437("< F1=Tippen li "), CP437(" F2=Tippen re >"), CP437("< F3=nur links "),
                CP437("F4=nur rechts >"), CP437("F5=direkter Weg"), "", CP437("F7=Sollposition"),
                CP437("F8=Istposition "), CP437("   F9=Justage  "), CP437("F10=Status frei"),
                CP437("  A=Automatik  "), CP437("  ESC=Beenden  ")}},
    .english = {
        CP437("         C O N T R O L       "),
        CP437("Positioning"),
        CP437("  Direction"),
        CP437("              E R R O R          "),
        CP437("No connection"),
        CP437("No valid echo"),
        CP437("Time Out"),
        CP437("No valid answer"),
        CP437("Start positioning"),
        CP437("Space = Start"),
        CP437("Sollposition : ___"),
        CP437("   Error !  "),
        CP437("   Only         positions "),
        CP437("programmed  "),
        CP437("Zero point adj.  "),
        CP437("Enter=OK"),
        CP437("ESC=termin."),
        CP437("Time between      "),
        CP437("positioning  :  __"),
        CP437("( input in sec. )"),
        {CP437("In operation"), CP437("In position"), CP437("Acknowledge"), CP437("Direction left(ccw)"),
         CP437("Direction right(cw)"), CP437("Switch point 1"), CP437("Switch point 2"), CP437("  Status")},
        {CP437("<F1=jog left   "), CP437("F2=jog right  >"), CP437("< F3=left only "),
         CP437("F4=right only >"), CP437("F5=direct trav."), "", CP437("F7=set position"),
         CP437("F8=act.position"), CP437(" F9=adjustment "), CP437("F10=stat. reset"),
         CP437("  A=automatic  "), CP437("  ESC=Main menu")}}};

}  // namespace tool
