#pragma once
// The tool's state for one run (or one test): the start-up settings with the build's profile and the
// colours, the working copies of the parameter blocks, the control screen's state, and what the
// other screens keep from one visit to the next. One session is active at a time; Tool(), Blocks(),
// Control() and the screens reach it. The screens keep windows of the kit, so a session whose
// screens run starts after the kit's session and ends before it.
#include <memory>

#include "tool/config.h"
#include "tool/control/control_state.h"
#include "tool/parameter_blocks.h"

namespace tool {

// What a screen keeps from one visit to the next. Its type is the screen's own, known only to the
// screen's source; the session frees it without knowing more of it.
struct ScreenMemory {
  virtual ~ScreenMemory() = default;
};

struct ToolState {
  ToolContext context;
  ParameterBlocks blocks;
  ControlState control;
  // Made on the screen's first visit.
  std::unique_ptr<ScreenMemory> menu, table_editor, angle_table, ramp_editor, switch_point_editor;
};

class ToolSession {
 public:
  explicit ToolSession(const BuildProfile& profile, const ToolConfig& config = {});
  ~ToolSession();  // the session that was active before becomes active again
  ToolSession(const ToolSession&) = delete;
  ToolSession& operator=(const ToolSession&) = delete;

 private:
  std::unique_ptr<ToolState> state_;
  ToolState* previous_;
};

// The active session; throws std::logic_error when there is none.
ToolState& Session();

// The memory a screen keeps in `slot` of the session, made on the screen's first visit.
template <typename Memory>
Memory& Kept(std::unique_ptr<ScreenMemory>& slot) {
  if (!slot) slot = std::make_unique<Memory>();
  return static_cast<Memory&>(*slot);
}

}  // namespace tool
