#include <QApplication>
#include <QDir>
#include <QFileInfo>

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

// In a session without a D-Bus session bus, libdbus would start a bus of its
// own (where dbus-launch is installed) and note its address under ~/.dbus. The
// program writes nothing, so there it goes without D-Bus: an address where no
// bus can be fails at once. Accessibility and the desktop's portals need the
// session's own bus anyway.
void StartNoBusOfItsOwn()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QString Runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!Runtime.isEmpty() && QFileInfo::exists(Runtime + QStringLiteral("/bus")))
        return; // the session's bus where libdbus looks first
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
#endif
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
