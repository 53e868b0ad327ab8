/*
 * Picks one of two attribute tables for the run and sets the display up to match. ColourSetup
 * copies the table into the shared tool context, so it has to run before anything is drawn with
 * those roles.
 */
#include "tool/colours.h"

#include "textkit/message.h"
#include "textkit/vio.h"

namespace tool {

namespace {

// In each byte the high digit is the background and the low digit the foreground: 0x1E is
// foreground 14 on background 1. Background 5, as in 0x53, appears dark blue through the palette
// change below.
constexpr ColourRoles kColourRoles{
    .col_window = 0x53, .col_frame = 0x0F, .col_status = 0x57, .col_connector = 0x58,
    .col_field = 0x70, .col_selected = 0x1E, .col_help = 0x74, .col_notice = 0x0C,
    .col_file = 0x3F, .col_box = 0x47, .col_transfer = 0x4F, .col_transfer_text = 0x40,
    .col_menu = 0x4E, .col_menu_selected = 0x4F, .col_control = 0x17, .col_lamp = 0x1E,
    .col_lamp_alarm = 0x9C, .col_button_shadow = 0x15, .col_button_edge = 0x50};

constexpr ColourRoles kMonochromeRoles{
    .col_window = 0x07, .col_frame = 0x07, .col_status = 0x07, .col_connector = 0x07,
    .col_field = 0x70, .col_selected = 0x70, .col_help = 0x70, .col_notice = 0x0F,
    .col_file = 0x70, .col_box = 0x07, .col_transfer = 0x70, .col_transfer_text = 0x07,
    .col_menu = 0x07, .col_menu_selected = 0x0F, .col_control = 0x07, .col_lamp = 0x07,
    .col_lamp_alarm = 0x8F, .col_button_shadow = 0x07, .col_button_edge = 0x70};

// Colours 5 and 6 show dark blue and dark grey (the adapter's low-intensity bits) instead of
// magenta and brown.
constexpr int kDarkBlueRegister = 5, kDarkBlueValue = 8;
// 56 is 8 + 16 + 32, the low-intensity bits of blue, green and red together.
constexpr int kDarkGreyRegister = 6, kDarkGreyValue = 56;

}  // namespace

// Any mode other than 2 gets the colour table.
ColourRoles ColourRolesFor(int colour_mode) {
  return colour_mode == kMonochromeMode ? kMonochromeRoles : kColourRoles;
}

void ColourSetup(int colour_mode) {
  Tool().colours = ColourRolesFor(colour_mode);
  if (colour_mode == kMonochromeMode) {
    textkit::FarbSchemaSetIndex(textkit::kSchemeMonochrome);
    return;
  }
  textkit::VioSetPaletteRegister(kDarkBlueRegister, kDarkBlueValue);
  textkit::VioSetPaletteRegister(kDarkGreyRegister, kDarkGreyValue);
}

}  // namespace tool
