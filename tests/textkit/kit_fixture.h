#pragma once
// A fresh kit for each test: a memory terminal, a fake clock and a kit session bound to them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/fake_clock.h"
#include "platform/testing/memory_terminal.h"
#include "textkit/input.h"
#include "textkit/kit.h"
#include "textkit/vio.h"

namespace textkit::testing {

// Every cell of the current output area, row after row.
inline std::vector<Cell> Snapshot() {
  std::vector<Cell> cells(platform::kScreenCells);
  VioGetRect(0, 0, platform::kScreenCols, platform::kScreenRows, cells.data());
  return cells;
}

class KitFixture : public ::testing::Test {
 protected:
  KitFixture() : session_(terminal, clock) {}

  // The characters of a screen row of the shown page (CP437 bytes).
  std::string RowText(int row) const { return terminal.Row(row); }
  // The same with trailing blanks removed.
  std::string RowTrimmed(int row) const {
    std::string text = terminal.Row(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  std::string Text(int col, int row, int len) const { return terminal.Text(col, row, len); }
  std::uint8_t CharAt(int col, int row) const { return terminal.CharAt(col, row); }
  std::uint8_t AttrAt(int col, int row) const { return terminal.AttrAt(col, row); }
  // The cell as the shown page holds it: attribute high byte, character low byte.
  Cell CellAt(int col, int row) const {
    return static_cast<Cell>(AttrAt(col, row) << 8 | CharAt(col, row));
  }

  platform::MemoryTerminal terminal;
  platform::FakeClock clock;

 private:
  KitSession session_;
};

}  // namespace textkit::testing
