/*
 * Keeps a pointer to the active state; each session installs its own and restores the previous
 * one, so nested sessions must end in reverse order.
 */
#include "tool/session.h"

#include <stdexcept>

namespace tool {

namespace {
ToolState* active = nullptr;
}  // namespace

ToolSession::ToolSession(const BuildProfile& profile, const ToolConfig& config)
    : state_(std::make_unique<ToolState>()), previous_(active) {
  state_->context.config = config;
  // Only the address is kept: the profile must outlive the session.
  state_->context.profile = &profile;
  active = state_.get();
}

ToolSession::~ToolSession() { active = previous_; }

ToolState& Session() {
  if (active == nullptr) throw std::logic_error("the tool's state is used without a session");
  return *active;
}

}  // namespace tool
