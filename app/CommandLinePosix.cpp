#include "CommandLine.h"

QStringList ProgramArguments(int Count, char* Values[])
{
    QStringList Arguments;
    for (int I = 0; I < Count; ++I)
        Arguments << QString::fromLocal8Bit(Values[I]);
    return Arguments;
}
