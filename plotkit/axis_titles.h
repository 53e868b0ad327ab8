#pragma once
// The titles the plots write under their curves, in the recorder's two languages. CP437,
// blanks as they stand: the panels are laid out around their lengths.
#include <array>
#include <string_view>

namespace plotkit {

using AxisTitles = std::array<std::string_view, 3>;  // by plot kind: position, speed, lag

extern const AxisTitles kAxisTitlesGerman;
extern const AxisTitles kAxisTitlesEnglish;

// The titles of a language: 'e' English, anything else German, as the recorder selects its texts.
const AxisTitles& AxisTitlesFor(char language);

}  // namespace plotkit
