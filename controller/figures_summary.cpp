/*
 * Condenses the figures of many moves into one JSON text. For each figure, FigureSummary gathers
 * the values of the moves that have it, sorts them and reads all four statistics by rank, so each
 * count may be smaller than the number of moves.
 */
#include "controller/figures_summary.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "controller/figures_text.h"

namespace controller {
namespace {

// The value at or below which `share` of the sorted values lie: the ceil(share × n)-th of them.
double NearestRank(const std::vector<double>& sorted, double share) {
  // With 12 values, a share of 0.5 gives rank 6, and 0.95 gives ceil(11.4) = 12, the largest.
  const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
  // A share of 0 gives rank 0, raised to 1 to yield the minimum. The list must not be empty.
  return sorted[std::max<std::size_t>(rank, 1) - 1];
}

std::string FigureSummary(MoveFigure figure, std::span<const MoveFigures> moves) {
  std::vector<double> values;
  for (const MoveFigures& move : moves)
    if (move[figure]) values.push_back(*move[figure]);
  std::sort(values.begin(), values.end());
  // Answers null before NearestRank could index an empty list.
  const auto statistic = [&](double share) {
    return values.empty() ? std::string("null") : FigureNumber(figure, NearestRank(values, share));
  };
  return "{\"count\": " + std::to_string(values.size()) + ", \"minimum\": " + statistic(0) +
         ", \"median\": " + statistic(0.5) + ", \"p95\": " + statistic(0.95) +
         ", \"maximum\": " + statistic(1) + "}";
}

}  // namespace

std::string FiguresSummaryJson(std::span<const MoveFigures> moves) {
  const auto settled =
      std::count_if(moves.begin(), moves.end(), [](const MoveFigures& m) { return m.settled; });
  std::string json = "{\n  \"count\": " + std::to_string(moves.size()) +
                     ",\n  \"settled\": " + std::to_string(settled) + ",\n  \"figures\": {";
  for (std::size_t i = 0; i < MOVE_FIGURES; ++i) {
    json += i == 0 ? "\n    \"" : ",\n    \"";
    json += kFigureInfo[i].name;
    json += "\": " + FigureSummary(static_cast<MoveFigure>(i), moves);
  }
  return json + "\n  }\n}\n";
}

}  // namespace controller
