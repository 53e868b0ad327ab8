/*
 * Keeps both sets of titles as constant tables and returns a reference to one of them; only a
 * lower-case 'e' selects English, so 'E' gets the German titles.
 */
#include "plotkit/axis_titles.h"

#include "base/cp437.h"

namespace plotkit {

constexpr AxisTitles kAxisTitlesGerman{CP437("rel. Position       "), CP437("Drehzahl n (U/min)"),
                                       CP437("Schleppabstand    ")};
constexpr AxisTitles kAxisTitlesEnglish{CP437("rel. Position       "), CP437("Speed (rpm) "),
                                        CP437("Lag Distance ")};

const AxisTitles& AxisTitlesFor(char language) {
  return language == 'e' ? kAxisTitlesEnglish : kAxisTitlesGerman;
}

}  // namespace plotkit
