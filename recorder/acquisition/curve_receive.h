#pragma once
// Fetching the controller's recording of its last move into a curve record: address handshake,
// "k" answered by "K", "K", the 30 header bytes each echoed, the samples up to the end sign.
#include <string>

#include "controller/acquisition_profile.h"
#include "controller/curve_record.h"
#include "controller/curve_recording.h"
#include "recorder/acquisition/receive_feedback.h"
#include "recorder/acquisition/receive_texts.h"

namespace recorder::acquisition {

// What a receive needs of the recorder: the build's data, the texts of the selected language,
// the widgets it shows itself through, and the folder that keeps every received curve (none
// without --record-dir).
struct ReceiveSetup {
  controller::AcquisitionProfile profile;
  const ReceiveTexts& texts;
  ReceiveFeedback& feedback;
  const controller::CurveRecordDir* record_dir = nullptr;
  std::string* kept_as = nullptr;  // when given: the name the curve was kept under, empty if it was not
};

// 1 when a curve was received and computed, or the frame held no usable sample and the record was
// cleared; 0 after a failure box, with the record untouched (only the receive buffer changed).
// The receive is modal: it runs to its end without reading keys or the mouse.
int CurveReceive(controller::CurveRecord& record, const ReceiveSetup& setup);

}  // namespace recorder::acquisition
