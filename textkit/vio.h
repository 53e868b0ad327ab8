#pragma once
// Screen cells, video state, virtual screen, frames, shadows and the viewport.
#include <cstdint>
#include <string_view>

#include "platform/terminal/terminal.h"
#include "textkit/kit.h"

namespace textkit {

using Cell = platform::Cell;

inline constexpr std::uint16_t VIO_VIRTUAL = 10;
inline constexpr std::uint16_t VIO_SCREEN = 11;
inline constexpr int kBoxStyleCount = 20;

// Screen cells, absolute coordinates, no clipping. Texts stop at their end or at a NUL.
void VioPutAttr(int col, int row, std::uint8_t attr);
std::uint8_t VioGetAttr(int col, int row);
void VioPutChar(int col, int row, std::uint8_t ch);
std::uint8_t VioGetChar(int col, int row);
void VioPutCell(int col, int row, std::uint8_t ch, std::uint8_t attr);
Cell VioGetCell(int col, int row);
void VioPutString(int col, int row, std::string_view text);
void VioPutStringAttr(int col, int row, std::string_view text, std::uint8_t attr);
void VioFillAttr(std::uint8_t attr);
void VioFillChar(std::uint8_t ch);
void VioClear(std::uint8_t ch, std::uint8_t attr);
void VioFillRectAttr(int col, int row, int w, int h, std::uint8_t attr);
void VioFillRectChar(int col, int row, int w, int h, std::uint8_t ch);
void VioFillRect(int col, int row, int w, int h, std::uint8_t ch, std::uint8_t attr);
void VioPutRect(int col, int row, int w, int h, const Cell* cells);
void VioGetRect(int col, int row, int w, int h, Cell* cells);
// Scrolls the rectangle one line up or down, filling the freed line with blanks of attr.
void VioScrollUp(int col, int row, int w, int h, std::uint8_t attr);
void VioScrollDown(int col, int row, int w, int h, std::uint8_t attr);

// Video mode, page, cursor, palette.
void VioSetMode(int mode);
int VioGetMode();
int VioSetPage(int how, int page);
void VioSetCursorShape(int start, int end);
void VioSetCursor(int col, int row);
void VioGetCursor(int& col, int& row, int& start, int& end);
void VioSetPaletteRegister(int reg, int value);

// Virtual screen: a caller-owned buffer of 2000 cells (nullptr drops it).
int VioSetVirtualScreen(Cell* buffer);
int VioSelectTarget(std::uint16_t target);
int VioSaveScreen();
int VioRestoreScreen();

// Frames and shadows.
void VioBox(int col, int row, int w, int h, int style, std::uint8_t attr);
void VioShadow(int col, int row, int w, int h);

// Viewport, window-relative, clipped.
struct Viewport {
  std::uint16_t col = 0, row = 0, width = 80, height = 25;
  std::uint8_t attr = 7;  // ViewAttr
};
int ViewSet(int col, int row, int w, int h, std::uint8_t attr);
const Viewport& ViewGet();
void ViewPutAttr(int x, int y, std::uint8_t attr);
void ViewPutChar(int x, int y, std::uint8_t ch);
void ViewPutCell(int x, int y, std::uint8_t ch, std::uint8_t attr);
std::uint8_t ViewGetAttr(int x, int y);
std::uint8_t ViewGetChar(int x, int y);
Cell ViewGetCell(int x, int y);
void ViewPutString(int x, int y, std::string_view text);
void ViewPutStringAttr(int x, int y, std::string_view text, std::uint8_t attr);
void ViewFillRectAttr(int x, int y, int w, int h, std::uint8_t attr);
void ViewFillRectChar(int x, int y, int w, int h, std::uint8_t ch);
void ViewFillRect(int x, int y, int w, int h, std::uint8_t ch, std::uint8_t attr);
void ViewPutRect(int x, int y, int w, int h, const Cell* cells);
void ViewGetRect(int x, int y, int w, int h, Cell* cells);

}  // namespace textkit
