// Built where Qt's Wayland client has no private headers to reach its title
// bar (Debian 12, whose Qt 6.4 title bar draws no shadows), or no Wayland.
#include "WindowFrame.h"

QMargins QtFrameShadows(const QWindow*)
{
    return {};
}
