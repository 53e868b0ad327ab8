#pragma once
// The control screen's tests: the tool fixture with the control state of a fresh program, and the
// controller on the line either as the simulator's engine or as a scripted peer that answers each
// byte of the PC by its index. Every byte the PC sends is recorded with its time.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "platform/serial/serial_peer.h"
#include "protocol/control.h"
#include "sim/engine.h"
#include "tests/queued_peer.h"
#include "tests/recording_peer.h"
#include "tests/sim/even_table.h"
#include "tests/tool/editor_fixture.h"
#include "tool/control/control_state.h"
#include "tool/startup.h"

namespace tool::testing {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kReadyInPosition = protocol::STATUS_READY | protocol::STATUS_IN_POSITION;

// A controller that answers byte k of the PC with what the test set for k, every other byte with
// `others` (nothing unless set), and says what the test tells it to at once.
class ScriptedControlPeer final : public testing_support::QueuedPeer {
 public:
  void AnswerAt(std::size_t index, Bytes answer) { answers_[index] = std::move(answer); }
  void AnswerOthers(std::function<Bytes(std::uint8_t)> others) { others_ = std::move(others); }
  void Say(const Bytes& bytes) { pending_.insert(pending_.end(), bytes.begin(), bytes.end()); }
  // The position-count query of a controller with mode character `mode`, count digits and the
  // status byte after it, as the first exchange of the line.
  void AnswerQuery(std::uint8_t mode, std::uint8_t d2, std::uint8_t d1, std::uint8_t d0,
                   std::uint8_t status) {
    AnswerAt(0, {'c'});
    AnswerAt(1, {mode});
    AnswerAt(2, {d2});
    AnswerAt(3, {d1});
    AnswerAt(4, {d0});
    AnswerAt(5, {status});
  }

  void Receive(std::uint8_t byte, std::uint64_t) override {
    const std::size_t index = count_++;
    if (const auto it = answers_.find(index); it != answers_.end()) return Say(it->second);
    if (others_) Say(others_(byte));
  }

 private:
  std::map<std::size_t, Bytes> answers_;
  std::function<Bytes(std::uint8_t)> others_;
  std::size_t count_ = 0;
};

using testing_support::RecordingPeer;

class ControlFixtureBase : public EditorFixtureBase {
 protected:
  explicit ControlFixtureBase(const BuildProfile& profile) : EditorFixtureBase(profile) {
    port.set_peer(&line);
    OpenToolPort();
  }
  ~ControlFixtureBase() { port.set_peer(nullptr); }

  sim::Engine& StartEngine(sim::Options options = {}) {
    options.address_char = profile().address_char;
    engine = std::make_unique<sim::Engine>(options);
    line.set_inner(engine.get());
    return *engine;
  }
  ScriptedControlPeer& StartScripted() {
    line.set_inner(&scripted);
    return scripted;
  }
  // A table of `count` evenly spread positions in the engine, with its start mode.
  void StoreEvenTable(int count, int start_mode = 0) {
    engine->model().StoreTable(sim::testing::EvenTable(count, start_mode));
  }

  // Every byte the PC sent, and those from `from` on.
  Bytes Sent(std::size_t from = 0) const {
    Bytes bytes;
    for (std::size_t i = from; i < line.sent().size(); ++i) bytes.push_back(line.sent()[i].byte);
    return bytes;
  }
  std::size_t SentCount() const { return line.sent().size(); }
  bool Beeped() const {
    for (unsigned tone : terminal.tones())
      if (tone == 200) return true;
    return false;
  }
  // A left press on an absolute cell, after a move there, and the release.
  void Click(int col, int row) {
    terminal.PushMouse(0, col, row);
    terminal.PushClick(col, row);
  }

  // Polls quietly until `ready` holds, then runs `next`, which goes on with the script: nothing may
  // be queued behind this step, as it queues itself again at the end of the script.
  void When(std::function<bool()> ready, std::function<void()> next) {
    std::function<void()>& step = waits_.emplace_back();
    step = [this, &step, ready = std::move(ready), next = std::move(next)] {
      if (ready()) return next();
      terminal.PushQuietPoll();
      terminal.PushAction(step);
    };
    terminal.PushAction(step);
  }
  // Goes on once a move has ended and the controller reports the axis in position.
  void WhenInPosition(std::function<void()> next) {
    When([this] { return (Control().status & protocol::STATUS_IN_POSITION) != 0; }, std::move(next));
  }

  RecordingPeer line;
  ScriptedControlPeer scripted;
  std::unique_ptr<sim::Engine> engine;

 private:
  std::list<std::function<void()>> waits_;
};

class ControlFixture : public ::testing::Test, public ControlFixtureBase {
 protected:
  ControlFixture() : ControlFixtureBase(kQtamProfile) {}
};

class ControlModelFixture : public ::testing::TestWithParam<const BuildProfile*>, public ControlFixtureBase {
 protected:
  ControlModelFixture() : ControlFixtureBase(*GetParam()) {}
};

}  // namespace tool::testing
