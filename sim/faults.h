#pragma once
// The faults a simulated controller is asked to show, each used up by the exchange it spoils unless
// it is to stay in force.
#include <optional>
#include <vector>

#include "sim/options.h"

namespace sim {

class FaultSet {
 public:
  explicit FaultSet(std::vector<Fault> faults) : faults_(std::move(faults)) {}

  // The value of the first fault of this kind, or nothing when none is waiting; a one-shot fault is
  // gone afterwards.
  std::optional<int> Take(FaultKind kind);
  // A fault that comes up while the controller runs, as a long test run schedules them.
  void Add(const Fault& fault) { faults_.push_back(fault); }
  // Whether a fault of this kind stays in force for good.
  bool InForce(FaultKind kind) const;

 private:
  std::vector<Fault> faults_;
};

}  // namespace sim
