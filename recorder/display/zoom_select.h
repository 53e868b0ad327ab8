#pragma once
// Marking a time range of the enlarged plot with two vertical cursor lines: first the frame is
// moved, then its right line; the range marked becomes the plot's view range.
#include "plotkit/plot.h"

namespace recorder {

// Window widths below this cannot be zoomed further.
inline constexpr int kZoomNarrowest = 100;

// The range the user marks inside the view range of `kind` (arrows or the mouse's direction,
// Enter or a left press to go on), then the enlarged plot of it. A view range narrower than
// kZoomNarrowest samples is left as it is.
void ZoomSelect(plotkit::PlotKind kind, controller::CurveRecord& record, const plotkit::PlotStyle& style);

}  // namespace recorder
