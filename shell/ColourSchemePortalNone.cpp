/*
 * Answers at once with None, and destroys OnChange without ever calling it.
 */
#include "ColourSchemePortal.h"

TDesktopScheme PortalColourScheme()
{
    return TDesktopScheme::None;
}

void WatchPortalColourScheme(QObject*, std::function<void(TDesktopScheme)>) {}
