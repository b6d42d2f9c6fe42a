#pragma once
// The program's command line, read before any window or display is needed, so
// that --help and --version answer on a machine without a desktop.
#include <QString>
#include <QStringList>

#include <functional>

struct TCommandLine {
    // Set when the program is to end without a window: help or version printed,
    // or the command line refused.
    bool Done = false;
    int ExitCode = 0;
    QString Output; // for standard output
    QString Error;  // for standard error
    QStringList Files; // the file arguments, as given
};

// What the program starts with: the file argument as an absolute path to take,
// or a warning that names it and says why it is not taken. Both empty without one.
struct TFileArgument {
    QString Path;
    QString Warning;
};

// The arguments as the user gave them, the program first: on Windows from the
// UTF-16 command line, since argv holds them in the ANSI code page.
QStringList ProgramArguments(int Count, char* Values[]);

// Arguments: as QCoreApplication::arguments() gives them, the program first.
TCommandLine ParseCommandLine(const QStringList& Arguments);

// Files: TCommandLine::Files; WorkingDirectory: what a relative path starts from.
TFileArgument CheckFileArgument(const QStringList& Files, const QString& WorkingDirectory);

QString HelpText();
QString VersionText();

// Decided before Qt starts, whose platform plugin would abort the program: true
// when Qt is to use its default (X11) platform and no display is named at all.
// Environment: looks a name up, nullptr when it is not set.
bool NoDisplay(const std::function<const char*(const char*)>& Environment);
// The one line on standard error when no display can be reached.
QString NoDisplayText();
