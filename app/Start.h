#pragma once
// What the start asks of the system before any window: where --help and
// --version are written, whether a display can be reached, and how a start
// that fails is told. StartPosix.cpp and StartWindows.cpp, one per system.
#include <QString>

#include <cstdio>

// A window program on Windows has no console of its own: one typed in cmd or
// PowerShell writes to the console it was started from. Output redirected to a
// file or pipe stays there. Elsewhere nothing to do.
void ConnectToCallersConsole();

// Text on standard output or error (Stream), in the console's own characters
// where it is one.
void PrintForUser(const QString& Text, std::FILE* Stream);

// True when Qt could reach no display and would abort: on systems whose
// display is named by the environment (DISPLAY, WAYLAND_DISPLAY). Windows
// always has its desktop.
bool DisplayUnreachable();

// Tells the user that the program cannot show its window (no display, or Qt's
// platform plugin missing) and ends with 1: a line on standard error, or on
// Windows, which gives a window program none, a message box. Safe inside Qt's
// message handler while QApplication starts.
[[noreturn]] void ExitStartFailed();
