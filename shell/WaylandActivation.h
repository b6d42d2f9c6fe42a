// Activation on Wayland with the token of the user's last click.
#pragma once

#include <functional>

class QApplication;
class QWidget;

// From now on, on Wayland, notes every button press the program receives,
// whichever of its windows it went to, and calls OnPress later in the event
// loop; Qt itself drops a press on a window that a modal one blocks. Elsewhere
// does nothing.
void WatchButtonPresses(QApplication& App, std::function<void()> OnPress);

// Asks the compositor to activate Window with a token from the last button press,
// if that press went to the window that has the keys now. Qt asks with the serial
// of the last event it saw, after a click the release; mutter grants only the
// press's. Qt 6.8 still does so (seen in the protocol log under mutter 48, which
// then leaves the keys with the main window during a computation), so this is
// kept on every Qt version. False where this cannot be asked (not Wayland, no
// such press, no xdg_activation_v1): then Qt's own request is what remains.
bool ActivateFromLastPress(QWidget* Window);
