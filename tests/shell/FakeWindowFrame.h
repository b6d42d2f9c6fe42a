#pragma once
// A window frame under the test's control, linked in place of the windowing
// system's (WindowFrame.h): the frame a window manager has announced, whether
// Qt's own margins count as final, and a native event that announces a change.
#include <QMargins>

#include <optional>

namespace FakeWindowFrame {

// The frame announced so far; nullopt before the window manager has framed the window.
inline std::optional<QMargins> Announced;
// As on X11: Qt's margins are only a guess until the window manager announces its frame.
inline bool QtMarginsFinal = false;
// The native event type that FrameMayHaveChanged answers with true.
inline constexpr char ChangeEvent[] = "wertspiegel-frame-changed";

} // namespace FakeWindowFrame
