// What a path is, and the program's words for each kind it does not hash: the
// one list that the stream's open error and the command line's warning take,
// and this system's answer for a path of each kind made here. Plain GoogleTest,
// on Linux and under Wine.
#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FileProbes.h" // windows.h on Windows
#include "PathKind.h"

namespace {

struct TKindText {
    TPathKind Kind;
    const char* Text;
};

// Byte for byte what users read, after "Datei … kann nicht geöffnet werden. "
// or "Die Datei „…“ wurde nicht ausgewählt. ", and without the closing stop.
const TKindText KindTexts[] = {
    {TPathKind::File, ""},
    {TPathKind::Directory, "Es ist ein Verzeichnis und keine gewöhnliche Datei"},
    {TPathKind::Pipe, "Es ist eine Pipe und keine gewöhnliche Datei"},
    {TPathKind::Device, "Es ist ein Gerät und keine gewöhnliche Datei"},
    {TPathKind::Socket, "Es ist ein Socket und keine gewöhnliche Datei"},
    {TPathKind::Other, "Es ist keine gewöhnliche Datei"},
    {TPathKind::InUse, "Die Datei wird von einem anderen Programm verwendet"},
    {TPathKind::Missing, "Es gibt keine solche Datei"},
    {TPathKind::FolderDenied, "Der Zugriff auf den Ordner ist nicht erlaubt"},
};

TEST(PathKindText, EachKindItsWords)
{
    for (const TKindText& Row : KindTexts)
        EXPECT_EQ(PathKindText(Row.Kind), Row.Text) << "kind " << static_cast<int>(Row.Kind);
}

// The system's own reason, with its number, where it has no kind of ours.
TEST(PathKindText, UncheckedNamesTheSystemsError)
{
#ifdef _WIN32
    const TSystemError Error = ERROR_NOT_READY;
    const std::string Number = "21";
#else
    const TSystemError Error = ELOOP;
    const std::string Number = std::to_string(ELOOP);
#endif
    const std::string Reason = SystemErrorText(Error);
    ASSERT_FALSE(Reason.empty());
    EXPECT_EQ(PathKindText(TPathKind::Unchecked, Error),
              "Sie kann nicht geprüft werden (Fehler " + Number + ": " + Reason + ")");
}

// A path made in Dir, and what the system says it is.
struct TPathCase {
    const char* Name;
    std::function<std::string(const std::string& Dir)> Make;
    TPathKind Kind;
    TSystemError Error = 0; // for Unchecked
};

std::filesystem::path FolderPath(const std::string& Utf8)
{
    return std::u8string(Utf8.begin(), Utf8.end());
}

void WriteFile(const std::filesystem::path& Path)
{
    std::ofstream(Path, std::ios::binary) << "x";
}

#ifdef _WIN32
std::vector<TPathCase> PathCases()
{
    return {
        {"file beyond the ANSI code page",
         [](const std::string& Dir) {
             const std::string Path = Dir + "\\Prüfung Ελλάδα 中文.exe";
             WriteFile(FolderPath(Path));
             return Path;
         },
         TPathKind::File},
        {"file past 260 characters",
         [](const std::string& Dir) {
             // Made through extended paths, so that the making does not depend on what is tested.
             std::string Path = Dir;
             for (int I = 0; I < 3; ++I) {
                 Path += "\\" + std::string(100, static_cast<char>('a' + I));
                 ::CreateDirectoryW((L"\\\\?\\" + WidePath(Path)).c_str(), nullptr);
             }
             Path += "\\datei.exe";
             WriteFile(L"\\\\?\\" + WidePath(Path));
             return Path;
         },
         TPathKind::File},
        {"directory", [](const std::string& Dir) { return Dir; }, TPathKind::Directory},
        {"missing", [](const std::string& Dir) { return Dir + "\\fehlt.exe"; }, TPathKind::Missing},
        {"missing folder", [](const std::string& Dir) { return Dir + "\\fehlt\\datei.exe"; }, TPathKind::Missing},
        {"invalid name", [](const std::string& Dir) { return Dir + "\\a<b>.exe"; }, TPathKind::Missing},
    };
}
#else
std::vector<TPathCase> PathCases()
{
    return {
        {"file",
         [](const std::string& Dir) {
             WriteFile(FolderPath(Dir + "/datei.exe"));
             return Dir + "/datei.exe";
         },
         TPathKind::File},
        {"link to a file",
         [](const std::string& Dir) {
             WriteFile(FolderPath(Dir + "/datei.exe"));
             std::filesystem::create_symlink(Dir + "/datei.exe", Dir + "/verweis.exe");
             return Dir + "/verweis.exe";
         },
         TPathKind::File},
        {"directory", [](const std::string& Dir) { return Dir; }, TPathKind::Directory},
        {"fifo",
         [](const std::string& Dir) {
             ::mkfifo((Dir + "/pipe.exe").c_str(), 0600);
             return Dir + "/pipe.exe";
         },
         TPathKind::Pipe},
        {"device", [](const std::string&) { return std::string("/dev/null"); }, TPathKind::Device},
        {"socket",
         [](const std::string& Dir) {
             const std::string Path = Dir + "/sock.exe";
             ::close(BindSocketAt(Path)); // the name stays
             return Path;
         },
         TPathKind::Socket},
        {"missing", [](const std::string& Dir) { return Dir + "/fehlt.exe"; }, TPathKind::Missing},
        {"dangling link",
         [](const std::string& Dir) {
             std::filesystem::create_symlink(Dir + "/fehlt.exe", Dir + "/verweis.exe");
             return Dir + "/verweis.exe";
         },
         TPathKind::Missing},
        {"path through a file",
         [](const std::string& Dir) {
             WriteFile(FolderPath(Dir + "/datei.exe"));
             return Dir + "/datei.exe/inner.exe";
         },
         TPathKind::Missing},
        {"folder not to be looked into",
         [](const std::string& Dir) {
             std::filesystem::create_directory(Dir + "/zu");
             WriteFile(FolderPath(Dir + "/zu/datei.exe"));
             ::chmod((Dir + "/zu").c_str(), 0);
             return Dir + "/zu/datei.exe";
         },
         TPathKind::FolderDenied},
        {"links in a loop",
         [](const std::string& Dir) {
             std::filesystem::create_symlink(Dir + "/b.exe", Dir + "/a.exe");
             std::filesystem::create_symlink(Dir + "/a.exe", Dir + "/b.exe");
             return Dir + "/a.exe";
         },
         TPathKind::Unchecked, ELOOP},
        {"name too long", [](const std::string& Dir) { return Dir + "/" + std::string(300, 'n'); },
         TPathKind::Unchecked, ENAMETOOLONG},
    };
}
#endif

#ifndef _WIN32
// Path's kind as the user "nobody" sees it, from a child process; -1 where the
// child cannot become that user.
int KindAsNobody(const std::string& Path)
{
    const pid_t Child = ::fork();
    if (Child == 0) {
        TSystemError Ignored = 0;
        const bool Dropped = ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(Dropped ? static_cast<int>(KindOfPath(Path, Ignored)) : 255);
    }
    int Status = 0;
    if (Child < 0 || ::waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status) || WEXITSTATUS(Status) == 255)
        return -1;
    return WEXITSTATUS(Status);
}
#endif

