/*
 * Judges one finished move and decides whether the run goes on. ReviewMove fills in the row's
 * figures, then the limits they break, and only then logs it, since Append writes both.
 */
#include "recorder/acquisition/move_review.h"

#include "controller/figures_text.h"

namespace recorder::acquisition {

std::array<std::string, 3> LimitBoxLines(const controller::BrokenLimit& broken, const FigureTexts& texts) {
  const controller::MoveFigure figure = broken.limit.figure;
  return {std::string(texts.limit_broken), std::string(controller::kFigureInfo[figure].name),
          controller::FigureNumber(figure, broken.value, texts.no_value) + " (" + RelationText(broken.limit) +
              ")"};
}

bool ReviewMove(const controller::CurveRecord& k1, MoveRow& row, const MoveReview& review,
                FailureReporter& reporter, std::string_view button) {
  row.figures = controller::ComputeMoveFigures(k1, review.settings.window);
  row.broken = controller::CheckLimits(row.figures, review.settings.limits);
  if (review.log != nullptr)
    if (const base::Status appended = review.log->Append(row); !appended)
      reporter.ShowFailureBox({{review.texts.log_not_written, MOVE_LOG_FILE, appended.error()}, button});
  // Comes after the logging, so the move that stops the run is in the log as well.
  if (!review.settings.stop_on_limit || row.broken.empty()) return true;
  // Only the first broken limit is shown; the row holds them all. The strings live in this local
  // because the box merely views them.
  const std::array<std::string, 3> lines = LimitBoxLines(row.broken.front(), review.texts);
  reporter.ShowFailureBox({{lines[0], lines[1], lines[2]}, button});
  return false;
}

}  // namespace recorder::acquisition
