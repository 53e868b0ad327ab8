#pragma once
// A curve record as one JSON object: the receive's result and every field of the record under its
// own name, in the record's order, the arrays cut to the samples the record holds; then the move's
// figures in the window around the target.
#include <string>

#include "controller/curve_record.h"
#include "controller/move_figures.h"

namespace controller {

std::string CurveJson(const CurveRecord& record, int receive_result,
                      double figures_window = DEFAULT_FIGURES_WINDOW);

}  // namespace controller
