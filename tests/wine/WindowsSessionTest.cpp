// The launcher that starts programs under Wine as a Windows session would: the
// program sees the session's variables and none of the Unix ones, its
// arguments as given, and the launcher returns its exit code.
//
// The test program is also the started one: with --dump FILE it writes its
// environment and arguments to FILE, one per line, and ends with 7.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

std::wstring SelfPath()
{
    wchar_t Path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, Path, MAX_PATH);
    return Path;
}

std::wstring Launcher()
{
    // The launcher must lie in the same folder as the test program.
    return std::filesystem::path(SelfPath()).replace_filename(L"WindowsSession.exe").wstring();
}

struct TSeen {
    DWORD ExitCode = 0;
    std::map<std::wstring, std::wstring> Environment; // names in upper case
    std::vector<std::wstring> Arguments;              // after --dump FILE
};

// Runs the launcher with Tail after its name; the started program is this one.
TSeen Launch(const std::wstring& Tail)
{
    TSeen Seen;
    wchar_t Temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, Temp);
    // The process id keeps test programs running at the same time from sharing a dump file.
    const std::wstring Dump = std::wstring(Temp) + L"wertspiegel-session-" + std::to_wstring(::GetCurrentProcessId());
    std::wstring Command = L"\"" + Launcher() + L"\" " + Tail;
    // %DUMP% stands for this program with --dump and the file. A Tail without it starts no dumping
    // child, so no file is written and both containers in the result stay empty.
    const std::size_t At = Command.find(L"%DUMP%");
    if (At != std::wstring::npos)
        Command.replace(At, 6, L"\"" + SelfPath() + L"\" --dump \"" + Dump + L"\"");
    STARTUPINFOW Startup{};
    Startup.cb = sizeof Startup;
    PROCESS_INFORMATION Child{};
    // As in the launcher: Wine's occasional ERROR_INTERNAL_ERROR is tried again for 2 s.
    bool Started = false;
    for (int Try = 0; Try < 10 && !Started; ++Try) {
        if (Try > 0)
            ::Sleep(200);
        // CreateProcessW may write into the command line, hence the mutable buffer. The null
        // environment hands on this process's own, including what SetUp put there.
        Started = ::CreateProcessW(nullptr, Command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Startup,
                                   &Child);
        if (!Started && ::GetLastError() != ERROR_INTERNAL_ERROR)
            break;
    }
    // ExitCode stays 0 here, which matches none of the codes the tests expect (7 and 125).
    if (!Started) {
        ADD_FAILURE() << "launcher not started: " << ::GetLastError();
        return Seen;
    }
    ::WaitForSingleObject(Child.hProcess, INFINITE);
    ::GetExitCodeProcess(Child.hProcess, &Seen.ExitCode);
    ::CloseHandle(Child.hThread);
    ::CloseHandle(Child.hProcess);
    // UTF-16 as written by Dump.
    std::ifstream In(std::filesystem::path(Dump), std::ios::binary);
    const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    // Bytes become whole wide characters, two bytes each on Windows. A file that could not be
    // opened gives an empty Text, and the loop below never runs.
    std::wstring Text(Bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(Text.data(), Bytes.data(), Text.size() * sizeof(wchar_t));
    bool InArguments = false;
    // Each line must end in a newline; a remainder without one is dropped. For "A=1\n--\nx\n" End
    // is 3, 6 and 8: one variable, the separator, one argument. Start is then 9 and the search
    // fails.
    for (std::size_t Start = 0, End; (End = Text.find(L'\n', Start)) != std::wstring::npos; Start = End + 1) {
        const std::wstring Line = Text.substr(Start, End - Start);
        if (Line == L"--") {
            InArguments = true;
        } else if (InArguments) {
            // Empty lines are kept, because an empty argument is one of the cases tested.
            Seen.Arguments.push_back(Line);
        } else if (const std::size_t Equals = Line.find(L'=', 1); Equals != std::wstring::npos) {
            // The search for the equals sign began at index 1, so "=C:=C:\x" splits at 3 into the
            // name "=C:" and the value "C:\x".
            std::wstring Name = Line.substr(0, Equals);
            for (wchar_t& C : Name)
                C = static_cast<wchar_t>(std::towupper(C));
            Seen.Environment[Name] = Line.substr(Equals + 1);
        }
    }
    In.close();
    std::error_code Ignored;
    std::filesystem::remove(Dump, Ignored);
    return Seen;
}

class WindowsSession : public ::testing::Test {
protected:
    // What Wine hands a Windows program from a Unix desktop session.
    void SetUp() override
    {
        // Set in the test's own process, from which the launcher inherits them; it is the launcher
        // that has to hold them back from its child.
        for (const auto& [Name, Value] : Unix)
            ::SetEnvironmentVariableW(Name, Value);
    }
    void TearDown() override
    {
        // A null value deletes the variable; a value it had before SetUp is not brought back.
        for (const auto& [Name, Value] : Unix)
            ::SetEnvironmentVariableW(Name, nullptr);
    }

