#pragma once
// What a run of many moves came to: for each figure the number of moves that have it, its
// minimum, median, 95th percentile and maximum.
#include <span>
#include <string>

#include "controller/move_figures.h"

namespace controller {

// {"count": moves, "settled": how many, "figures": {"command_ms": {"count": 12, "minimum": …,
// "median": …, "p95": …, "maximum": …}, …}}. The median and the percentile are nearest-rank
// values: figures the moves had, in their decimals. A figure no move has gives null for each.
std::string FiguresSummaryJson(std::span<const MoveFigures> moves);

}  // namespace controller
