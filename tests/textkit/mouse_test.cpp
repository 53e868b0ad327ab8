/*
 * Drives the mouse calls against a memory terminal and checks the results they return together
 * with the driver's state. The driver is reset by the first operation that needs it, so no
 * explicit reset is required before showing the cursor. Coordinates, press counters and the saved
 * state persist between calls, so the order of the calls within a test matters.
 */
#include <gtest/gtest.h>

#include <array>

#include "tests/textkit/kit_fixture.h"
#include "textkit/input.h"

namespace textkit {
namespace {

using testing::KitFixture;

class MouseTest : public KitFixture {
 protected:
  std::array<int, 3> Status() {
    // Starting at -1 exposes an output that the call fails to write.
    int buttons = -1, x = -1, y = -1;
    MouseStatus(buttons, x, y);
    return {buttons, x, y};
  }
  std::array<int, 4> Press(int button) {
    int status = -1, count = -1, x = -1, y = -1;
    MousePress(button, status, count, x, y);
    return {status, count, x, y};
  }
};

TEST_F(MouseTest, WithoutADriverEveryOperationGivesItsNamedResult) {
  terminal.set_mouse_present(false);
  EXPECT_EQ(MouseHide(), 1);  // the first operation resets the driver
  EXPECT_EQ(MouseShow(), 0);
  EXPECT_EQ(MouseReset(), 255);
  EXPECT_FALSE(MouseUsed());
  EXPECT_EQ(MouseSaveState(), 0);
  EXPECT_EQ(MouseRestoreState(), 0);
  EXPECT_EQ(MouseTextCoordinates(0), 1) << "nothing changes without a driver";
  EXPECT_EQ(Status(), (std::array{0, 0, 0}));
  EXPECT_FALSE(terminal.mouse_cursor_visible());
}

TEST_F(MouseTest, TheDriverIsResetOnceAndItsCursorShownAndHiddenByState) {
  EXPECT_EQ(MouseShow(), 1);
  EXPECT_TRUE(MouseUsed());
  EXPECT_TRUE(terminal.mouse_cursor_visible());
  EXPECT_EQ(MouseReset(), 2);
  // Had the second reset reached the driver, the cursor would be hidden again.
  EXPECT_TRUE(terminal.mouse_cursor_visible()) << "a second reset must not reset the driver";
  EXPECT_EQ(MouseShow(), 0);
  EXPECT_EQ(MouseHide(), 0);
  EXPECT_FALSE(terminal.mouse_cursor_visible());
  EXPECT_EQ(MouseHide(), 1);
}

TEST_F(MouseTest, PositionsAreTextCellsUntilTextCoordinatesAreSwitchedOff) {
  MouseSetPosition(12, 5);
  EXPECT_EQ(Status(), (std::array{0, 12, 5}));
  // The call returns the mode now in force, not the previous one.
  EXPECT_EQ(MouseTextCoordinates(0), 0);
  EXPECT_EQ(Status(), (std::array{0, 96, 40}));
  MouseSetPosition(300, 200);
  EXPECT_EQ(Status(), (std::array{0, 300, 200}));
  EXPECT_EQ(MouseTextCoordinates(7), 0) << "other modes change nothing";
  EXPECT_EQ(MouseTextCoordinates(1), 1);
  // Pixels are divided by 8 and rounded down: 300 gives 37 and 200 gives 25.
  EXPECT_EQ(Status(), (std::array{0, 37, 25}));
}

TEST_F(MouseTest, PressesAreCountedPerButtonUntilAsked) {
  MouseReset();
  terminal.PushMouse(1, 3, 4);
  terminal.PushMouse(0, 3, 4);
  terminal.PushMouse(1, 9, 2);
  terminal.PushMouse(3, 10, 2);
  for (int i = 0; i < 4; ++i) terminal.KeyWaiting();  // one mouse change per poll
  // Button 0 was pressed at 3, 4 and at 9, 2; the change from 1 to 3 presses only button 1. Asking
  // clears the count but keeps the last place.
  EXPECT_EQ(Press(0), (std::array{3, 2, 9, 2}));
  EXPECT_EQ(Press(0), (std::array{3, 0, 9, 2}));
  EXPECT_EQ(Press(1), (std::array{3, 1, 10, 2}));
  EXPECT_EQ(Status(), (std::array{3, 10, 2}));
}

TEST_F(MouseTest, ASavedDriverStateIsRestoredOnce) {
  EXPECT_EQ(MouseRestoreState(), 0) << "nothing saved yet";
  MouseShow();
  // Saved while the cursor is visible, so the restore must undo the hide that follows.
  EXPECT_EQ(MouseSaveState(), 1);
  MouseHide();
  EXPECT_EQ(MouseRestoreState(), 1);
  EXPECT_TRUE(terminal.mouse_cursor_visible());
  EXPECT_EQ(MouseRestoreState(), 0) << "the saved state is freed by the restore";
}

}  // namespace
}  // namespace textkit
