#include <QApplication>

#include <cstdio>

#include "AppShell.h"
#include "CommandLine.h"
#include "ScreenDensity.h"
#include "WertspiegelFrmMain.h"

int main(int argc, char* argv[])
{
    // Read before QApplication, which needs a display: --help and --version must not.
    QStringList Arguments;
    for (int I = 0; I < argc; ++I)
        Arguments << QString::fromLocal8Bit(argv[I]);
    const TCommandLine CommandLine = ParseCommandLine(Arguments);
    if (CommandLine.Done) {
        std::fputs(CommandLine.Output.toLocal8Bit().constData(), stdout);
        std::fputs(CommandLine.Error.toLocal8Bit().constData(), stderr);
        return CommandLine.ExitCode;
    }

    // The windows scale themselves to the screen's density; Qt must not again.
    ScreenDensity::DisableToolkitScaling();
    QApplication App(argc, argv);
    InitApplication(App);
    FormMain = new TFormMain;
    FormMain->show();
    const int Result = QApplication::exec();
    delete FormMain;
    FormMain = nullptr;
    return Result;
}
