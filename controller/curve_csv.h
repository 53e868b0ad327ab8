#pragma once
// A curve record as a table for spreadsheets: one row per sample with its time on the plots' time
// axis, the actual and commanded position, the speed and the lag.
#include <string>

#include "controller/curve_record.h"

namespace controller {

inline constexpr const char* CURVE_CSV_HEADER = "sample,time_ms,position,command,speed,lag\n";

std::string CurveCsv(const CurveRecord& record);

}  // namespace controller
