/*
 * Sends a window the WM_DELETE_WINDOW message over an X connection opened just for this call,
 * leaving the closing to the window's own program.
 */
#include "tests/recorder_e2e/close_request.h"

#include <X11/Xlib.h>

namespace e2e {

bool RequestWindowClose(const std::string& display, const std::string& window_id) {
  Display* connection = XOpenDisplay(display.c_str());
  if (connection == nullptr) return false;
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = std::stoul(window_id);
  request.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
  request.xclient.format = 32;
  request.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
  request.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window.
  XSendEvent(connection, request.xclient.window, False, NoEventMask, &request);
  XCloseDisplay(connection);  // sends what is queued
  return true;
}

}  // namespace e2e
