/*
 * Runs one receive from the controller as a sequence of steps behind a progress window: handshake,
 * request, frame, then optional keeping on disk. CurveReceive leaves at the first step that fails,
 * and every way out closes the window it opened. Keeping comes last and cannot change the result.
 */
#include "recorder/acquisition/curve_receive.h"

#include <string>
#include <vector>

#include "controller/curve_exchange.h"
#include "controller/curve_recording.h"
#include "recorder/acquisition/exchange_failure.h"
#include "recorder/acquisition/link.h"

namespace recorder::acquisition {
namespace {

// The failure path of every step: the box, then the window goes.
int Fail(const ReceiveSetup& setup, const FailureBox& box) {
  ShowExchangeFailure(setup.feedback, box);
  setup.feedback.CloseProgressWindow();
  return 0;
}

// A curve that cannot be kept in the recording folder is reported; the receive itself stands.
void KeepReceived(const ReceiveSetup& setup, const controller::CurveRecord& record, std::span<const std::uint8_t> frame) {
  const controller::CurveRecordDir::Kept kept = setup.record_dir->Keep(record, frame);
  // The name is emptied on failure, so the caller does not go on with one left from an earlier
  // receive.
  if (setup.kept_as != nullptr) *setup.kept_as = kept.saved ? kept.name : std::string();
  if (!kept.saved)
    setup.feedback.ShowFailureBox({{setup.texts.not_saved, kept.name, kept.saved.error()}, setup.texts.ok});
}

}  // namespace

int CurveReceive(controller::CurveRecord& record, const ReceiveSetup& setup) {
  const ReceiveTexts& texts = setup.texts;
  setup.feedback.OpenProgressWindow(texts.receiving_1, texts.receiving_2);
  // AddressHandshake has already shown its own box, so going through Fail here would show a second
  // one.
  if (!AddressHandshake(setup.profile.address_char, ReceiveHandshakeBoxes(texts), setup.feedback)) {
    setup.feedback.CloseProgressWindow();
    return 0;
  }
  if (!controller::RequestCurveFrame()) return Fail(setup, WrongSignBox(texts));
  const std::optional<std::vector<std::uint8_t>> frame = controller::ReceiveCurveFrame(
      record, setup.profile.lag_formula,
      [&] { setup.feedback.ShowComputingLines(texts.computing_1, texts.computing_2); });
  if (!frame) return Fail(setup, TimeOutBox(texts));
  // Closed before keeping, so that a box about an unsaved curve does not come up over the progress
  // window.
  setup.feedback.CloseProgressWindow();
  if (setup.record_dir != nullptr) KeepReceived(setup, record, *frame);
  return 1;
}

}  // namespace recorder::acquisition
