#pragma once
// The control screen's boxes: the error box with its OK button, the plain boxes of the inputs and
// confirmations, and the raised button faces drawn into them.
#include <string_view>

#include "textkit/input.h"
#include "textkit/window.h"

namespace tool {

// One message, centred under the error title, until a key or a press on OK; the type-ahead is
// dropped first so that a key pressed while the exchange ran does not close the box unseen.
void ControlErrorBox(std::string_view text);

// A shadowed box in col_box, made active; empty when it cannot be made.
textkit::ScopedWindow OpenControlBox(int column, int row, int width, int height);

// A button face of width × height '█' in col_box on a col_field edge one column wider and one row
// higher, with the '\' of its corner unless the screen is black-and-white.
void DrawButtonFace(int column, int row, int width, int height);

// Whether the event is a left press inside the absolute cells [first_column, last_column] ×
// [first_row, last_row].
bool LeftPressIn(const textkit::Event& event, int first_column, int last_column, int first_row, int last_row);

}  // namespace tool
