/*
 * Parses limit lines into figure, relation and bound, and compares a move's figures with them.
 * ParseLimits cuts the text into lines and hands each that is not blank to ParseLimit; a failure
 * gains the line number there and the file name in ReadLimitsFile. CheckLimits needs only the
 * parsed limits, wherever they came from.
 */
#include "controller/figure_limits.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "controller/curve_file_io.h"
#include "controller/figures_text.h"

namespace controller {
namespace {

// The carriage return counts as blank, so lines ending in CR LF parse as well.
constexpr std::string_view kBlanks = " \t\r";

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string FigureNames() {
  std::string names;
  for (const FigureInfo& info : kFigureInfo) names += (names.empty() ? "" : ", ") + std::string(info.name);
  return names;
}

// The number must fill the whole text: "800ms" stops early and is refused. from_chars also reads
// "inf" and "nan", which the finite check turns away.
std::optional<double> Number(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// One line that is a limit, or what is wrong with it.
base::Result<FigureLimit> ParseLimit(std::string_view line) {
  // In "settle_ms <= 800" the sign is at 10, so the name comes from the first 10 characters and
  // the bound from 12 on. The npos test has to come first, because npos + 1 wraps to 0.
  const auto at = line.find_first_of("<>");
  if (at == std::string_view::npos || line.substr(at + 1, 1) != "=")
    return base::Failure{"not a limit: '" + std::string(line) + "' (FIGURE <= NUMBER or FIGURE >= NUMBER)"};
  const std::string_view name = Trimmed(line.substr(0, at));
  const std::optional<MoveFigure> figure = FigureByName(name);
  if (!figure) return base::Failure{"unknown figure '" + std::string(name) + "' (one of " + FigureNames() + ")"};
  const std::string_view bound_text = Trimmed(line.substr(at + 2));
  const std::optional<double> bound = Number(bound_text);
  if (!bound)
    return base::Failure{"the limit of " + std::string(name) + " is no number: '" + std::string(bound_text) + "'"};
  return FigureLimit{*figure, line[at] == '<' ? LimitRelation::AtMost : LimitRelation::AtLeast, *bound};
}

// The bound itself is within for both relations.
bool Within(double value, const FigureLimit& limit) {
  return limit.relation == LimitRelation::AtMost ? value <= limit.bound : value >= limit.bound;
}

}  // namespace

base::Result<std::vector<FigureLimit>> ParseLimits(std::string_view text) {
  std::vector<FigureLimit> limits;
  int number = 0;
  while (!text.empty()) {
    // Without a line end this is npos, the largest value, so the min below still picks a '#' or
    // else takes the whole rest.
    const auto end = text.find('\n');
    // '#' starts a comment, on a line of its own or after a limit ("settle_ms <= 800  # axis 3").
    const std::string_view line_text = text.substr(0, std::min(end, text.find('#')));
    const std::string_view line = Trimmed(line_text);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Blank and comment lines count too, so the number in a message matches the line in the text.
    ++number;
    if (line.empty()) continue;
    const base::Result<FigureLimit> limit = ParseLimit(line);
    if (!limit) return base::Failure{"line " + std::to_string(number) + ": " + limit.error()};
    limits.push_back(*limit);
  }
  return limits;
}

base::Result<std::vector<FigureLimit>> ReadLimitsFile(const std::filesystem::path& file) {
  constexpr std::size_t kLongestLimits = 1 << 20;
  const auto bytes = ReadFileStart(file, kLongestLimits);
  if (!bytes) return base::Failure{bytes.error()};
  auto limits = ParseLimits(std::string(bytes->begin(), bytes->end()));
  if (!limits) return base::Failure{file.string() + ": " + limits.error()};
  return limits;
}

std::vector<BrokenLimit> CheckLimits(const MoveFigures& figures, std::span<const FigureLimit> limits) {
  std::vector<BrokenLimit> broken;
  for (const FigureLimit& limit : limits) {
    const std::optional<double>& value = figures[limit.figure];
    // The test for a value comes first, as an empty optional must not be dereferenced.
    if (!value || !Within(*value, limit)) broken.push_back({limit, value});
  }
  return broken;
}

std::string RelationText(const FigureLimit& limit) {
  return (limit.relation == LimitRelation::AtMost ? "<= " : ">= ") + PlainNumber(limit.bound);
}

std::string LimitText(const FigureLimit& limit) {
  return std::string(kFigureInfo[limit.figure].name) + " " + RelationText(limit);
}

}  // namespace controller
