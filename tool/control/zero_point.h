#pragma once
// The zero-point adjustment: the controller takes the shaft's present position as its new zero
// point once the user confirms with Enter.

namespace tool {

// Called by the main menu; returns after a successful adjustment or on Esc. A failed adjustment is
// shown and the screen stays for another try.
void ZeroPointRun();

}  // namespace tool
