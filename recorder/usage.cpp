/*
 * Builds the usage, help and version texts as strings from the profile's names and leaves the
 * printing to the caller.
 */
#include "recorder/usage.h"

namespace recorder {

// The line break after usage_line2 comes from the literal that follows it.
std::string UsageText(const RecorderProfile& profile) {
  std::string text = "VELMARO + CO.\n";
  text += profile.usage_line2;
  text += "\nAufruf:  ";
  text += profile.program_name;
  text +=
      " [Schnittstelle] [Sprache]\n"
      "                 Schnittstelle:  1  COM1\n"
      "                                 2  COM2\n"
      "                 Sprache      :  e  englisch\n"
      "                                 d  deutsch\n"
      "                 Farbe        :  c  Color   \n"
      "                                 d  B/W    \n";
  return text;
}

// Starts from UsageText, so a change there shows up here too.
std::string HelpText(const RecorderProfile& profile) {
  return UsageText(profile) +
         "\n"
         "Long options: --device=PATH --sim --trace=FILE --mode=vga|ega|cga|hercules --open=FILE "
         "--export=DIR\n"
         "              --record-dir=DIR --window=W --limits=FILE --stop-on-limit --list-devices --help "
         "--version\n"
         "F9 on the main screen: the move figures of K1 and K2 (Esc or Enter closes them).\n";
}

// The conversion to std::string makes + join the parts whatever text type the profile uses.
std::string VersionText(const RecorderProfile& profile) {
  return std::string(profile.program_name) + " " + std::string(profile.version) + "\n";
}

}  // namespace recorder
