#pragma once
// Limits on the move figures, as a production line passes or fails an axis: a text of lines such
// as "settle_ms <= 800", "overshoot <= 3" or "speed_ratio_percent >= 95" (blank lines and lines
// beginning with '#' say nothing), and the check of one move's figures against them.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "controller/move_figures.h"

namespace controller {

enum class LimitRelation { AtMost, AtLeast };  // "<=", ">="

struct FigureLimit {
  MoveFigure figure = FIGURE_COMMAND_MS;
  LimitRelation relation = LimitRelation::AtMost;
  double bound = 0;
};

// Every limit of the text, in its order; a failure, "line N: why", for the first line that is not
// a limit.
base::Result<std::vector<FigureLimit>> ParseLimits(std::string_view text);

struct BrokenLimit {
  FigureLimit limit;
  std::optional<double> value;  // nothing: the move does not have the figure
};

// The limits of a file of such lines; a failure naming the file, and the line that is no limit.
base::Result<std::vector<FigureLimit>> ReadLimitsFile(const std::filesystem::path& file);

// The limits the figures break, in the limits' order. A figure the move lacks (a move that never
// settled has no settle time) breaks every limit on it: it cannot be shown to lie within.
std::vector<BrokenLimit> CheckLimits(const MoveFigures& figures, std::span<const FigureLimit> limits);

// "settle_ms <= 800".
std::string LimitText(const FigureLimit& limit);
// "<= 800".
std::string RelationText(const FigureLimit& limit);

}  // namespace controller
