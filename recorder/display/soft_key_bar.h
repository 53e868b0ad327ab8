#pragma once
// A bar of soft keys over the bottom of the screen, in place of the main bar: the red box with its
// keys is drawn the first time and kept, and put back from then on.
#include <optional>
#include <span>
#include <vector>

#include "graphics/image.h"
#include "recorder/display/widgets.h"

namespace recorder {

class SoftKeyBar {
 public:
  explicit SoftKeyBar(std::span<const Button> keys) : keys_(keys.begin(), keys.end()) {}

  void Show();

 private:
  std::vector<Button> keys_;
  std::optional<graphics::Image> kept_;
};

}  // namespace recorder
