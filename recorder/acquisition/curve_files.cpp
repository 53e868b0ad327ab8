#include "recorder/acquisition/curve_files.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <system_error>

#include "protocol/digits.h"
#include "recorder/acquisition/curve_csv.h"
#include "recorder/acquisition/curve_file_io.h"
#include "recorder/acquisition/curve_json.h"
#include "recorder/acquisition/frame_intake.h"
#include "serial/uart.h"

namespace recorder::acquisition {
namespace {

constexpr std::size_t kMaxCurves = 2;  // K1 and K2

// The request's failure, or empty when it can be carried out.
std::string CheckRequest(const CurveExport& request) {
  if (request.frames.empty()) return "--export needs the frames to export (--open=FILE)";
  if (request.frames.size() > kMaxCurves) return "--export takes at most two frames (K1 and K2)";
  std::set<std::filesystem::path> stems;
  for (const auto& frame : request.frames)
    if (!stems.insert(frame.stem()).second)
      return "two frames named " + frame.stem().string() + " would be exported to the same files";
  return {};
}

// A frame file is the recorder's own: its header is made of digit characters, all but the one
// character that stands where a sample has its sign and is not looked at. The offset of the first
// header byte that is not, as far as the file reaches; none when there is none.
std::optional<std::size_t> FirstStrangeHeaderByte(std::span<const std::uint8_t> bytes) {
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

bool ExportCurve(const CurveRecord& record, const std::filesystem::path& dir,
                 const std::filesystem::path& stem, std::string* error) {
  std::string why;
  for (const auto& [extension, text] :
       {std::pair{".json", CurveJson(record, 1)}, std::pair{".csv", CurveCsv(record)}}) {
    std::filesystem::path file = dir / stem;
    file += extension;
    if (!ReplaceFile(file, Bytes(text), &why)) {
      *error = "cannot write " + file.string() + ": " + why;
      return false;
    }
  }
  return true;
}

}  // namespace

int OpenCurveFile(const std::filesystem::path& file, CurveRecord& record, LagFormula lag_formula,
                  std::string* error) {
  std::string why;
  const auto bytes = ReadFileStart(file, protocol::CURVE_BUFFER_SIZE, &why);
  if (!bytes) {
    *error = "cannot read " + file.string() + ": " + why;
    return 0;
  }
  if (const auto offset = FirstStrangeHeaderByte(*bytes)) {
    *error = StrangeHeaderByte(file, *offset, (*bytes)[*offset]);
    return 0;
  }
  ReceiveBuffer& buffer = CurveReceiveBuffer();
  buffer.fill(0);
  std::size_t next = 0;
  const auto end = ReadFrame(
      buffer, [&] { return next < bytes->size() ? std::uint16_t{(*bytes)[next++]} : serial::UART_TIMEOUT; },
      [](std::uint8_t) {});
  if (!end) {
    *error = file.string() + ": the frame breaks off after " + std::to_string(bytes->size()) +
             " bytes, without the end sign";
    return 0;
  }
  TakeFrame(record, *end, lag_formula, [] {});
  return 1;
}

int RunCurveExport(const CurveExport& request, LagFormula lag_formula, std::ostream& err) {
  std::string error = CheckRequest(request);
  std::vector<std::unique_ptr<CurveRecord>> records;
  for (std::size_t i = 0; error.empty() && i < request.frames.size(); ++i) {
    records.push_back(MakeCurveRecord(static_cast<int>(i)));
    OpenCurveFile(request.frames[i], *records.back(), lag_formula, &error);
  }
  std::error_code ec;
  if (error.empty() && !std::filesystem::create_directories(request.dir, ec) && ec)
    error = "cannot make " + request.dir.string() + ": " + ec.message();
  for (std::size_t i = 0; error.empty() && i < records.size(); ++i) {
    const std::filesystem::path stem = request.frames[i].stem();
    if (ExportCurve(*records[i], request.dir, stem, &error) && request.also_write &&
        !request.also_write(*records[i], request.dir, stem, &error) && error.empty())
      error = "cannot write the further files of " + (request.dir / stem).string();
  }
  if (error.empty()) return 0;
  err << error << '\n';
  return 1;
}

}  // namespace recorder::acquisition
