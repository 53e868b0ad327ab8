/*
 * Loads stored frames from disk into curve records and writes them out again as data files.
 * RunCurveExport turns the outcome of Export into an exit code and an error line. Export goes in
 * passes: it checks the request, has OpenCurveFile fill a fresh record for each frame, and only
 * then makes the folder and writes. OpenCurveFile replays a file's bytes through the frame intake,
 * with the end of the file standing in for a time-out.
 */
#include "recorder/acquisition/curve_files.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <system_error>

#include "protocol/digits.h"
#include "controller/curve_csv.h"
#include "controller/curve_file_io.h"
#include "controller/curve_json.h"
#include "controller/frame_intake.h"
#include "serial/uart.h"

namespace recorder::acquisition {
namespace {

constexpr std::size_t kMaxCurves = 2;  // K1 and K2

// Whether the request can be carried out.
base::Status CheckRequest(const CurveExport& request) {
  if (request.frames.empty()) return base::Failure{"--export needs the frames to export (--open=FILE)"};
  if (request.frames.size() > kMaxCurves)
    return base::Failure{"--export takes at most two frames (K1 and K2)"};
  // Output names are built from the stem alone, so a/x.frame and b/x.frame would both become
  // x.json and the second would replace the first.
  std::set<std::filesystem::path> stems;
  for (const auto& frame : request.frames)
    if (!stems.insert(frame.stem()).second)
      return base::Failure{"two frames named " + frame.stem().string() +
                           " would be exported to the same files"};
  return {};
}

// A frame file is the recorder's own: its header is made of digit characters, all but the one
// character that stands where a sample has its sign and is not looked at. The offset of the first
// header byte that is not, as far as the file reaches; none when there is none.
std::optional<std::size_t> FirstStrangeHeaderByte(std::span<const std::uint8_t> bytes) {
  // The loop ends at the shorter of file and header, so a short file made of digit characters
  // passes here and is left to the intake.
  for (std::size_t i = 0; i < std::min(bytes.size(), protocol::CURVE_HEADER_SIZE); ++i)
    if (i != protocol::CURVE_UNUSED_SIGN && !protocol::IsDigitChar(bytes[i])) return i;
  return std::nullopt;
}

std::string StrangeHeaderByte(const std::filesystem::path& file, std::size_t offset, std::uint8_t byte) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02x", byte);
  return file.string() + ": not a curve frame: byte " + std::to_string(offset) + " of its header is " + hex +
         ", not a digit character ('0' to '?')";
}

base::Status ExportCurve(const controller::CurveRecord& record, const std::filesystem::path& dir,
                         const std::filesystem::path& stem, double figures_window) {
  // Both texts are built before the first write. When the .csv fails, the .json already written
  // stays.
  for (const auto& [extension, text] :
       {std::pair{".json", controller::CurveJson(record, 1, figures_window)}, std::pair{".csv", controller::CurveCsv(record)}}) {
    std::filesystem::path file = dir / stem;
    // Appended, not replaced, because a stem may hold a dot itself: run.2.frame has the stem
    // run.2, which replace_extension would turn into run.json.
    file += extension;
    if (base::Status written = controller::ReplaceFile(file, controller::Bytes(text)); !written)
      return base::Failure{"cannot write " + file.string() + ": " + written.error()};
  }
  return {};
}

// Every frame opened before anything is written.
base::Status Export(const CurveExport& request, controller::LagFormula lag_formula) {
  if (base::Status checked = CheckRequest(request); !checked) return checked;
  std::vector<std::unique_ptr<controller::CurveRecord>> records;
  for (std::size_t i = 0; i < request.frames.size(); ++i) {
    records.push_back(controller::MakeCurveRecord(static_cast<int>(i)));
    if (base::Status opened = OpenCurveFile(request.frames[i], *records.back(), lag_formula); !opened)
      return opened;
  }
  std::error_code ec;
  // create_directories also returns false when the folder already exists, so only a set error code
  // counts as a failure.
  if (!std::filesystem::create_directories(request.dir, ec) && ec)
    return base::Failure{"cannot make " + request.dir.string() + ": " + ec.message()};
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::filesystem::path stem = request.frames[i].stem();
    if (base::Status written = ExportCurve(*records[i], request.dir, stem, request.figures_window); !written) return written;
    // An empty std::function throws when called, so the test has to come before the call.
    if (!request.also_write) continue;
    if (base::Status written = request.also_write(*records[i], request.dir, stem); !written) return written;
  }
  return {};
}

}  // namespace

base::Status OpenCurveFile(const std::filesystem::path& file, controller::CurveRecord& record, controller::LagFormula lag_formula) {
  const auto bytes = controller::ReadFileStart(file, protocol::CURVE_BUFFER_SIZE);
  if (!bytes) return base::Failure{bytes.error()};
  // Checked ahead of the intake, which is what keeps the record untouched when the header is
  // wrong.
  if (const auto offset = FirstStrangeHeaderByte(*bytes))
    return base::Failure{StrangeHeaderByte(file, *offset, (*bytes)[*offset])};
  std::size_t next = 0;
  // Each call hands over one byte. Once next reaches the size it stays there, so every further
  // read is a time-out and a frame without its end sign cannot read past the buffer. The two empty
  // callbacks do nothing, as a file has no sender to answer and no window to update.
  const auto frame = controller::IntakeFrame(
      record, [&] { return next < bytes->size() ? std::uint16_t{(*bytes)[next++]} : serial::UART_TIMEOUT; },
      [](std::uint8_t) {}, lag_formula, [] {});
  if (!frame)
    return base::Failure{file.string() + ": the frame breaks off after " + std::to_string(bytes->size()) +
                         " bytes, without the end sign"};
  return {};
}

int RunCurveExport(const CurveExport& request, controller::LagFormula lag_formula, std::ostream& err) {
  const base::Status exported = Export(request, lag_formula);
  if (exported) return 0;
  err << exported.error() << '\n';
  return 1;
}

}  // namespace recorder::acquisition
