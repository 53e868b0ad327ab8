#pragma once
// --record-dir: every curve received over the line is also kept in a folder, as the raw frame
// (K1-YYYYMMDD-HHMMSS.frame, the bytes the controller sent after the PC's "K", through the end
// sign), as JSON and as CSV; K2 for curve 2. A name already there is never overwritten.
#include <ctime>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "base/result.h"
#include "controller/curve_record.h"
#include "controller/move_figures.h"

namespace controller {

// The local time of day and date now.
std::tm LocalTimeNow();

class CurveRecordDir {
 public:
  using LocalTime = std::function<std::tm()>;

  // figures_window: the window of the move figures in the JSON files.
  explicit CurveRecordDir(std::filesystem::path dir, LocalTime now = LocalTimeNow,
                          double figures_window = DEFAULT_FIGURES_WINDOW)
      : dir_(std::move(dir)), now_(std::move(now)), figures_window_(figures_window) {}

  // For the start-up: the folder exists (it is made when missing), or a failure naming it.
  static base::Status Prepare(const std::filesystem::path& dir);

  struct Kept {
    std::string name;    // the files' name without extension, e.g. K1-20261231-121500; the last tried
    base::Status saved;  // the system's reason beside the name when the curve could not be kept
  };
  // The three files of a received curve. A second curve within the same second gets "-2" after
  // the time, a third "-3", and so on. A failure leaves no file of that curve behind.
  Kept Keep(const CurveRecord& record, std::span<const std::uint8_t> frame) const;

  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  LocalTime now_;
  double figures_window_;
};

}  // namespace controller
