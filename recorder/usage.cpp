#include "recorder/usage.h"

namespace recorder {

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

std::string VersionText(const RecorderProfile& profile) {
  return std::string(profile.program_name) + " " + std::string(profile.version) + "\n";
}

}  // namespace recorder
