#pragma once
// The usage text that the tool prints for '?' or 'h' (and --help). It exists in German only.
#include <string>

#include "tool/profile.h"

namespace tool {

std::string UsageText(const BuildProfile& profile);
std::string VersionText(const BuildProfile& profile);

}  // namespace tool
