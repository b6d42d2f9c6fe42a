#pragma once
// The program's command line, read before any window or display is needed, so
// that --help and --version answer on a machine without a desktop.
#include <QString>
#include <QStringList>

struct TCommandLine {
    // Set when the program is to end without a window: help or version printed,
    // or the command line refused.
    bool Done = false;
    int ExitCode = 0;
    QString Output; // for standard output
    QString Error;  // for standard error
};

// Arguments: as QCoreApplication::arguments() gives them, the program first.
TCommandLine ParseCommandLine(const QStringList& Arguments);

QString HelpText();
QString VersionText();
