/*
 * Keeps a received curve as three files under one time-based name: the raw frame, the JSON and the
 * CSV. Prepare makes sure of the folder; Keep builds the texts and tries names until WriteAll gets
 * a complete set down. A taken name leads to the next one, while any other failure ends the
 * attempt.
 */
#include "recorder/acquisition/curve_recording.h"

#include <array>
#include <system_error>
#include <vector>

#include "recorder/acquisition/curve_csv.h"
#include "recorder/acquisition/curve_file_io.h"
#include "recorder/acquisition/curve_json.h"

namespace recorder::acquisition {
namespace {

constexpr int kMaxCurvesPerSecond = 100;

// The index counts from 0 and the name from 1, so curve_index 0 gives a stem beginning with K1.
// The stamp is only as fine as a second.
std::string TimeStem(int curve_index, const std::tm& t) {
  std::array<char, 32> stamp{};
  std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &t);
  std::string stem(1, 'K');
  stem += std::to_string(curve_index + 1);
  stem += '-';
  stem += stamp.data();
  return stem;
}

// The bytes are borrowed: whatever they point into must outlive the WriteAll call.
struct KeptFile {
  const char* extension;
  std::span<const std::uint8_t> bytes;
};

// All files under one name, or none: one that is taken or fails takes the others back.
NewFileResult WriteAll(const std::filesystem::path& dir, const std::string& stem,
                       std::span<const KeptFile> files, std::string* why) {
  std::vector<std::filesystem::path> written;
  for (const KeptFile& file : files) {
    const std::filesystem::path path = dir / (stem + file.extension);
    const NewFileResult result = WriteNewFile(path, file.bytes, why);
    if (result != NewFileResult::Written) {
      std::error_code ignored;
      // Only files written by this call are in the list, so a curve kept earlier under the same
      // name is not touched.
      for (const auto& done : written) std::filesystem::remove(done, ignored);
      return result;
    }
    written.push_back(path);
  }
  return NewFileResult::Written;
}

}  // namespace

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  return *std::localtime(&now);  // the program has one thread
}

bool CurveRecordDir::Prepare(const std::filesystem::path& dir, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!ec && std::filesystem::is_directory(dir, ec)) return true;
  *error = "cannot keep curves in " + dir.string() + ": " + (ec ? ec.message() : "it is no folder");
  return false;
}

CurveRecordDir::KeepResult CurveRecordDir::Keep(const controller::CurveRecord& record,
                                                std::span<const std::uint8_t> frame) const {
  const std::string json = CurveJson(record, 1, figures_window_);
  const std::string csv = CurveCsv(record);
  const std::array<KeptFile, 3> files{{{".frame", frame}, {".json", Bytes(json)}, {".csv", Bytes(csv)}}};
  const std::string base = TimeStem(record.curve_index, now_());
  KeepResult result{false, base, {}};
  // The clock was read once, so all tries share one second: the base name, then base-2, base-3 and
  // so on up to base-100.
  for (int n = 1; n <= kMaxCurvesPerSecond; ++n) {
    result.name = n == 1 ? base : base + "-" + std::to_string(n);
    switch (WriteAll(dir_, result.name, files, &result.why)) {
      case NewFileResult::Written:
        result.ok = true;
        return result;
      case NewFileResult::Failed:
        return result;
      case NewFileResult::NameTaken:
        break;
    }
  }
  result.why = "every name of this second is taken";
  return result;
}

}  // namespace recorder::acquisition
