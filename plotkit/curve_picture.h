#pragma once
// The picture an exported curve gets beside its data: the three small plots as the main screen
// shows them, drawn without a window and written as DIR/<stem>.png.
#include <filesystem>

#include "base/result.h"
#include "controller/curve_record.h"
#include "platform/window/font_source.h"
#include "plotkit/plot.h"

namespace plotkit {

// The plots as a model's recorder draws them (PlotStyleFor), in colour or in its black-and-white look.
struct CurvePictureStyle {
  PlotStyle plots;
  bool black_and_white = false;
};

// The plots of the record on the 640 x 480 display with the fonts given. A failure, a line naming
// the file, when it cannot be drawn or written.
base::Status WriteCurvePicture(const controller::CurveRecord& record, const std::filesystem::path& file,
                               const CurvePictureStyle& style, platform::FontSource& fonts);

}  // namespace plotkit
