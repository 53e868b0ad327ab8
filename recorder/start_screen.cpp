#include "recorder/start_screen.h"

#include "graphics/primitives.h"
#include "recorder/display/graphics_layer.h"
#include "recorder/display/widgets.h"
#include "recorder/texts.h"
#include "textkit/input.h"

namespace recorder {

namespace {

constexpr int kRampKey = 11;
constexpr int kResetKey = 12;
constexpr int kFirstBarKey = 3;
constexpr int kLastMainKey = 16;

void Background() {
  graphics::FillRect(Screen(), PixelRect(0, 0, kVirtualWidth - 1, kVirtualHeight - 1),
                     TwoColourLook() ? kBlack : kLightGrey);
}

void Bars(const RecorderProfile& profile) {
  GBox(false, kRed, kWhite, 0, 0, 639, 17);
  GBox(false, kRed, kWhite, 0, 322, 639, 27);
  GText(false, kLightGrey, 4, 2, profile.banner);
}

// A panel of the right-hand side with its inverse title strip.
void TitledPanel(int y, int h, int title_x, MainText title) {
  GBox(false, kLightGrey, kWhite, 438, y, 189, h);
  GBox(true, kRed, kWhite, 438, y, 189, 14);
  GText(true, kLightGrey, title_x, y + 1, (*RecorderText().main)[title]);
}

void Legend(const RecorderProfile& profile) {
  GBox(false, kRed, kYellow, 438, 203, 189, 105);
  if (!profile.has_ramp_keys) return;
  for (int x : {528, 578}) graphics::DrawLine(Screen(), ScaleX(x), ScaleY(203), ScaleX(x), ScaleY(308), kLightGrey);
  graphics::DrawLine(Screen(), ScaleX(438), ScaleY(223), ScaleX(627), ScaleY(223), kLightGrey);
  const auto& main = *RecorderText().main;
  GText(false, kLightGrey, 439, 208, main[MAIN_LEGEND_HEAD]);
  int y = 228;
  for (MainText row : {MAIN_LEGEND_MAX_SPEED, MAIN_LEGEND_TARGET_SPEED, MAIN_LEGEND_LAG, MAIN_LEGEND_KV}) {
    GText(false, kLightGrey, 439, y, main[row]);
    y += 20;
  }
}

void RightHandPanel(const RecorderProfile& profile) {
  GPanel(false, kDarkGrey, kWhite, kBlack, 435, 20, 195, 290, 6);
  TitledPanel(23, 40, 500, MAIN_RECEIVE_TITLE);
  TitledPanel(66, 65, 500, MAIN_SHOW_TITLE);
  TitledPanel(134, 65, 490, MAIN_ZOOM_TITLE);
  Legend(profile);
}

bool KeyExists(const RecorderProfile& profile, int index) {
  return profile.has_ramp_keys || (index != kRampKey && index != kResetKey);
}

void SoftKeys(const RecorderProfile& profile) {
  const SoftKeyTable& keys = *RecorderText().soft_keys;
  for (int i = kFirstBarKey; i <= kLastMainKey; ++i)
    if (KeyExists(profile, i)) GButton(keys[static_cast<std::size_t>(i)]);
}

void WaitForEsc() {
  textkit::Event event;
  do textkit::EventWait(event);
  while (event.code != textkit::EV_KEY || event.key != textkit::KEY_ESC);
}

}  // namespace

void DrawStartScreen(const RecorderProfile& profile) {
  Background();
  Bars(profile);
  RightHandPanel(profile);
  SoftKeys(profile);
}

int ShowStartScreen(const RecorderProfile& profile) {
  if (GraphicsInit() == kClassNone) return 0;
  textkit::MouseReset();
  textkit::MouseSaveState();
  DrawStartScreen(profile);
  textkit::MouseTextCoordinates(0);
  SetHandCursor();
  textkit::MouseShow();
  WaitForEsc();
  textkit::MouseTextCoordinates(1);
  textkit::MouseHide();
  return 1;
}

}  // namespace recorder
