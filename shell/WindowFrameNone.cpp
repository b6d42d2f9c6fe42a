// Windowing systems whose frame Qt reports itself (Windows, Wayland's
// client-side frames): nothing to add to Qt's frame margins.
#include "WindowFrame.h"

std::optional<QMargins> WindowManagerFrame(const QWidget*)
{
    return std::nullopt;
}

bool QtFrameMarginsFinal()
{
    return true;
}

bool FrameMayHaveChanged(const QWidget*, const QByteArray&, void*)
{
    return false;
}
