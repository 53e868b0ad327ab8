#pragma once
// Raster font files as the recorder asks for them: by the bare file names of its display classes
// ("VGAFIX.FON", "EGAFIX.FON", "CGAFIX.FON", "HERCULES.FON"). A backend decides where such a font
// comes from and gives its bytes, uncompressed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FontSource {
 public:
  virtual ~FontSource() = default;
  // The font file's bytes, or nothing with a message for the user in error (what was looked for
  // and where).
  virtual std::optional<std::vector<std::uint8_t>> Read(std::string_view name, std::string& error) = 0;
};

}  // namespace platform
