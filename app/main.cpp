#include <QApplication>
#include <QDir>

#include <memory>
#include <utility>
#include <vector>

#include "AppShell.h"
#include "CommandLine.h"
#include "OpenWith.h"
#include "ScreenDensity.h"
#include "Start.h"
#include "WertspiegelFrmMain.h"

namespace {

// Qt's messages while QApplication starts: held back, since a platform plugin
// that cannot reach its display, or is missing, ends in qFatal (English text
// and an abort).
std::vector<std::pair<QtMsgType, QString>> StartMessages;
QtMessageHandler PreviousHandler = nullptr;

void StartHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (StartCannotGoOn(Type, Context.category, Message))
        ExitStartFailed();
    StartMessages.emplace_back(Type, Message);
}

} // namespace

int main(int argc, char* argv[])
{
    KeepDllSearchToTheSystem();
    // From the first moment: the process holds its DLLs from here on.
    MarkRunning();
    // Read before QApplication, which needs a display: --help and --version must not.
    const TCommandLine CommandLine = ParseCommandLine(ProgramArguments(argc, argv));
    if (CommandLine.Done) {
        ConnectToCallersConsole();
        PrintForUser(CommandLine.Output, stdout);
        PrintForUser(CommandLine.Error, stderr);
        return CommandLine.ExitCode;
    }
    if (DisplayUnreachable())
        ExitStartFailed();

    // The windows scale themselves to the screen's density; Qt must not again.
    ScreenDensity::DisableToolkitScaling();
    StartNoBusOfItsOwn();
    PreviousHandler = qInstallMessageHandler(StartHandler);
    QApplication App(argc, argv);
    qInstallMessageHandler(PreviousHandler);
    for (const auto& [Type, Message] : std::exchange(StartMessages, {}))
        qt_message_output(Type, QMessageLogContext(), Message);

    InitApplication(App);
    FormMain = new TFormMain;
    FormMain->show();
    ApplyFileArgument(FormMain, CheckFileArgument(CommandLine.Files, QDir::currentPath()));
    LeaveWorkingFolder();
    const int Result = QApplication::exec();
    delete FormMain;
    FormMain = nullptr;
    return Result;
}
