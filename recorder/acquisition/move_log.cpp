/*
 * Writes the moves of a run as rows of a CSV file and reads them back for the summary. BeginRun
 * notes how long the file is, Append adds rows behind that point, and WriteSummary parses from
 * there on, so rows of earlier runs stay out. Writer and parser share one column layout, which
 * MoveLogColumns, MoveLogRow and RowFigures must change together.
 */
#include "recorder/acquisition/move_log.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>

#include "controller/curve_file_io.h"
#include "controller/figures_summary.h"
#include "controller/figures_text.h"

namespace recorder::acquisition {
namespace {

using controller::kFigureInfo;
using controller::MOVE_FIGURES;
using controller::MoveFigure;

// time, cycle, target, command, curve, settled: the figures follow, then the broken limits.
constexpr std::size_t kFirstFigureColumn = 6;

std::string TimeStamp(const std::tm& t) {
  std::array<char, 32> stamp{};
  std::strftime(stamp.data(), stamp.size(), "%Y-%m-%dT%H:%M:%S", &t);
  return stamp.data();
}

std::string BrokenLimits(const std::vector<controller::BrokenLimit>& broken) {
  std::string text;
  for (const controller::BrokenLimit& b : broken) {
    // Limits are parted by a semicolon because a comma would split the field and upset the column
    // count that RowFigures checks.
    if (!text.empty()) text += "; ";
    text += LimitText(b.limit);
  }
  return text;
}

// Nothing is quoted or escaped, so a field must not contain a comma or a line break.
std::string Joined(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += fields[i];
  }
  return line;
}

// Empty fields are kept: "a,,b" gives three fields and an empty line gives one. The views point
// into the line, which must outlive them.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

// The figures of a row as moves.csv holds them; nothing for a line that is no row.
std::optional<controller::MoveFigures> RowFigures(std::string_view line) {
  const std::vector<std::string_view> fields = Fields(line);
  if (fields.size() != kFirstFigureColumn + MOVE_FIGURES + 1) return std::nullopt;
  controller::MoveFigures figures;
  figures.settled = fields[kFirstFigureColumn - 1] == "yes";
  for (std::size_t i = 0; i < MOVE_FIGURES; ++i) {
    const std::string_view text = fields[kFirstFigureColumn + i];
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field has to be a number: "12x" stops the parse early and is passed over, and an
    // empty field stays a figure without a value.
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) figures.values[i] = value;
  }
  return figures;
}

}  // namespace

std::string MoveLogColumns() {
  std::vector<std::string> columns{"time", "cycle", "target", "command", "curve", "settled"};
  for (const controller::FigureInfo& info : kFigureInfo) columns.emplace_back(info.name);
  columns.emplace_back("broken");
  return Joined(columns);
}

std::string MoveLogRow(const std::tm& time, const MoveRow& row) {
  std::vector<std::string> fields{TimeStamp(time),
                                  std::to_string(row.cycle),
                                  std::to_string(row.target),
                                  std::to_string(row.command),
                                  row.curve,
                                  row.figures.settled ? "yes" : "no"};
  for (std::size_t i = 0; i < MOVE_FIGURES; ++i)
    fields.push_back(controller::FigureNumber(static_cast<MoveFigure>(i), row.figures.values[i], ""));
  fields.push_back(BrokenLimits(row.broken));
  return Joined(fields);
}

void MoveLog::BeginRun() {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file(), ec);
  // With no file yet the run starts at 0, so its summary will read the column names too.
  run_start_ = ec ? 0 : size;
}

base::Status MoveLog::Append(const MoveRow& row) {
  std::error_code ec;
  const bool fresh = !std::filesystem::exists(file(), ec) || std::filesystem::file_size(file(), ec) == 0;
  std::string text = (fresh ? MoveLogColumns() + "\n" : std::string()) + MoveLogRow(now_(), row) + "\n";
  std::ofstream out(file(), std::ios::binary | std::ios::app);
  // The flush comes before the stream is tested, so an error that only shows when the buffer is
  // written out is still caught.
  out << text << std::flush;
  if (out) return {};
  return base::Failure{std::strerror(errno)};
}

base::Status MoveLog::WriteSummary() const {
  std::vector<controller::MoveFigures> moves;
  std::ifstream in(file(), std::ios::binary);
  in.seekg(static_cast<std::streamoff>(run_start_));
  for (std::string line; std::getline(in, line);)
    if (const auto figures = RowFigures(line); figures && line != MoveLogColumns()) moves.push_back(*figures);
  const std::string summary = controller::FiguresSummaryJson(moves);
  return controller::ReplaceFile(dir_ / MOVE_SUMMARY_FILE, controller::Bytes(summary));
}

}  // namespace recorder::acquisition
