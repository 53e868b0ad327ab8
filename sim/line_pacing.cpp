/*
 * Queues characters by moving the wire's free time forward.
 */
#include "sim/line_pacing.h"

namespace sim {

LineTime Wire::Carry(LineTime ready) {
  free_at_ = StartOf(ready) + kCharacterTime;
  return free_at_;
}

}  // namespace sim
