#pragma once
// The automatic run's log of moves in the recording folder: DIR/moves.csv gets one row per move as
// soon as its curve is in (the time, the cycle, the target, the move command, the kept curve's
// name, every figure and the limits the move broke), written and flushed at once, so that a crash
// loses at most the move in progress. At the run's end DIR/moves-summary.json says what the run's
// moves came to.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/result.h"
#include "controller/curve_recording.h"
#include "controller/figure_limits.h"
#include "controller/move_figures.h"

namespace recorder::acquisition {

inline constexpr const char* MOVE_LOG_FILE = "moves.csv";
inline constexpr const char* MOVE_SUMMARY_FILE = "moves-summary.json";

// One move of the run and what came of it.
struct MoveRow {
  int cycle = 0;      // from 1 in each run
  int target = 0;     // the position number commanded
  int command = 0;    // 1 left only, 2 right only, 3 the direct way
  std::string curve;  // the kept files' name, e.g. K1-20261231-121500; empty when not kept
  controller::MoveFigures figures;
  std::vector<controller::BrokenLimit> broken;
};

class MoveLog {
 public:
  explicit MoveLog(std::filesystem::path dir,
                   controller::CurveRecordDir::LocalTime now = controller::LocalTimeNow)
      : dir_(std::move(dir)), now_(std::move(now)) {}

  // A run starts: its summary takes the rows from here on.
  void BeginRun();
  // The row at the end of moves.csv (the column names first in a new file). A failure is the
  // system's reason alone, here and below.
  base::Status Append(const MoveRow& row);
  // moves-summary.json of the rows since BeginRun.
  base::Status WriteSummary() const;

  std::filesystem::path file() const { return dir_ / MOVE_LOG_FILE; }

 private:
  std::filesystem::path dir_;
  controller::CurveRecordDir::LocalTime now_;
  std::uintmax_t run_start_ = 0;  // the size of moves.csv when the run began
};

// The row as it stands in moves.csv, without its line end; and the column names.
std::string MoveLogRow(const std::tm& time, const MoveRow& row);
std::string MoveLogColumns();

}  // namespace recorder::acquisition
