#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "AppShell.h"
#include "CommandLine.h"
#include "OpenWith.h"
#include "ScreenDensity.h"
#include "WertspiegelFrmMain.h"

namespace {

// Qt's messages while QApplication starts: held back, since a platform plugin
// that cannot reach its display ends in qFatal (English text and SIGABRT).
std::vector<std::pair<QtMsgType, QString>> StartMessages;
QtMessageHandler PreviousHandler = nullptr;

void StartHandler(QtMsgType Type, const QMessageLogContext&, const QString& Message)
{
    if (Type == QtFatalMsg) {
        std::fputs(NoDisplayText().toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    StartMessages.emplace_back(Type, Message);
}

void ExitWithoutDisplay()
{
    std::fputs(NoDisplayText().toLocal8Bit().constData(), stderr);
    std::exit(1);
}

} // namespace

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
    if (NoDisplay([](const char* Name) { return std::getenv(Name); }))
        ExitWithoutDisplay();

    // The windows scale themselves to the screen's density; Qt must not again.
    ScreenDensity::DisableToolkitScaling();
    PreviousHandler = qInstallMessageHandler(StartHandler);
    QApplication App(argc, argv);
    qInstallMessageHandler(PreviousHandler);
    for (const auto& [Type, Message] : std::exchange(StartMessages, {}))
        qt_message_output(Type, QMessageLogContext(), Message);

    InitApplication(App);
    FormMain = new TFormMain;
    FormMain->show();
    ApplyFileArgument(FormMain, CheckFileArgument(CommandLine.Files, QDir::currentPath()));
    const int Result = QApplication::exec();
    delete FormMain;
    FormMain = nullptr;
    return Result;
}
