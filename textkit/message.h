#pragma once
// Colour schemes, the message box with its OK button, and the fatal-error report.
#include <cstdint>
#include <string_view>
#include <vector>

namespace textkit {

inline constexpr int kSchemeColour = 0;
inline constexpr int kSchemeMonochrome = 4;

void FarbSchemaInit();
void FarbSchemaSetIndex(int index);  // the tool's black-and-white set-up picks 4
int FarbSchemaIndex();               // -1 while not chosen
std::uint16_t FarbSchemaWord(int word);

// Lines in CP437; the list ends at its end (or at an empty entry). Kind 0, 1 or 2.
int WinMeldung(const std::vector<std::string_view>& zeilen, int art);

// Reports the kit's fatal error and ends the program with status 1, by a base::ProgramExit that
// the program's main function catches; the report stays on the screen.
[[noreturn]] void LaufzeitFehler(int nummer, std::string_view funktion, std::string_view datei, int zeile);

}  // namespace textkit
