#include "Start.h"

#include "CommandLine.h"

#include <QFileInfo>

#include <cstdlib>

void KeepDllSearchToTheSystem() {}

void MarkRunning() {}

void LeaveWorkingFolder() {}

void ConnectToCallersConsole() {}

void PrintForUser(const QString& Text, std::FILE* Stream)
{
    std::fputs(Text.toLocal8Bit().constData(), Stream);
}

bool DisplayUnreachable()
{
    return NoDisplay([](const char* Name) { return std::getenv(Name); });
}

void StartNoBusOfItsOwn()
{
#ifndef Q_OS_DARWIN
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QString Runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!Runtime.isEmpty() && QFileInfo::exists(Runtime + QStringLiteral("/bus")))
        return; // the session's bus where libdbus looks first
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
#endif
}

bool StartCannotGoOn(QtMsgType Type, const char*, const QString&)
{
    return Type == QtFatalMsg;
}

void ExitStartFailed()
{
    std::fputs(NoDisplayText().toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}
