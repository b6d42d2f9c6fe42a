// Built where the Wayland client library is not: Qt's own activation stays.
#include "WaylandActivation.h"

void WatchButtonPresses(QApplication&, std::function<void()>) {}

bool ActivateFromLastPress(QWidget*)
{
    return false;
}
