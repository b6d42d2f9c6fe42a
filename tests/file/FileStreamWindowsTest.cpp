// The file stream on Windows: no sharing while the file is held, names beyond
// the ANSI code page, the refusal of anything that is not a file on a disk, and
// a file held by another program. Runs under Wine in the cross build.
//
// The program re-invokes itself with --hold PATH to be "another program" that
// keeps a file open for writing.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FileProbes.h"
#include "FileStream.h"
#include "FileSystem.h"
#include "Ripemd160.h"

namespace {

const std::string InUse = "Die Datei wird von einem anderen Programm verwendet";

std::string OpenError(const std::string& Path, const std::string& Reason)
{
    return "Datei " + Path + " kann nicht geöffnet werden. " + Reason;
}

std::vector<std::uint8_t> DigestOfFile(const std::string& Path, const std::function<void()>& AfterRead = {})
{
    TDCP_ripemd160 Hash;
    Hash.Init();
    TFileStream Stream(Path, Path);
    Stream.StartReadAhead();
    std::array<std::uint8_t, ReadBlockSize> Buffer{};
    HashFileStream(Stream, Hash, Buffer, AfterRead);
    std::vector<std::uint8_t> Digest(20);
    Hash.Final(Digest.data());
    return Digest;
}

std::string OpenErrorOf(const std::string& Path)
{
    try {
        TFileStream Stream(Path, Path);
    } catch (const EFOpenError& Error) {
        return Error.what();
    }
    return "(opened)";
}

// The error another open of Path with these rights gets while the stream holds it.
DWORD OpenFails(const std::string& Path, DWORD Access)
{
    const HANDLE File = ::CreateFileW(WidePath(Path).c_str(), Access,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    ::CloseHandle(File);
    return ERROR_SUCCESS;
}

class FileStreamWindows : public ::testing::Test {
protected:
    void SetUp() override { Dir = MakeTestDir("wertspiegel-win-"); }
    void TearDown() override
    {
        std::error_code Ignored;
        std::filesystem::remove_all(std::filesystem::path(std::u8string(Dir.begin(), Dir.end())), Ignored);
    }

    // Name and path in UTF-8.
    std::string File(const std::string& Name, const std::vector<std::uint8_t>& Data)
    {
        const std::string Path = Dir + "\\" + Name;
        std::ofstream Out(std::filesystem::path(std::u8string(Path.begin(), Path.end())), std::ios::binary);
        Out.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
        return Path;
    }

    std::string Dir;
};

// Names with characters in code page 1252 and beyond it.
class FileStreamNames : public FileStreamWindows, public ::testing::WithParamInterface<const char*> {};

TEST_P(FileStreamNames, OpenAndDigest)
{
    const std::vector<std::uint8_t> Data = TestPattern(3 * ReadBlockSize + 5);
    const std::string Path = File(GetParam(), Data);
    EXPECT_EQ(DigestOfFile(Path), EngineDigestOf(Data));
    EXPECT_TRUE(LockIsFree(Path));
}

// A missing file with such a name: the message names it as it was given, and
// the system's description loses its closing full stop and line break.
TEST_P(FileStreamNames, MissingFileNamedInTheMessage)
{
    const std::string Path = Dir + "\\fehlt-" + GetParam();
    const std::string Text = OpenErrorOf(Path);
    const std::string Start = OpenError(Path, "");
    ASSERT_EQ(Text.substr(0, Start.size()), Start) << Text;
    const std::string Reason = Text.substr(Start.size());
    EXPECT_EQ(Reason, SystemErrorText(ERROR_FILE_NOT_FOUND));
    ASSERT_FALSE(Reason.empty());
    EXPECT_NE(Reason.back(), '.');
    EXPECT_NE(Reason.back(), '\n');
    EXPECT_EQ(Reason.find('\r'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Names, FileStreamNames,
                         ::testing::Values("Prüfsumme äöü ÄÖÜ ß.bin", "Ελληνικά.bin", "校验和.bin"),
                         [](const auto& Info) { return "Name" + std::to_string(Info.index); });

// While the stream holds a file, nobody else reads, writes or appends it; once
// released, everybody may again.
TEST_F(FileStreamWindows, HeldWithoutSharing)
{
    const std::string Path = File("held.bin", TestPattern(100));
    {
        TFileStream Stream(Path, Path);
        for (const DWORD Access : {DWORD{GENERIC_READ}, DWORD{GENERIC_WRITE}, DWORD{FILE_APPEND_DATA}})
            EXPECT_EQ(OpenFails(Path, Access), DWORD{ERROR_SHARING_VIOLATION}) << "access " << Access;
        EXPECT_EQ(OpenErrorOf(Path), OpenError(Path, InUse));
        Stream.Release();
        EXPECT_FALSE(Stream.IsOpen());
        EXPECT_EQ(OpenFails(Path, GENERIC_WRITE), DWORD{ERROR_SUCCESS});
    }
    EXPECT_TRUE(LockIsFree(Path));
}

// A directory, a device and a pipe are refused in our own words.
struct TNotAFile {
    const char* Name;
    const char* Reason;
};

class FileStreamNotAFile : public FileStreamWindows, public ::testing::WithParamInterface<TNotAFile> {};

TEST_P(FileStreamNotAFile, Refused)
{
    std::string Path;
    HANDLE Pipe = INVALID_HANDLE_VALUE;
    if (std::string(GetParam().Name) == "directory") {
        Path = Dir;
    } else if (std::string(GetParam().Name) == "pipe") {
        Path = "\\\\.\\pipe\\wertspiegel-" + std::to_string(::GetCurrentProcessId());
        Pipe = ::CreateNamedPipeW(WidePath(Path).c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                                  4096, 4096, 0, nullptr);
        ASSERT_NE(Pipe, INVALID_HANDLE_VALUE);
    } else {
        Path = GetParam().Name;
    }
    EXPECT_EQ(OpenErrorOf(Path), OpenError(Path, GetParam().Reason));
    if (Pipe != INVALID_HANDLE_VALUE)
        ::CloseHandle(Pipe);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FileStreamNotAFile,
                         ::testing::Values(TNotAFile{"directory", "Es ist ein Verzeichnis und keine gewöhnliche Datei"},
                                           TNotAFile{"NUL", "Es ist ein Gerät und keine gewöhnliche Datei"},
                                           TNotAFile{"pipe", "Es ist eine Pipe und keine gewöhnliche Datei"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Another program that holds the file open for writing keeps the stream out,
// with the same German words as on Linux.
TEST_F(FileStreamWindows, HeldByAnotherProgram)
{
    const std::string Path = File("schreibt.bin", TestPattern(100));
    const std::string Ready = Path + ".bereit";
    wchar_t Self[MAX_PATH];
    ASSERT_GT(::GetModuleFileNameW(nullptr, Self, MAX_PATH), 0u);
    std::wstring Command = L"\"" + std::wstring(Self) + L"\" --hold \"" + WidePath(Path) + L"\"";
    STARTUPINFOW Startup{};
    Startup.cb = sizeof Startup;
    PROCESS_INFORMATION Child{};
    ASSERT_TRUE(::CreateProcessW(nullptr, Command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Startup,
                                 &Child));
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(WidePath(Ready)) && std::chrono::steady_clock::now() < Deadline
           && ::WaitForSingleObject(Child.hProcess, 0) == WAIT_TIMEOUT)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const bool Holding = std::filesystem::exists(WidePath(Ready));
    const std::string Text = OpenErrorOf(Path);
    ::TerminateProcess(Child.hProcess, 0);
    ::WaitForSingleObject(Child.hProcess, INFINITE);
    ::CloseHandle(Child.hThread);
    ::CloseHandle(Child.hProcess);
    ASSERT_TRUE(Holding) << "the holder did not start";
    EXPECT_EQ(Text, OpenError(Path, InUse));
    EXPECT_EQ(DigestOfFile(Path), EngineDigestOf(TestPattern(100))); // free again once it has gone
}

// Appending is refused while the file is read; of the times, which another
// program can still set, only the last write counts as a change: it gives the
// read error at the end, the others leave the digest alone.
struct TTimeCase {
    const char* Name;
    TFileTime Which;
    bool Changed;
};

class FileStreamTimes : public FileStreamWindows, public ::testing::WithParamInterface<TTimeCase> {};

TEST_P(FileStreamTimes, OnlyTheLastWriteIsAChange)
{
    const std::vector<std::uint8_t> Data = TestPattern(5 * ReadBlockSize);
    const std::string Path = File("waechst.bin", Data);
    DWORD AppendError = ERROR_SUCCESS;
    std::string Error = "(none)";
    std::vector<std::uint8_t> Digest;
    try {
        Digest = DigestOfFile(Path, [&, Reads = 0]() mutable {
            if (++Reads != 1)
                return;
            AppendError = OpenFails(Path, FILE_APPEND_DATA);
            MoveFileTime(Path, GetParam().Which);
        });
    } catch (const EReadError& Read) {
        Error = Read.what();
    }
    if (GetParam().Changed) {
        EXPECT_EQ(Error, "Die Datei wurde während des Lesens verändert");
    } else {
        EXPECT_EQ(Error, "(none)");
        EXPECT_EQ(Digest, EngineDigestOf(Data));
    }
    EXPECT_EQ(AppendError, DWORD{ERROR_SHARING_VIOLATION});
    EXPECT_EQ(std::filesystem::file_size(WidePath(Path)), Data.size());
}

INSTANTIATE_TEST_SUITE_P(Times, FileStreamTimes,
                         ::testing::Values(TTimeCase{"Creation", TFileTime::Creation, false},
                                           TTimeCase{"LastAccess", TFileTime::LastAccess, false},
                                           TTimeCase{"LastWrite", TFileTime::LastWrite, true}),
                         [](const ::testing::TestParamInfo<TTimeCase>& Info) { return std::string(Info.param.Name); });

// Wine reports the last write as the creation time too, so the stream above
// cannot tell them apart there: the stamp itself, from reports that differ in
// one field each.
TEST(FileStamp, OnlySizeAndLastWriteCount)
{
    BY_HANDLE_FILE_INFORMATION Open{};
    Open.ftCreationTime = {1, 10};
    Open.ftLastAccessTime = {2, 20};
    Open.ftLastWriteTime = {3, 30};
    Open.nFileSizeHigh = 1;
    Open.nFileSizeLow = 5;
    const TFileStamp Stamp = StampFrom(Open);
    EXPECT_EQ(Stamp.Size, (std::uint64_t{1} << 32) + 5);
    EXPECT_EQ(Stamp.Modified, (std::int64_t{30} << 32) + 3);

    struct Case {
        const char* Field;
        void (*Change)(BY_HANDLE_FILE_INFORMATION&);
        bool Changed;
    };
    const Case Cases[] = {
        {"creation", [](BY_HANDLE_FILE_INFORMATION& I) { I.ftCreationTime.dwHighDateTime += 1; }, false},
        {"last access", [](BY_HANDLE_FILE_INFORMATION& I) { I.ftLastAccessTime.dwLowDateTime += 1; }, false},
        {"attributes", [](BY_HANDLE_FILE_INFORMATION& I) { I.dwFileAttributes ^= FILE_ATTRIBUTE_ARCHIVE; }, false},
        {"last write, low part", [](BY_HANDLE_FILE_INFORMATION& I) { I.ftLastWriteTime.dwLowDateTime += 1; }, true},
        {"last write, high part", [](BY_HANDLE_FILE_INFORMATION& I) { I.ftLastWriteTime.dwHighDateTime += 1; }, true},
        {"size, low part", [](BY_HANDLE_FILE_INFORMATION& I) { I.nFileSizeLow += 1; }, true},
        {"size, high part", [](BY_HANDLE_FILE_INFORMATION& I) { I.nFileSizeHigh += 1; }, true},
    };
    for (const Case& C : Cases) {
        BY_HANDLE_FILE_INFORMATION Now = Open;
        C.Change(Now);
        EXPECT_EQ(!(StampFrom(Now) == Stamp), C.Changed) << C.Field;
    }
}

// The holder: opens Path for writing, says so through a file beside it, and
// waits to be ended.
int Hold(const wchar_t* Path)
{
    const HANDLE File = ::CreateFileW(Path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File == INVALID_HANDLE_VALUE)
        return 2;
    const HANDLE Ready = ::CreateFileW((std::wstring(Path) + L".bereit").c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (Ready == INVALID_HANDLE_VALUE)
        return 3;
    ::CloseHandle(Ready);
    ::Sleep(120000);
    ::CloseHandle(File);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int Count = 0;
    wchar_t** Arguments = ::CommandLineToArgvW(::GetCommandLineW(), &Count);
    if (Arguments && Count == 3 && std::wstring(Arguments[1]) == L"--hold")
        return Hold(Arguments[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
