#pragma once
// The desktop's light or dark choice as the settings portal announces it
// (org.freedesktop.appearance color-scheme, which GNOME and Plasma both
// answer): ColourSchemePortalDBus.cpp over D-Bus, ColourSchemePortalNone.cpp where
// there is none (Windows).
#include <functional>

class QObject;

enum class TDesktopScheme { None, Dark, Light };

// What the portal says now (None where no portal runs or answers within a
// moment), and OnChange with each new choice while Owner lives, also once a
// portal that was not running starts.
TDesktopScheme PortalColourScheme();
void WatchPortalColourScheme(QObject* Owner, std::function<void(TDesktopScheme)> OnChange);
