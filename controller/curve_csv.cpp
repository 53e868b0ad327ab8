#include "controller/curve_csv.h"

#include <cstdint>
#include <cstdlib>

#include "controller/number_text.h"

namespace controller {
namespace {

// Sample k lies k × 0.00109 × sample_period ms into the move, so its time is a whole number of
// hundred-thousandths of a millisecond: written exactly, without trailing zeros.
void AppendSampleTime(std::string& out, int sample, int sample_period) {
  constexpr std::int64_t kUnitsPerMs = 100000;
  const std::int64_t units = std::int64_t{sample} * 109 * sample_period;
  if (units < 0) out += '-';
  const std::int64_t magnitude = std::llabs(units);
  out += std::to_string(magnitude / kUnitsPerMs);
  std::string fraction = std::to_string(kUnitsPerMs + magnitude % kUnitsPerMs).substr(1);
  fraction.erase(fraction.find_last_not_of('0') + 1);
  if (!fraction.empty()) out += '.' + fraction;
}

}  // namespace

std::string CurveCsv(const CurveRecord& record) {
  std::string csv = CURVE_CSV_HEADER;
  for (int k = 0; k < record.sample_count; ++k) {
    const auto i = static_cast<std::size_t>(k);
    AppendNumber(csv, k);
    csv += ',';
    AppendSampleTime(csv, k, record.sample_period);
    for (const float value :
         {record.position_curve[i], record.command_curve[i], record.speed_curve[i], record.lag_curve[i]}) {
      csv += ',';
      AppendNumber(csv, value);
    }
    csv += '\n';
  }
  return csv;
}

}  // namespace controller
