#pragma once
// The picture an exported curve gets beside its data: the three small plots as the main screen
// shows them, drawn without a window and written as DIR/<stem>.png.
#include <filesystem>

#include "base/result.h"
#include "platform/window/font_source.h"
#include "controller/curve_record.h"
#include "recorder/profile.h"

namespace recorder {

struct CurvePictureStyle {
  const RecorderProfile& profile;
  bool black_and_white = false;
};

// The plots of the record on the 640 x 480 display with the fonts given; the titles in the
// language selected. A failure, a line naming the file, when it cannot be drawn or written.
base::Status WriteCurvePicture(const controller::CurveRecord& record, const std::filesystem::path& file,
                               const CurvePictureStyle& style, platform::FontSource& fonts);

}  // namespace recorder
