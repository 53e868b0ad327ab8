#pragma once
// The move figures written out: a figure's number as every form shows it (its own decimals, a
// point, no exponent), the figures as one JSON object, and as lines for people.
#include <optional>
#include <string>

#include "controller/move_figures.h"

namespace controller {

std::string FigureNumber(MoveFigure figure, double value);
// The figure's number, or `absent` when the record does not define it.
std::string FigureNumber(MoveFigure figure, const std::optional<double>& value, std::string_view absent);

// A number such as the window, without trailing zeros ("1", "2.5").
std::string PlainNumber(double value);

// {"window": 1, "settled": true, "command_ms": 412.03, ..., "speed_ratio_percent": null}: every
// figure by its name, null where it is absent.
std::string FiguresJson(const MoveFigures& figures);

// One line a figure, "name  value", aligned; "-" where absent. Opens with the window and whether
// the move settled.
std::string FiguresText(const MoveFigures& figures);

}  // namespace controller
