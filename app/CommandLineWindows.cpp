#include "CommandLine.h"

#include <windows.h>
#include <shellapi.h>

QStringList ProgramArguments(int, char*[])
{
    QStringList Arguments;
    int Count = 0;
    LPWSTR* Values = CommandLineToArgvW(GetCommandLineW(), &Count);
    if (!Values)
        return Arguments;
    for (int I = 0; I < Count; ++I)
        Arguments << QString::fromWCharArray(Values[I]);
    LocalFree(Values);
    return Arguments;
}
