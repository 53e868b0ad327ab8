/*
 * Writes move figures as text through std::to_chars, which ignores the locale and so always uses a
 * point. FiguresJson and FiguresText walk the figures in the same order and share FigureNumber,
 * differing in layout and in the word for an absent figure.
 */
#include "controller/figures_text.h"

#include <array>
#include <charconv>

namespace controller {
namespace {

constexpr std::size_t kNameColumn = 25;  // the longest name and two blanks

// A name as long as the column or longer still gets one blank before its value.
std::string Padded(std::string_view name) {
  std::string line(name);
  line.resize(std::max(kNameColumn, line.size() + 1), ' ');
  return line;
}

}  // namespace

// Rounding comes before formatting, so that a tiny negative value such as -0.001 at two decimals
// reads "0.00" and not "-0.00".
std::string FigureNumber(MoveFigure figure, double value) {
  std::array<char, 64> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), RoundedFigure(figure, value),
                                    std::chars_format::fixed, kFigureInfo[figure].decimals);
  return {text.data(), result.ptr};
}

std::string FigureNumber(MoveFigure figure, const std::optional<double>& value, std::string_view absent) {
  return value ? FigureNumber(figure, *value) : std::string(absent);
}

// Without a precision, to_chars writes the fewest digits that read back as the same double.
std::string PlainNumber(double value) {
  std::array<char, 64> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  return {text.data(), result.ptr};
}

std::string FiguresJson(const MoveFigures& f) {
  std::string json =
      "{\"window\": " + PlainNumber(f.window) + ", \"settled\": " + (f.settled ? "true" : "false");
  for (std::size_t i = 0; i < MOVE_FIGURES; ++i) {
    const auto figure = static_cast<MoveFigure>(i);
    json += ", \"";
    json += kFigureInfo[i].name;
    json += "\": " + FigureNumber(figure, f[figure], "null");
  }
  return json + "}";
}

std::string FiguresText(const MoveFigures& f) {
  std::string text = Padded("window") + PlainNumber(f.window) + "\n";
  text += Padded("settled") + (f.settled ? "yes" : "no") + "\n";
  for (std::size_t i = 0; i < MOVE_FIGURES; ++i) {
    const auto figure = static_cast<MoveFigure>(i);
    text += Padded(kFigureInfo[i].name) + FigureNumber(figure, f[figure], "-") + "\n";
  }
  return text;
}

}  // namespace controller
