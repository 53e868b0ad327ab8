#pragma once
// The recorder on a private X server against qtsim replaying a recorded move over the line
// (--curve-file), with the line's trace: the frame of a move of n samples kept in a file, and
// crvqtam2 started against the simulator.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "protocol/curve_frame.h"
#include "tests/e2e/separate_simulator.h"
#include "tests/recorder/display/curve_samples.h"
#include "tests/recorder_e2e/trace_lines.h"
#include "tests/recorder_e2e/x_session.h"

namespace recorder::testing {

struct MoveFrameFile {
  std::vector<std::uint8_t> frame;
  std::filesystem::path file;
};

// A move of `samples` samples to 60000 at the usual sample period, in dir/move.frame.
inline MoveFrameFile WriteMoveFrame(const std::filesystem::path& dir, int samples) {
  MoveFrameFile move{protocol::EncodeCurveFrame(MoveHeader(60000, 3820), MovePositions(samples, 60000)),
                     dir / "move.frame"};
  std::ofstream(move.file, std::ios::binary)
      .write(reinterpret_cast<const char*>(move.frame.data()),
             static_cast<std::streamsize>(move.frame.size()));
  return move;
}

// crvqtam2 on the server's display against qtsim (with the options given) replaying the move; the
// window's id is empty when no window came.
class RecorderAgainstSimulator {
 public:
  RecorderAgainstSimulator(const e2e::XServer& server, const std::filesystem::path& dir,
                           const MoveFrameFile& move, std::vector<std::string> simulator_options = {})
      : trace(dir / "line.trace"),
        simulator(dir / "controller", WithCurveFile(std::move(simulator_options), move)),
        program(
            {CRVQTAM2_PATH, "1", "--device=" + (dir / "controller").string(), "--trace=" + trace.string()},
            server.display(), dir),
        id(server.WaitForWindow("CRVQTAM2", std::chrono::seconds(20))),
        frame_(move.frame) {}

  // Types "1" into the window once the link start has gone out; false unless the receive's first
  // echoes follow within 20 s.
  bool StartReceive(const e2e::XServer& server) {
    if (!WaitUntilSent(trace, {'c', 'K'}, std::chrono::seconds(20))) return false;
    server.Tool({"xdotool", "windowfocus", "--sync", id});
    server.Tool({"xdotool", "key", "1"});
    std::vector<std::uint8_t> request_and_echoes{'c', 'k', 'K'};
    request_and_echoes.insert(request_and_echoes.end(), frame_.begin(), frame_.begin() + 4);
    return WaitUntilSent(trace, request_and_echoes, std::chrono::seconds(20));
  }

  const std::filesystem::path trace;
  const e2e::SeparateSimulator simulator;
  e2e::ProgramOnDisplay program;
  const std::string id;

 private:
  static std::vector<std::string> WithCurveFile(std::vector<std::string> options, const MoveFrameFile& move) {
    options.push_back("--curve-file=" + move.file.string());
    return options;
  }

  std::vector<std::uint8_t> frame_;
};

}  // namespace recorder::testing
