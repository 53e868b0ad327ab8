#pragma once
// Re-opening kept curves: --open=FILE loads a raw frame into K1 (a second one into K2) through the
// same rules as a receive over the line, and --export=DIR writes each opened frame's curves as
// DIR/<stem>.json and DIR/<stem>.csv without a window or a serial port.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "base/result.h"
#include "controller/acquisition_profile.h"
#include "controller/curve_record.h"
#include "controller/move_figures.h"

namespace recorder::acquisition {

// The record filled (or cleared, for a frame without a usable sample), as a receive would leave it;
// a failure, a line naming the file, when it cannot be read, is no regular file, has a header that
// is not made of digit characters, or breaks off before the end sign. The record is untouched then.
base::Status OpenCurveFile(const std::filesystem::path& file, controller::CurveRecord& record, controller::LagFormula lag_formula);

// More files of an exported curve beside its data, named DIR/<stem> and an extension of their
// own; a failure, a line naming the file, when one cannot be written.
using CurveExportWriter = std::function<base::Status(
    const controller::CurveRecord& record, const std::filesystem::path& dir, const std::filesystem::path& stem)>;

struct CurveExport {
  std::vector<std::filesystem::path> frames;  // the --open files: K1, then K2
  std::filesystem::path dir;                  // --export; made when missing
  CurveExportWriter also_write;               // none: the data files only
  double figures_window = controller::DEFAULT_FIGURES_WINDOW;  // --window
};

// The export run: 0 when every frame's files were written; 1 with one line on err when a frame
// cannot be opened or a file cannot be written. Nothing is written unless every frame opened.
int RunCurveExport(const CurveExport& request, controller::LagFormula lag_formula, std::ostream& err);

}  // namespace recorder::acquisition
