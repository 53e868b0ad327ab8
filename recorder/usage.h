#pragma once
// The usage text that the recorder prints for "?" or "h" in its first argument (and --help); it
// exists in German only and lists the colour letters the way it always has ("c" and "d"), though
// the letters taken are "b" for black-and-white and "d" for German.
#include <string>

#include "recorder/profile.h"

namespace recorder {

std::string UsageText(const RecorderProfile& profile);
std::string VersionText(const RecorderProfile& profile);

}  // namespace recorder