class PathKindOfPath : public ::testing::TestWithParam<TPathCase> {
protected:
    void SetUp() override { Dir = MakeTestDir("wertspiegel-kind-"); }
    void TearDown() override
    {
#ifdef _WIN32
        const std::filesystem::path Folder(L"\\\\?\\" + WidePath(Dir));
#else
        const std::filesystem::path Folder = FolderPath(Dir);
#endif
        std::error_code Ignored;
        // A folder made unreadable must be readable again to be removed.
        for (const auto& Entry : std::filesystem::directory_iterator(Folder, Ignored))
            std::filesystem::permissions(Entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, Ignored);
        std::filesystem::remove_all(Folder, Ignored);
    }
    std::string Dir;
};

TEST_P(PathKindOfPath, AsTheSystemSays)
{
    const TPathCase& Case = GetParam();
#ifndef _WIN32
    if (Case.Kind == TPathKind::FolderDenied && ::geteuid() == 0) {
        // Root may look into every folder: a process without its rights looks.
        const std::string Path = Case.Make(Dir);
        const int Kind = KindAsNobody(Path);
        if (Kind < 0) {
            GTEST_SKIP() << "no user without root's rights to look as";
        }
        EXPECT_EQ(static_cast<TPathKind>(Kind), Case.Kind) << Path;
        return;
    }
#endif
    const std::string Path = Case.Make(Dir);
    TSystemError Error = 0;
    EXPECT_EQ(KindOfPath(Path, Error), Case.Kind) << Path;
    if (Case.Kind == TPathKind::Unchecked) {
        EXPECT_EQ(Error, Case.Error);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PathKindOfPath, ::testing::ValuesIn(PathCases()), [](const auto& Info) {
    std::string Name = Info.param.Name;
    for (char& C : Name)
        if (!std::isalnum(static_cast<unsigned char>(C)))
            C = '_';
    return Name;
});

} // namespace
