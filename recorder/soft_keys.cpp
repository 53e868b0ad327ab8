/*
 * Turns pointer presses and keystrokes into soft key indexes and draws a key down and up around
 * its action. ButtonFromEvent waits for one event and SoftKeyFromEvent sorts it, by position for a
 * press and by key code otherwise. PressKey and ReleaseKey belong in pairs, since the first hides
 * the pointer and the second shows it again.
 */
#include "recorder/soft_keys.h"

#include "base/cp437.h"
#include "recorder/display/button_hit.h"

namespace recorder {

namespace {

constexpr int kDigitKeys = 8;  // "1" .. "8" and F1 .. F8 stand for keys 3 .. 10

// Position 0 becomes 8, speed 1 becomes 9 and lag 2 becomes 10.
int PlotAreaZoomKey(int index) { return index + SOFT_KEY_ZOOM_POSITION; }

int KeyAtPointer(const textkit::Event& event, const LoopSoftKeys& keys) {
  for (int i = 0; i <= kLastMainKey; ++i)
    if (ButtonHit(keys[static_cast<std::size_t>(i)], event.x, event.y))
      return i <= SOFT_KEY_LAG_PLOT ? PlotAreaZoomKey(i) : i;
  return kNoSoftKey;
}

// Fixed keys are tried before the hot-key letters, so a digit from 1 to 8 never reaches the loop;
// "3" gives 3 + 2 = 5, SOFT_KEY_SHOW_K1.
int KeyOfKeystroke(std::uint16_t key, const LoopSoftKeys& keys) {
  if (key == textkit::KEY_ESC) return SOFT_KEY_END;
  if (key == textkit::KEY_F9) return kFiguresKey;
  if (key >= '1' && key < '1' + kDigitKeys) return kFirstBarKey + (key - '1');
  if (key >= textkit::KEY_F1 && key < textkit::KEY_F1 + kDigitKeys)
    return kFirstBarKey + (key - textkit::KEY_F1);
  for (int i = 0; i <= kLastMainKey; ++i)
    if (HotkeyMatches(keys[static_cast<std::size_t>(i)], key)) return i;
  return kNoSoftKey;
}

}  // namespace

Button ReturnKey(const SoftKeyTable& table, char language) {
  const Button& size_of = table[SOFT_KEY_RECEIVE_K1];
  return {kButtonUp, 0, 535, 328, size_of.w, size_of.h, language == 'e' ? CP437("CANCEL") : CP437("ZURUECK"),
          1};
}

bool KeyExists(int index, bool has_ramp_keys) {
  return has_ramp_keys || (index != SOFT_KEY_RAMP && index != SOFT_KEY_RESET);
}

LoopSoftKeys StartSoftKeys(const SoftKeyTable& table, char language, bool has_ramp_keys) {
  LoopSoftKeys keys{};
  for (std::size_t i = 0; i < table.size(); ++i) keys[i] = table[i];
  // The table has no entry for this last slot, so it is filled separately.
  keys[SOFT_KEY_RETURN] = ReturnKey(table, language);
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (!KeyExists(static_cast<int>(i), has_ramp_keys)) keys[i].inactive = 1;
  return keys;
}

int SoftKeyFromEvent(const textkit::Event& event, const LoopSoftKeys& keys) {
  if (event.code == textkit::EV_LEFT_DOWN) {
    if (const int key = KeyAtPointer(event, keys); key != kNoSoftKey) return key;
  }
  // A press that hit no key also ends here, as its code is not EV_KEY.
  if (event.code != textkit::EV_KEY) return kNoSoftKey;
  return KeyOfKeystroke(event.key, keys);
}

int ButtonFromEvent(const LoopSoftKeys& keys) {
  textkit::Event event;
  textkit::EventWait(event);
  return SoftKeyFromEvent(event, keys);
}

void PressKey(Button& key) {
  // The pointer is hidden before the key is redrawn and stays hidden until ReleaseKey.
  textkit::MouseHide();
  key.state = kButtonDown;
  GButton(key);
}

void ReleaseKey(Button& key, TypeAhead type_ahead) {
  key.state = kButtonUp;
  GButton(key);
  textkit::MouseShow();
  if (type_ahead == TypeAhead::Drop) textkit::KeyFlush();
}

}  // namespace recorder
