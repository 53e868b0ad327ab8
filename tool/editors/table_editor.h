#pragma once
// The table-parameter screen (both builds): position width, count direction, start mode, table
// type, travel to the position centre, distribution, number of positions and of turns of the working
// table block, with the largest position value the turns give; the angle table opens from it.

namespace tool {

// Runs the screen until Esc. The first run in a session builds it; later runs show it again as it
// was left, with the same field selected.
void TableEditorRun();

}  // namespace tool
