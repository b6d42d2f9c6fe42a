#include "Start.h"

#include <windows.h>

#include <io.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A standard handle that leads somewhere: a console, file or pipe that the
// caller gave. A window program started from Explorer or a console gets none.
bool Usable(DWORD Which)
{
    const HANDLE Handle = GetStdHandle(Which);
    return Handle && Handle != INVALID_HANDLE_VALUE && GetFileType(Handle) != FILE_TYPE_UNKNOWN;
}

} // namespace

void KeepDllSearchToTheSystem()
{
    // The program's folder, System32 and folders added by AddDllDirectory: Qt
    // loads its plugins by full path, and their DLLs lie beside the program.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    // The current folder out of the search of LoadLibrary calls that name
    // their own search (and of those on systems without the call above).
    SetDllDirectoryW(L"");
}

void MarkRunning()
{
    // The handles stay open until the process ends, which closes them, also
    // when it ends abnormally. The session's namespace is the one an installer
    // in this session sees (elevated or not), the global one is seen from the
    // other sessions (another user switched to). Either may fail (another
    // user's mutex of that name, which this user may not open): the other one
    // still tells.
    CreateMutexW(nullptr, FALSE, L"Local\\Wertspiegel.Running");
    CreateMutexW(nullptr, FALSE, L"Global\\Wertspiegel.Running");
}

void LeaveWorkingFolder()
{
    std::vector<wchar_t> Path(MAX_PATH);
    DWORD Length = 0;
    while ((Length = GetModuleFileNameW(nullptr, Path.data(), static_cast<DWORD>(Path.size()))) == Path.size())
        Path.resize(Path.size() * 2);
    if (Length == 0)
        return;
    std::wstring Folder(Path.data(), Length);
    Folder.erase(Folder.find_last_of(L'\\') + 1);
    SetCurrentDirectoryW(Folder.c_str());
}

void ConnectToCallersConsole()
{
    const bool Output = Usable(STD_OUTPUT_HANDLE), Error = Usable(STD_ERROR_HANDLE);
    if (Output && Error)
        return;
    // Fails where there is no console (started from Explorer: nothing to show)
    // and where the process has one already; CONOUT$ tells which.
    AttachConsole(ATTACH_PARENT_PROCESS);
    const HANDLE Console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (Console == INVALID_HANDLE_VALUE)
        return;
    CloseHandle(Console);
    if (!Output)
        std::freopen("CONOUT$", "w", stdout);
    if (!Error)
        std::freopen("CONOUT$", "w", stderr);
}

void PrintForUser(const QString& Text, std::FILE* Stream)
{
    if (Text.isEmpty())
        return;
    std::fflush(Stream);
    const HANDLE Handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(Stream)));
    // The console's code page (850 in German Windows) is not the ANSI one: its
    // UTF-16 call shows umlauts and quotation marks as they are. It writes to a
    // console only, and fails on a file or pipe, which get the ANSI bytes. Tried
    // first rather than asked with GetConsoleMode, which needs read access: the
    // CONOUT$ that ConnectToCallersConsole opens for the stream is write-only.
    DWORD Written = 0;
    if (Handle != INVALID_HANDLE_VALUE
        && WriteConsoleW(Handle, Text.utf16(), static_cast<DWORD>(Text.size()), &Written, nullptr))
        return;
    std::fputs(Text.toLocal8Bit().constData(), Stream);
}

bool DisplayUnreachable()
{
    return false;
}

void StartNoBusOfItsOwn() {}

bool StartCannotGoOn(QtMsgType Type, const char* Category, const QString& Message)
{
    // "Could not find the Qt platform plugin ...", a warning, or, where the
    // plugin is there but does not load (a DLL it needs missing, a damaged
    // file), "Could not load the Qt platform plugin ... even though it was
    // found.", which Qt 6.4 and 6.8 give only as information. Either comes
    // just before Qt's own box.
    return Type == QtFatalMsg
           || (Type != QtDebugMsg && Category && qstrcmp(Category, "qt.qpa.plugin") == 0
               && Message.startsWith(QLatin1String("Could not")));
}

void ExitStartFailed()
{
    // Qt's own message (English, on a standard error that is not there) would
    // reach nobody. Without its platform plugin Qt cannot show a window; the
    // system's box needs none.
    MessageBoxW(nullptr,
                L"Wertspiegel kann nicht gestartet werden: Die Anbindung an die Windows-Oberfläche "
                L"(platforms\\qwindows.dll) fehlt oder lässt sich nicht laden.\n\n"
                L"Bitte installieren Sie das Programm neu.",
                L"Wertspiegel", MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TASKMODAL);
    std::_Exit(1);
}
