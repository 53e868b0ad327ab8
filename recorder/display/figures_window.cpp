/*
 * Computes the figures of the curves given, draws them as up to three columns over a saved area
 * and blocks until a closing key. FiguresWindow computes first, then SaveArea keeps the background
 * and paints the panel, DrawFrame adds the fixed texts and DrawFigures the numbers. A curve that
 * is not given stays an empty optional, and its column is skipped. The background lies in the
 * single slot of SaveArea, so another SaveArea pop-up must not be open at the same time.
 */
#include "recorder/display/figures_window.h"

#include <array>
#include <optional>
#include <string>

#include "controller/figures_text.h"
#include "controller/move_figures.h"
#include "plotkit/graphics_layer.h"
#include "recorder/display/widgets.h"
#include "textkit/input.h"

namespace recorder {
namespace {

using controller::MoveFigure;
using controller::MoveFigures;

constexpr int kLeft = 50, kTop = 40, kWidth = 540, kHeight = 250;
constexpr int kLabelX = kLeft + 10;
constexpr int kColumnWidth = 12 * plotkit::kCharWidth;
// The right edges of the K1, K2 and K2 - K1 columns: a label of up to 26 characters and a number
// of up to 11 before the first.
constexpr std::array<int, 3> kColumnRight{kLabelX + 37 * plotkit::kCharWidth,
                                          kLabelX + 37 * plotkit::kCharWidth + kColumnWidth,
                                          kLabelX + 37 * plotkit::kCharWidth + 2 * kColumnWidth};
// Row i starts at 88 + 14 * i and the line above the footer is at 258, so twelve rows fit: the
// last starts at 242 and its pitch ends at 256.
constexpr int kHeadY = kTop + 30, kFirstRowY = kTop + 48, kRowHeight = 14;
constexpr int kFooterY = kTop + kHeight - 26;
constexpr char kPlusMinus = '\xF1';  // ± in code page 437
constexpr std::string_view kAbsent = "--";
// The column heads in the colours the plots draw K1 and K2 in.
constexpr std::array<std::uint8_t, 2> kCurveColour{static_cast<std::uint8_t>(controller::CURVE_COLOUR_K1),
                                                   static_cast<std::uint8_t>(controller::CURVE_COLOUR_K2)};

// Works back from the right edge by the text's length; one byte counts as one character, as in
// code page 437.
void RightAligned(std::uint8_t colour, int right, int y, std::string_view text) {
  plotkit::GText(false, colour, right - static_cast<int>(text.size()) * plotkit::kCharWidth, y, text);
}

// K2 minus K1 as text, or the absent mark when either curve lacks this figure.
std::string Difference(MoveFigure figure, const MoveFigures& k1, const MoveFigures& k2) {
  if (!k1[figure] || !k2[figure]) return std::string(kAbsent);
  const double difference = *k2[figure] - *k1[figure];
  const std::string number = controller::FigureNumber(figure, difference);
  // The plus sign needs a digit other than 0 in the finished text, so a tiny positive difference
  // that is printed as "0.00" gets none. A minus sign is left to FigureNumber.
  return difference > 0 && number.find_first_not_of("0.") != std::string::npos ? "+" + number : number;
}

void DrawFrame(double window, const acquisition::FigureTexts& texts) {
  std::string title(texts.title);
  title += "  (";
  title += texts.window;
  title += ' ';
  title += kPlusMinus;
  title += ' ' + controller::PlainNumber(window) + ")";
  plotkit::GText(false, plotkit::kYellow, kLabelX, kTop + 8, title);
  // The lines stop at kWidth - 5 because SaveArea ends the panel there and uses the rest for the
  // shadow.
  for (const int y : {kTop + 24, kTop + 44, kFooterY - 6})
    plotkit::VirtualLine(kLeft, y, kLeft + kWidth - 5, y, plotkit::LookColour(plotkit::kWhite));
  plotkit::GText(false, plotkit::kYellow, kLabelX, kFooterY, texts.close);
  for (std::size_t i = 0; i < controller::MOVE_FIGURES; ++i)
    plotkit::GText(false, plotkit::kWhite, kLabelX, kFirstRowY + static_cast<int>(i) * kRowHeight,
                   texts.labels[i]);
}

// One curve's column of figures, or the differences.
template <typename Text>
void DrawColumn(std::size_t column, std::uint8_t colour, std::string_view head, Text text) {
  // Head and figures share one right edge, so numbers of different lengths line up at their last
  // character.
  RightAligned(colour, kColumnRight[column], kHeadY, head);
  for (std::size_t i = 0; i < controller::MOVE_FIGURES; ++i)
    RightAligned(plotkit::kWhite, kColumnRight[column], kFirstRowY + static_cast<int>(i) * kRowHeight,
                 text(static_cast<MoveFigure>(i)));
}

void DrawFigures(const std::array<std::optional<MoveFigures>, 2>& figures,
                 const acquisition::FigureTexts& texts) {
  const std::array<std::string_view, 2> heads{texts.curve_1, texts.curve_2};
  for (std::size_t curve = 0; curve < 2; ++curve) {
    // The column index is the curve index, so K2 keeps the second column even when K1 is missing.
    if (!figures[curve]) continue;
    DrawColumn(curve, kCurveColour[curve], heads[curve], [&](MoveFigure figure) {
      return controller::FigureNumber(figure, (*figures[curve])[figure], kAbsent);
    });
  }
  // The differences need both curves; this test is also what allows the two optionals to be
  // dereferenced in Difference.
  if (figures[0] && figures[1])
    DrawColumn(2, plotkit::kWhite, texts.difference,
               [&](MoveFigure figure) { return Difference(figure, *figures[0], *figures[1]); });
}

void WaitForClose() {
  for (;;) {
    textkit::Event event;
    textkit::EventWait(event);
    // Every other event, mouse clicks included, is dropped and the wait goes on.
    if (event.code == textkit::EV_KEY && (event.key == textkit::KEY_ESC || event.key == textkit::KEY_ENTER))
      return;
  }
}

}  // namespace

void FiguresWindow(const controller::CurveRecord* k1, const controller::CurveRecord* k2, double window,
                   const acquisition::FigureTexts& texts) {
  std::array<std::optional<MoveFigures>, 2> figures;
  if (k1 != nullptr) figures[0] = controller::ComputeMoveFigures(*k1, window);
  if (k2 != nullptr) figures[1] = controller::ComputeMoveFigures(*k2, window);
  // The pointer is hidden before the background is copied and again before it is put back, and is
  // visible only during the wait.
  textkit::MouseHide();
  SaveArea(kLeft, kTop, kWidth, kHeight, plotkit::kBlue);
  DrawFrame(window, texts);
  DrawFigures(figures, texts);
  textkit::MouseShow();
  WaitForClose();
  textkit::MouseHide();
  RestoreArea(kLeft, kTop);
  textkit::MouseShow();
}

}  // namespace recorder
