#pragma once
// F9 on the main screen: the move figures of the curves present in a window over it, a column for
// K1, one for K2 and one for K2 - K1 when both are there. Esc or Enter closes it and the screen is
// as it was.
#include "controller/curve_record.h"
#include "recorder/acquisition/figure_texts.h"

namespace recorder {

// The curves present (nullptr for one that is not) and the window around the target.
void FiguresWindow(const controller::CurveRecord* k1, const controller::CurveRecord* k2, double window,
                   const acquisition::FigureTexts& texts);

}  // namespace recorder
