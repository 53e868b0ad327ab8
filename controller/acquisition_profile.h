#pragma once
// What the two recorder builds do differently in the acquisition: the controller's address
// character and the lag curve. The recorder's model profile hands these over as plain data.
namespace controller {

enum class LagFormula {
  CommandMinusPosition,  // QTAM: commanded minus actual position
  TargetMinusPosition,   // QTEM: the distance still to go to the target
};

struct AcquisitionProfile {
  char address_char = 'c';
  LagFormula lag_formula = LagFormula::CommandMinusPosition;
};

}  // namespace controller
