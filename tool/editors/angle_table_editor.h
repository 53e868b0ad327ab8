#pragma once
// The angle table of the working table block in its own window over the table-parameter screen: with
// an even distribution the computed positions are only shown and paged, with a distribution
// according to table the user types them.

namespace tool {

// Prepares the angle table, shows the window and lets the user page or edit until Enter or Esc
// (view) or Esc (edit), then takes the window away; it is built on a session's first call only.
void AngleTableShow();

}  // namespace tool
