/*
 * Keeps a received curve as three files under one name, or as none. Keep renders the JSON and CSV,
 * then offers WriteAll one name after another: a taken name leads to the next suffix, any other
 * failure ends the search. The folder is not made here, so Prepare has to come first.
 */
#include "controller/curve_recording.h"

#include <array>
#include <system_error>
#include <vector>

#include "controller/curve_csv.h"
#include "controller/curve_file_io.h"
#include "controller/curve_json.h"

namespace controller {
namespace {

// Bounds the search in Keep: the plain name, then "-2" up to "-100".
constexpr int kMaxCurvesPerSecond = 100;

// Index 0 at 12:15:00 on 31 December 2026 gives K1-20261231-121500.
std::string TimeStem(int curve_index, const std::tm& t) {
  std::array<char, 32> stamp{};
  std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &t);
  std::string stem(1, 'K');
  stem += std::to_string(curve_index + 1);
  stem += '-';
  stem += stamp.data();
  return stem;
}

struct KeptFile {
  const char* extension;
  // Only a view: the text or frame behind it must outlive the write.
  std::span<const std::uint8_t> bytes;
};

// All files under one name, or none: one that is taken or fails takes the others back.
base::Result<NewFile> WriteAll(const std::filesystem::path& dir, const std::string& stem,
                               std::span<const KeptFile> files) {
  std::vector<std::filesystem::path> written;
  for (const KeptFile& file : files) {
    const std::filesystem::path path = dir / (stem + file.extension);
    base::Result<NewFile> result = WriteNewFile(path, file.bytes);
    if (!result || *result != NewFile::Written) {
      std::error_code ignored;
      // If the .json name is taken, the .frame already written goes again. Removal errors are
      // dropped so that the caller gets the result that stopped the writing.
      for (const auto& done : written) std::filesystem::remove(done, ignored);
      return result;
    }
    written.push_back(path);
  }
  return NewFile::Written;
}

}  // namespace

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  return *std::localtime(&now);  // the program has one thread
}

base::Status CurveRecordDir::Prepare(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!ec && std::filesystem::is_directory(dir, ec)) return {};
  return base::Failure{"cannot keep curves in " + dir.string() + ": " +
                       (ec ? ec.message() : "it is no folder")};
}

CurveRecordDir::Kept CurveRecordDir::Keep(const CurveRecord& record,
                                          std::span<const std::uint8_t> frame) const {
  const std::string json = CurveJson(record, 1, figures_window_);
  const std::string csv = CurveCsv(record);
  const std::array<KeptFile, 3> files{{{".frame", frame}, {".json", Bytes(json)}, {".csv", Bytes(csv)}}};
  // The clock is read once, so all tries share one time stamp.
  const std::string stem = TimeStem(record.curve_index, now_());
  std::string name;
  for (int n = 1; n <= kMaxCurvesPerSecond; ++n) {
    name = n == 1 ? stem : stem + "-" + std::to_string(n);
    const base::Result<NewFile> written = WriteAll(dir_, name, files);
    if (!written) return {name, base::Failure{written.error()}};
    if (*written == NewFile::Written) return {name, {}};
  }
  return {name, base::Failure{"every name of this second is taken"}};
}

}  // namespace controller
