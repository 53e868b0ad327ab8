#pragma once
// What the automatic run does with each move once its curve is in K1: the move's figures in the
// window around the target, the limits they break, the row of the move log, and with
// --stop-on-limit the end of the run at the first broken limit, in a box that names the figure,
// its value and the limit.
#include <string>
#include <vector>

#include "controller/curve_record.h"
#include "controller/figure_limits.h"
#include "controller/move_figures.h"
#include "recorder/acquisition/figure_texts.h"
#include "recorder/acquisition/move_log.h"
#include "recorder/acquisition/receive_feedback.h"

namespace recorder::acquisition {

// --window, --limits and --stop-on-limit.
struct FigureSettings {
  double window = controller::DEFAULT_FIGURES_WINDOW;
  std::vector<controller::FigureLimit> limits;
  bool stop_on_limit = false;
};

struct MoveReview {
  const FigureSettings& settings;
  MoveLog* log = nullptr;  // with --record-dir
  const FigureTexts& texts;
};

// Whether the run goes on after the move of `row` (its figures and broken limits are filled in
// here); a log that cannot be written is said in a box and the run goes on.
bool ReviewMove(const controller::CurveRecord& k1, MoveRow& row, const MoveReview& review,
                FailureReporter& reporter, std::string_view button);

// The stop box's lines for a broken limit: the title, the figure, "912.35 (<= 800)".
std::array<std::string, 3> LimitBoxLines(const controller::BrokenLimit& broken, const FigureTexts& texts);

}  // namespace recorder::acquisition
