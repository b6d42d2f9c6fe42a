#pragma once
// What the start asks of the system before any window: where DLLs come from,
// how a running copy makes itself known, where --help and --version are
// written, whether a display can be reached, how a start that fails is told,
// which folder the program stays in and that it starts no D-Bus of its own.
// StartPosix.cpp and StartWindows.cpp, one per system.
#include <QString>
#include <QtGlobal>

#include <cstdio>

// Windows looks for a DLL that it finds nowhere else in the current folder
// too, which is the checked file's folder (Downloads, a USB stick) when the
// program is started on a file from Explorer: taken out of the search, with
// PATH, before anything is loaded on demand. Elsewhere nothing to do.
void KeepDllSearchToTheSystem();

// On Windows the installer and the uninstaller must not replace or remove the
// files of a running copy: the program holds a named mutex ("Wertspiegel.Running",
// in its session's and in the global namespace, the name that
// resources/Wertspiegel.nsi looks for) until it ends. Elsewhere nothing to do.
void MarkRunning();

// Once the working folder has served a relative file argument: on Windows the
// program moves to its own folder, so that nothing holds the one it was
// started in (a USB stick can be ejected while the program runs). Elsewhere
// the working folder stays.
void LeaveWorkingFolder();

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

// Whether Qt's message while QApplication starts means that it cannot go on:
// its fatal message, and on Windows already its word that the platform plugin
// is missing or does not load (a warning or an information message), after
// which Qt would show a box of its own in English before its fatal message.
bool StartCannotGoOn(QtMsgType Type, const char* Category, const QString& Message);

// In a session without a D-Bus session bus, libdbus would start a bus of its
// own (where dbus-launch is installed) and note its address under ~/.dbus. The
// program writes nothing, so there it goes without D-Bus: the address is set,
// before Qt starts, to one where no bus can be, which fails at once.
// Accessibility and the desktop's portals need the session's own bus anyway.
// Windows and macOS have no such bus: nothing to do.
void StartNoBusOfItsOwn();

// Tells the user that the program cannot show its window (no display, or Qt's
// platform plugin missing) and ends with 1: a line on standard error, or on
// Windows, which gives a window program none, a message box. Safe inside Qt's
// message handler while QApplication starts.
[[noreturn]] void ExitStartFailed();
