#pragma once
// Starts a simulated controller in a forked child on a fresh pseudo-terminal, for `--sim`. The child
// runs the host loop and ends when this object goes, or when the parent dies.
#include <sys/types.h>

#include <memory>
#include <string>

#include "base/result.h"
#include "sim/options.h"

namespace sim {

class ChildSimulator {
 public:
  // A failure when the pseudo-terminal or the child cannot be made.
  static base::Result<std::unique_ptr<ChildSimulator>> Start(const Options& options);
  ~ChildSimulator();
  ChildSimulator(const ChildSimulator&) = delete;
  ChildSimulator& operator=(const ChildSimulator&) = delete;

  // The slave side of the pseudo-terminal: the serial device the program opens.
  const std::string& device_path() const { return device_path_; }

 private:
  ChildSimulator(pid_t pid, std::string device_path);

  pid_t pid_;
  std::string device_path_;
};

}  // namespace sim
