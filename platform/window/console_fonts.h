#pragma once
// The recorder's fonts from the system's console-font folders: each bare name stands for a PSF
// console font of the matching cell size (8 x 16 for the 480-line class, 8 x 14 for the 350-line
// and the 720 x 348 classes, 8 x 8 for the 200-line class), gzip-compressed or not.
#include <filesystem>
#include <vector>

#include "platform/window/font_source.h"

namespace platform {

// Where Debian and other distributions keep console fonts.
std::vector<std::filesystem::path> DefaultConsoleFontFolders();

class ConsoleFonts final : public FontSource {
 public:
  explicit ConsoleFonts(std::vector<std::filesystem::path> folders = DefaultConsoleFontFolders());
  base::Result<std::vector<std::uint8_t>> Read(std::string_view name) override;

 private:
  std::vector<std::filesystem::path> folders_;
};

}  // namespace platform
