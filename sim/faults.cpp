/*
 * Searches the faults in list order, so of several with one kind the earliest counts first.
 */
#include "sim/faults.h"

#include <algorithm>

namespace sim {

std::optional<int> FaultSet::Take(FaultKind kind) {
  const auto it =
      std::find_if(faults_.begin(), faults_.end(), [kind](const Fault& f) { return f.kind == kind; });
  if (it == faults_.end()) return std::nullopt;
  const int value = it->value;
  // A standing fault stays and hides later ones of its kind.
  if (!it->always) faults_.erase(it);
  return value;
}

bool FaultSet::InForce(FaultKind kind) const {
  return std::any_of(faults_.begin(), faults_.end(),
                     [kind](const Fault& f) { return f.kind == kind && f.always; });
}

}  // namespace sim
