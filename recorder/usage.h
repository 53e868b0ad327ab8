#pragma once
// The usage text that the recorder prints for "?" or "h" in its first argument (and at the top of
// --help); it exists in German only and lists the colour letters the way it always has ("c" and
// "d"), though the letters taken are "b" for black-and-white and "d" for German.
#include <string>

#include "recorder/profile.h"

namespace recorder {

std::string UsageText(const RecorderProfile& profile);
// --help: the usage text, then the long options and the keys that the usage text does not name.
std::string HelpText(const RecorderProfile& profile);
std::string VersionText(const RecorderProfile& profile);

}  // namespace recorder
