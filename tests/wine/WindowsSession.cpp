// Starts a program under Wine as a Windows session starts it: with the
// variables that Windows gives every program (SystemRoot, Path, TEMP,
// USERPROFILE, APPDATA, ProgramFiles...) and none of the Unix ones that Wine
// hands on besides (DISPLAY, WAYLAND_DISPLAY, HOME, LANG, XDG_*, DBUS_*, QT_*).
// Wine's own WINE* variables stay; Wine's X11 driver finds its display in the
// Unix environment, which a child keeps.
//
//   WindowsSession.exe [NAME=VALUE...] [--] PROGRAM [ARGUMENT...]
//
// NAME=VALUE adds a variable (a test's own settings). The program gets this
// process's standard handles; its exit code is returned.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

namespace {

// What a Windows 10 session gives a program started from Explorer.
const wchar_t* const SessionNames[] = {
    L"ALLUSERSPROFILE", L"APPDATA", L"CommonProgramFiles", L"CommonProgramFiles(x86)", L"CommonProgramW6432",
    L"COMPUTERNAME", L"ComSpec", L"HOMEDRIVE", L"HOMEPATH", L"LOCALAPPDATA", L"LOGONSERVER",
    L"NUMBER_OF_PROCESSORS", L"OS", L"Path", L"PATHEXT", L"PROCESSOR_ARCHITECTURE", L"PROCESSOR_IDENTIFIER",
    L"PROCESSOR_LEVEL", L"PROCESSOR_REVISION", L"ProgramData", L"ProgramFiles", L"ProgramFiles(x86)",
    L"ProgramW6432", L"PUBLIC", L"SESSIONNAME", L"SystemDrive", L"SystemRoot", L"TEMP", L"TMP", L"USERDOMAIN",
    L"USERNAME", L"USERPROFILE", L"windir",
};

std::wstring Upper(std::wstring Text)
{
    std::transform(Text.begin(), Text.end(), Text.begin(), [](wchar_t C) { return std::towupper(C); });
    return Text;
}

bool Kept(const std::wstring& Name)
{
    const std::wstring Key = Upper(Name);
    // "=C:" and the like hold each drive's current folder; Wine's own stay too.
    if (Key.rfind(L"=", 0) == 0 || Key.rfind(L"WINE", 0) == 0)
        return true;
    return std::any_of(std::begin(SessionNames), std::end(SessionNames),
                       [&](const wchar_t* Session) { return Upper(Session) == Key; });
}

// One argument as CommandLineToArgvW and the C runtime read it back.
std::wstring Quoted(const std::wstring& Argument)
{
    if (!Argument.empty() && Argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return Argument;
    std::wstring Result = L"\"";
    std::size_t Backslashes = 0;
    for (const wchar_t C : Argument) {
        if (C == L'\\') {
            ++Backslashes;
            continue;
        }
        Result.append(C == L'"' ? 2 * Backslashes + 1 : Backslashes, L'\\');
        Backslashes = 0;
        Result += C;
    }
    Result.append(2 * Backslashes, L'\\');
    return Result + L"\"";
}

} // namespace

int main()
{
    int Count = 0;
    wchar_t** Arguments = CommandLineToArgvW(GetCommandLineW(), &Count);
    if (!Arguments)
        return 125;
    // Sorted without regard to case, as Windows keeps an environment block.
    const auto Less = [](const std::wstring& A, const std::wstring& B) { return Upper(A) < Upper(B); };
    std::map<std::wstring, std::wstring, decltype(Less)> Environment(Less);
    if (wchar_t* Block = GetEnvironmentStringsW()) {
        for (const wchar_t* Entry = Block; *Entry; Entry += std::wcslen(Entry) + 1) {
            const std::wstring Text(Entry);
            const std::size_t Equals = Text.find(L'=', 1); // "=C:=C:\..." starts with one
            if (Equals != std::wstring::npos && Kept(Text.substr(0, Equals)))
                Environment[Text.substr(0, Equals)] = Text.substr(Equals + 1);
        }
        FreeEnvironmentStringsW(Block);
    }
    int First = 1;
    for (; First < Count; ++First) {
        const std::wstring Argument(Arguments[First]);
        if (Argument == L"--") {
            ++First;
            break;
        }
        const std::size_t Equals = Argument.find(L'=');
        if (Equals == std::wstring::npos || Equals == 0)
            break;
        Environment[Argument.substr(0, Equals)] = Argument.substr(Equals + 1);
    }
    if (First >= Count) {
        std::fputws(L"Usage: WindowsSession.exe [NAME=VALUE...] [--] PROGRAM [ARGUMENT...]\n", stderr);
        return 125;
    }
    std::wstring CommandLine;
    for (int I = First; I < Count; ++I)
        CommandLine += (I > First ? L" " : L"") + Quoted(Arguments[I]);
    std::wstring Block;
    for (const auto& [Name, Value] : Environment)
        Block += Name + L"=" + Value + L'\0';
    Block += L'\0';

    STARTUPINFOW Startup{};
    Startup.cb = sizeof Startup;
    Startup.dwFlags = STARTF_USESTDHANDLES;
    Startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    Startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    Startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION Child{};
    // Wine now and then refuses a start with ERROR_INTERNAL_ERROR (seen once in
    // a fresh prefix); Windows has no such refusal. Tried again for 2 s.
    bool Started = false;
    for (int Try = 0; Try < 10 && !Started; ++Try) {
        if (Try > 0)
            Sleep(200);
        Started = CreateProcessW(nullptr, CommandLine.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                                 Block.data(), nullptr, &Startup, &Child);
        if (!Started && GetLastError() != ERROR_INTERNAL_ERROR)
            break;
    }
    if (!Started) {
        std::fwprintf(stderr, L"WindowsSession: %ls cannot be started (error %lu)\n", Arguments[First],
                      GetLastError());
        return 126;
    }
    LocalFree(Arguments);
    WaitForSingleObject(Child.hProcess, INFINITE);
    DWORD Code = 1;
    GetExitCodeProcess(Child.hProcess, &Code);
    CloseHandle(Child.hThread);
    CloseHandle(Child.hProcess);
    return static_cast<int>(Code);
}
