#pragma once
// Centring a window by its outer frame. The window system adds the frame
// only once the window is shown (and may tell its size later still), so a
// window centred before that is centred again each time the frame's size
// becomes known; a window the user has moved stays where it is.

#include "shell_services.h"

class QWidget;

namespace platform {

// left = (screen width - frame width) / 2, top likewise, in twips, turned
// into pixels once.
void centreFrameOnScreen(QWidget& window, ScreenSize screen);

}  // namespace platform
