#include "Start.h"

#include "CommandLine.h"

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
