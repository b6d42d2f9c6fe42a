#pragma once
// What the command line asks of the system: its arguments as the user typed
// them, and whether a path names a file to hash. CommandLinePosix.cpp and
// CommandLineWindows.cpp, one per system.
#include <QString>

// Why Path is no file to hash, or an empty string when it is one.
QString NotTakenBecause(const QString& Path);
