#pragma once
// What differs between the two controller models for qtctl: plain data, chosen by --model.
#include <optional>
#include <string_view>

#include "controller/acquisition_profile.h"

namespace qtctl {

struct ModelProfile {
  std::string_view name;      // as --model spells it
  std::string_view shown;     // "QTAM" in messages
  char address_char;          // opens every exchange with the controller
  bool has_ramp_block;        // the QTEM controller has no ramp parameters
  int serial_timeout_tenths;  // as the programming tool of the model waits
  controller::LagFormula lag_formula;
};

inline constexpr ModelProfile kQtam{"qtam", "QTAM", 'c',
                                    true,   20,     controller::LagFormula::CommandMinusPosition};
inline constexpr ModelProfile kQtem{"qtem", "QTEM", 'd',
                                    false,  10,     controller::LagFormula::TargetMinusPosition};

inline std::optional<ModelProfile> ModelByName(std::string_view name) {
  if (name == kQtam.name) return kQtam;
  if (name == kQtem.name) return kQtem;
  return std::nullopt;
}

}  // namespace qtctl
