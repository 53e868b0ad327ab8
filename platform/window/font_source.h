#pragma once
// Raster font files as the recorder asks for them: by the bare file names of its display classes
// ("VGAFIX.FON", "EGAFIX.FON", "CGAFIX.FON", "HERCULES.FON"). A backend decides where such a font
// comes from and gives its bytes, uncompressed.
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace platform {

class FontSource {
 public:
  virtual ~FontSource() = default;
  // The font file's bytes, or a failure that tells the user what was looked for and where.
  virtual base::Result<std::vector<std::uint8_t>> Read(std::string_view name) = 0;
};

}  // namespace platform
