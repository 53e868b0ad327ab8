#include "tool/usage.h"

namespace tool {

std::string UsageText(const BuildProfile& profile) {
  std::string text = "VELMARO + CO.\n";
  text += profile.usage_line2;  // carries its own line feed
  text += "Aufruf:  ";
  text += profile.program_name;
  text +=
      " [Sprache] [Farbe] [Schnittstelle]\n"
      "              Sprache:        d  Deutsch\n"
      "                              e  Englisch\n"
      "              Farbe:          b  Schwarz/Weiss\n"
      "                              c  Color\n"
      "              Schnittstelle:  1  COM1\n"
      "                              2  COM2\n";
  return text;
}

std::string VersionText(const BuildProfile& profile) {
  std::string version(profile.title_version);
  version.erase(0, version.find_first_not_of(' '));
  version.erase(version.find_last_not_of(' ') + 1);
  return std::string(profile.program_name) + " " + version + "\n";
}

}  // namespace tool
