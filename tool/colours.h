#pragma once
// The screen colours of the tool: the colour roles, chosen once at start-up by the colour mode.
#include <cstdint>

#include "tool/config.h"

namespace tool {

inline constexpr int kColourMode = 1;
inline constexpr int kMonochromeMode = 2;

// Fills every colour role for the mode (1 colour, 2 black-and-white). Colour mode also reprograms
// palette registers 5 and 6; black-and-white picks the kit's black-and-white scheme.
void ColourSetup(int colour_mode);

ColourRoles ColourRolesFor(int colour_mode);

// Bit 3 of an attribute brightens its foreground colour.
inline constexpr std::uint8_t kForegroundIntensity = 0x08;
// The attribute with its foreground colour at normal brightness.
constexpr std::uint8_t WithoutIntensity(std::uint8_t attr) {
  return static_cast<std::uint8_t>(attr & ~kForegroundIntensity);
}

}  // namespace tool
