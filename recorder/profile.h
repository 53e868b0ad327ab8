#pragma once
// What differs between the QTAM and QTEM builds of the curve recorder: plain compile-time data.
#include <string_view>

#include "controller/acquisition_profile.h"

namespace recorder {

enum class Model { Qtam, Qtem };

// How the lag curve is formed from a received curve: the acquisition's own choice.
using controller::LagFormula;

struct RecorderProfile {
  Model model;
  std::string_view program_name;  // usage text and --version
  std::string_view usage_line2;   // second usage line, without its line feed
  std::string_view banner;        // the start screen's top bar
  std::string_view version;       // --version
  char address_char;              // opens every exchange with the controller
  bool has_ramp_keys;  // soft keys "RAMPENPAR" and "RESET", the parameter column, the command curve
  LagFormula lag;

  // What the curve acquisition needs of the build.
  constexpr controller::AcquisitionProfile Acquisition() const { return {address_char, lag}; }
};

inline constexpr RecorderProfile kQtamRecorder{
    Model::Qtam,
    "CRVQTAM2",
    "QTAM-Positionierkurven-Aufzeichnung V3.9",
    "VELMARO + CO.                                              CRVQTAM2 V4.1",
    "V4.1",
    'c',
    true,
    LagFormula::CommandMinusPosition};

inline constexpr RecorderProfile kQtemRecorder{
    Model::Qtem,
    "CRVQTEM2",
    "QTEM-Positionierkurven-Aufzeichnung V3.9",
    "VELMARO + CO.                                               CRVQTEM2 V4.1 ",
    "V4.1",
    'd',
    false,
    LagFormula::TargetMinusPosition};

}  // namespace recorder
