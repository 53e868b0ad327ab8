#pragma once
// The window layer's state for one kit session and the steps that the window operations share.
// Internal to the window layer's sources.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "textkit/kit_state.h"
#include "textkit/window.h"

namespace textkit {

inline constexpr std::uint16_t kWinMagic = 0x5746;    // a live window record
inline constexpr std::uint16_t kScreenMagic = 0x5753;  // the permanent screen record: no window
inline constexpr int kMaxShownWindows = kWinStackSize - 1;
// A cursor shape starting at this line (or with this bit set) is not shown.
inline constexpr int kHiddenCursorStart = 32;

// Window layer error codes, stored in ToolboxError.
inline constexpr std::uint16_t WIN_ERR_NOT_A_WINDOW = 1;
inline constexpr std::uint16_t WIN_ERR_OFF_SCREEN = 2;
inline constexpr std::uint16_t WIN_ERR_NO_MEMORY = 3;
inline constexpr std::uint16_t WIN_ERR_ARGUMENT = 4;
inline constexpr std::uint16_t WIN_ERR_TITLE_TOO_LONG = 5;
inline constexpr std::uint16_t WIN_ERR_DOES_NOT_FIT = 6;
inline constexpr std::uint16_t WIN_ERR_STACK_FULL = 7;
inline constexpr std::uint16_t WIN_ERR_NOT_ON_STACK = 8;

struct WinState {
  WinState();

  Fenster screen;                                   // entry 0: the whole screen
  std::array<Fenster*, kWinStackSize> stack{};     // entries 1..count: the shown windows, bottom to top
  int count = 0;
  std::vector<std::unique_ptr<Fenster>> records;    // every live record; WinEntfernen frees it here
  std::vector<Cell> swap;                           // empty until the first activation needs it
  int failing_allocations = 0;                      // injected allocation failures still to come
  bool fatal_report_running = false;
  int scheme_index = -1;                            // colour scheme, -1 while not chosen
};

// The window layer's part of the current kit session, fresh for each session.
WinState& Wins();

// Sets ToolboxError and gives 0, the refused result of the window operations.
int WinRefuse(std::uint16_t code);
// A live window record created by WinNeu (never the screen record).
bool WinIsLive(const Fenster* w);
// Takes one allocation from the injected failures; false means the allocation fails.
bool WinAllocationAllowed();
// Resizes a cell buffer, false when there is no memory for it.
bool WinAllocateCells(std::vector<Cell>& cells, int count);

// Geometry.
int InteriorCol(const Fenster& w);
int InteriorRow(const Fenster& w);
int InteriorWidth(const Fenster& w);
int InteriorHeight(const Fenster& w);
int CoveredWidth(const Fenster& w);
int CoveredHeight(const Fenster& w);
int TitlePlace(const Fenster& w);
int FrameStyle(const Fenster& w);

// Drawing and composing.
void DrawFrameAndTitle(const Fenster& w);
void SetViewportTo(const Fenster& w);
void ReapplyInteriorAttr(const Fenster& w);
void ApplyPendingChanges(Fenster& w);
void SaveActiveCursor();
void RestoreCursor(const Fenster& w);
void LiftWindow(Fenster& w);     // its cells into its saved area, the screen under it back
void PutBackWindow(Fenster& w);  // the screen under it into its saved area, its cells back
// Takes the first window of an overlap chain out from under the others: lifts them all top first,
// then puts back all but the first, whose cells stay in its saved area.
void LiftFromUnder(const std::vector<int>& chain);

// The stack.
int StackIndex(const Fenster* w);  // -1 when not on the stack
std::uint16_t OverlapMaskFor(const Fenster& w, int below);
// Indexes of the entries from b up that overlap entry b directly or through a chain, b included.
std::vector<int> OverlapChain(int b);
void RemoveFromStack(int b);
void PushOnStack(Fenster& w);

}  // namespace textkit