    static constexpr std::pair<const wchar_t*, const wchar_t*> Unix[] = {
        {L"DISPLAY", L":0"},
        {L"WAYLAND_DISPLAY", L"wayland-0"},
        {L"QT_QPA_PLATFORM", L"offscreen"},
        {L"XDG_RUNTIME_DIR", L"/run/user/1000"},
        {L"XDG_SESSION_TYPE", L"x11"},
        {L"DBUS_SESSION_BUS_ADDRESS", L"unix:path=/run/user/1000/bus"},
        {L"HOME", L"/home/nutzer"},
        {L"LANG", L"de_DE.UTF-8"},
        {L"SHELL", L"/bin/bash"},
    };
};

TEST_F(WindowsSession, OnlyTheSessionsVariables)
{
    const TSeen Seen = Launch(L"%DUMP%");
    // 7 comes only from Dump, so it shows that the child ran and that its code came through; the
    // launcher's own failures give 125 or 126.
    EXPECT_EQ(Seen.ExitCode, 7u);
    for (const auto& [Name, Value] : Unix)
        EXPECT_EQ(Seen.Environment.count(Name), 0u) << std::filesystem::path(Name).string();
    // Launch stores names in upper case and the map compares exactly, so "Path" has to be looked
    // up as PATH.
    for (const wchar_t* Name : {L"SYSTEMROOT", L"PATH", L"TEMP", L"USERPROFILE", L"APPDATA", L"LOCALAPPDATA",
                                L"PROGRAMFILES", L"WINDIR", L"COMSPEC"})
        EXPECT_EQ(Seen.Environment.count(Name), 1u) << std::filesystem::path(Name).string();
    // Wine's own: without WINEPREFIX a child would look for another prefix.
    wchar_t Prefix[MAX_PATH] = {};
    if (::GetEnvironmentVariableW(L"WINEPREFIX", Prefix, MAX_PATH) > 0) {
        // An assertion rather than an expectation, since at() below would throw on a missing name.
        ASSERT_EQ(Seen.Environment.count(L"WINEPREFIX"), 1u);
        EXPECT_EQ(Seen.Environment.at(L"WINEPREFIX"), Prefix);
    }
}

TEST_F(WindowsSession, AddedVariablesAndArguments)
{
    // The arguments are parsed by the launcher, quoted again and parsed by the child, so each must
    // survive two readings. The last one reaches the command line as "C:\Pfad mit\\": the doubled
    // backslash before the closing quote reads as one, while a single one would escape the quote.
    // The "--" ends the assignments, and "" must arrive as an empty argument.
    const TSeen Seen = Launch(L"WERTSPIEGEL_PROBE=\"mit Leerzeichen\" -- %DUMP% eins \"zwei drei\" "
                              L"\"Prüfung ☃\\\"\" \"a\\\"b\" \"\" \"C:\\Pfad mit\\\\\"");
    EXPECT_EQ(Seen.ExitCode, 7u);
    ASSERT_EQ(Seen.Environment.count(L"WERTSPIEGEL_PROBE"), 1u);
    EXPECT_EQ(Seen.Environment.at(L"WERTSPIEGEL_PROBE"), L"mit Leerzeichen");
    EXPECT_EQ(Seen.Arguments,
              (std::vector<std::wstring>{L"eins", L"zwei drei", L"Prüfung ☃\"", L"a\"b", L"",
                                         L"C:\\Pfad mit\\"}));
}

TEST_F(WindowsSession, UsageWithoutProgram)
{
    // The launcher takes the sole argument as an assignment, which moves its index from 1 to 2,
    // equal to the count: no program is left and it returns 125.
    EXPECT_EQ(Launch(L"NAME=WERT").ExitCode, 125u);
}

int Dump(const wchar_t* File, int First, int Count, wchar_t** Arguments)
{
    std::wstring Text;
    if (wchar_t* Block = ::GetEnvironmentStringsW()) {
        for (const wchar_t* Entry = Block; *Entry; Entry += std::wcslen(Entry) + 1)
            Text += std::wstring(Entry) + L'\n';
        ::FreeEnvironmentStringsW(Block);
    }
    // Parts variables from arguments; Launch switches over at this line.
    Text += L"--\n";
    for (int I = First; I < Count; ++I)
        Text += std::wstring(Arguments[I]) + L'\n';
    // Binary mode matters: text mode would put a carriage return byte before each newline byte and
    // shift the two-byte characters after it.
    std::ofstream Out(std::filesystem::path(File), std::ios::binary);
    Out.write(reinterpret_cast<const char*>(Text.data()), static_cast<std::streamsize>(Text.size() * sizeof(wchar_t)));
    return 7;
}

} // namespace

int main(int argc, char** argv)
{
    int Count = 0;
    // Read from the wide command line, because argv is in the process's code page, which may have
    // no place for a character such as the snowman.
    wchar_t** Arguments = ::CommandLineToArgvW(::GetCommandLineW(), &Count);
    // Decided before the test framework starts: a child started with --dump must not run the
    // tests, which would launch further children. The count of 3 guarantees that the file name is
    // there, and the arguments to record begin after it.
    if (Arguments && Count >= 3 && std::wstring(Arguments[1]) == L"--dump")
        return Dump(Arguments[2], 3, Count, Arguments);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
