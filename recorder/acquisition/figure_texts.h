#pragma once
// The texts of the move figures, German and English, in code page 437: the figures window (F9),
// the box that stops the automatic run at a broken limit, and the box for a log that could not be
// written.
#include <array>
#include <string_view>

#include "base/cp437.h"
#include "controller/move_figures.h"

namespace recorder::acquisition {

struct FigureTexts {
  std::string_view title;   // the window's title, followed by the window around the target
  std::string_view window;  // "Fenster", as in "Fenster ± 1"
  std::array<std::string_view, controller::MOVE_FIGURES> labels;
  std::string_view curve_1, curve_2, difference;  // the column heads
  std::string_view close;                         // how to close the window
  std::string_view limit_broken;                  // the stop box's first line
  std::string_view no_value;                      // a figure the move lacks
  std::string_view log_not_written;               // the move log's box
};

inline constexpr FigureTexts kFigureTextsGerman{
    CP437("BEWEGUNGSKENNWERTE"),
    CP437("Fenster"),
    {CP437("Soll am Ziel (ms)"), CP437("Im Fenster (ms)"), CP437("Eingeschwungen (ms)"),
     CP437("Einschwingzeit (ms)"), CP437("Überschwingen"), CP437("Überschwingen (%)"),
     CP437("Max. Schleppabstand"), CP437("Schleppabstand eff."), CP437("Restfehler"),
     CP437("Max. Drehzahl (U/min)"), CP437("Drehzahl/Soll-Drehz. (%)")},
    CP437("K1"),
    CP437("K2"),
    CP437("K2 - K1"),
    CP437("Esc / Enter: zurück"),
    CP437("GRENZWERT VERLETZT !"),
    CP437("keiner"),
    CP437("PROTOKOLL NICHT GESCHRIEBEN !")};

inline constexpr FigureTexts kFigureTextsEnglish{
    CP437("MOVE FIGURES"),
    CP437("window"),
    {CP437("Command at target (ms)"), CP437("Arrival (ms)"), CP437("Settled (ms)"),
     CP437("Settling time (ms)"), CP437("Overshoot"), CP437("Overshoot (%)"), CP437("Peak lag"),
     CP437("RMS lag"), CP437("Final error"), CP437("Peak speed (rpm)"), CP437("Peak / ref. speed (%)")},
    CP437("C1"),
    CP437("C2"),
    CP437("C2 - C1"),
    CP437("Esc / Enter: back"),
    CP437("LIMIT BROKEN !"),
    CP437("none"),
    CP437("LOG NOT WRITTEN !")};

// The table of a language letter: English for 'e', German for any other.
constexpr const FigureTexts& FigureTextsFor(char language) {
  return language == 'e' ? kFigureTextsEnglish : kFigureTextsGerman;
}

}  // namespace recorder::acquisition
