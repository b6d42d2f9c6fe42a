// The paths that the file stream hands to Windows: absolute and extended-length,
// so that a file past 260 characters opens on a PC whose long-path switch is off.
// Wine has no such limit: there the table below is the check, and the long
// file shows that nothing else in the stream stands in the way.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "FileProbes.h"
#include "FileStream.h"
#include "FileSystem.h"

namespace {

std::string Narrow(const std::wstring& Text)
{
    const std::u8string Utf8 = std::filesystem::path(Text).u8string();
    return std::string(Utf8.begin(), Utf8.end());
}

// Replaces every Token in Text by By.
std::wstring Replaced(std::wstring Text, const std::wstring& Token, const std::wstring& By)
{
    for (std::size_t At = Text.find(Token); At != std::wstring::npos; At = Text.find(Token, At + By.size()))
        Text.replace(At, Token.size(), By);
    return Text;
}

// 300 characters and more: ten folders of 29 characters under C:\.
std::wstring LongFolder(const wchar_t* Separator)
{
    std::wstring Path = L"C:";
    for (int I = 0; I < 10; ++I)
        Path += Separator + std::wstring(28, static_cast<wchar_t>(L'a' + I)) + L"x";
    return Path;
}

struct TPathCase {
    const char* Name;
    std::wstring Given;
    // %CWD% stands for the current folder, %DRIVE% for its drive, %UP% for its parent.
    std::wstring Expected;
};

void PrintTo(const TPathCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class ExtendedLengthPaths : public ::testing::TestWithParam<TPathCase> {
protected:
    void SetUp() override
    {
        Dir = MakeTestDir("wertspiegel-lang-");
        wchar_t Before[MAX_PATH] = {};
        ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH, Before), 0u);
        Previous = Before;
        ASSERT_TRUE(::SetCurrentDirectoryW(WidePath(Dir).c_str()));
        wchar_t Now[MAX_PATH] = {};
        ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH, Now), 0u);
        Current = Now;
        while (Current.size() > 3 && Current.back() == L'\\')
            Current.pop_back();
    }
    void TearDown() override
    {
        ::SetCurrentDirectoryW(Previous.c_str());
        std::error_code Ignored;
        std::filesystem::remove_all(WidePath(Dir), Ignored);
    }

    std::wstring Expected(const std::wstring& Pattern) const
    {
        const std::wstring Up = Current.substr(0, Current.find_last_of(L'\\'));
        return Replaced(Replaced(Replaced(Pattern, L"%CWD%", Current), L"%UP%", Up), L"%DRIVE%",
                        Current.substr(0, 2));
    }

    std::string Dir;
    std::wstring Previous, Current;
};

TEST_P(ExtendedLengthPaths, Table)
{
    EXPECT_EQ(Narrow(ExtendedLengthPath(GetParam().Given)), Narrow(Expected(GetParam().Expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ExtendedLengthPaths,
    ::testing::Values(
        TPathCase{"Drive", L"C:\\Daten\\Prüfung.bin", L"\\\\?\\C:\\Daten\\Prüfung.bin"},
        TPathCase{"DriveRoot", L"C:\\", L"\\\\?\\C:\\"},
        TPathCase{"ForwardSlashes", L"C:/Daten/Unter/datei.bin", L"\\\\?\\C:\\Daten\\Unter\\datei.bin"},
        TPathCase{"DotsResolved", L"C:\\Daten\\.\\Unter\\..\\datei.bin", L"\\\\?\\C:\\Daten\\datei.bin"},
        TPathCase{"DoubledSeparators", L"C:\\Daten\\\\datei.bin", L"\\\\?\\C:\\Daten\\datei.bin"},
        TPathCase{"Unc", L"\\\\server\\freigabe\\Ordner\\datei.bin",
                  L"\\\\?\\UNC\\server\\freigabe\\Ordner\\datei.bin"},
        TPathCase{"UncForwardSlashes", L"//server/freigabe/datei.bin", L"\\\\?\\UNC\\server\\freigabe\\datei.bin"},
        TPathCase{"UncDots", L"\\\\server\\freigabe\\a\\..\\datei.bin", L"\\\\?\\UNC\\server\\freigabe\\datei.bin"},
        TPathCase{"Relative", L"datei.bin", L"\\\\?\\%CWD%\\datei.bin"},
        TPathCase{"RelativeForwardSlashes", L"Unter/datei.bin", L"\\\\?\\%CWD%\\Unter\\datei.bin"},
        TPathCase{"RelativeUp", L"..\\datei.bin", L"\\\\?\\%UP%\\datei.bin"},
        TPathCase{"RelativeDot", L".\\datei.bin", L"\\\\?\\%CWD%\\datei.bin"},
        TPathCase{"RootOfCurrentDrive", L"\\Daten\\datei.bin", L"\\\\?\\%DRIVE%\\Daten\\datei.bin"},
        // Already extended: taken literally, even a "/" or ".." in it.
        TPathCase{"Extended", L"\\\\?\\C:\\Daten\\datei.bin", L"\\\\?\\C:\\Daten\\datei.bin"},
        TPathCase{"ExtendedLiteral", L"\\\\?\\C:\\Daten\\..\\a/b", L"\\\\?\\C:\\Daten\\..\\a/b"},
        TPathCase{"ExtendedUnc", L"\\\\?\\UNC\\server\\freigabe\\datei.bin",
                  L"\\\\?\\UNC\\server\\freigabe\\datei.bin"},
        TPathCase{"NtForm", L"\\??\\C:\\Daten\\datei.bin", L"\\??\\C:\\Daten\\datei.bin"},
        // Devices stay devices.
        TPathCase{"DevicePipe", L"\\\\.\\pipe\\name", L"\\\\.\\pipe\\name"},
        TPathCase{"DeviceVolume", L"\\\\.\\C:", L"\\\\.\\C:"},
        TPathCase{"DeviceName", L"NUL", L"\\\\.\\NUL"},
        TPathCase{"Empty", L"", L""},
        TPathCase{"Long", LongFolder(L"\\") + L"\\datei.bin", L"\\\\?\\" + LongFolder(L"\\") + L"\\datei.bin"},
        TPathCase{"LongForwardSlashes", LongFolder(L"/") + L"/datei.bin",
                  L"\\\\?\\" + LongFolder(L"\\") + L"\\datei.bin"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A file past 260 characters opens and is read; a missing one is named in the
// message as the user gave it, not as the system got it.
class LongPath : public ::testing::Test {
protected:
    void SetUp() override { Dir = MakeTestDir("wertspiegel-lang-"); }
    void TearDown() override
    {
        std::error_code Ignored;
        std::filesystem::remove_all(L"\\\\?\\" + WidePath(Dir), Ignored);
    }

    // Folders under Dir to a path of at least Length characters, made through
    // extended paths so that the test does not depend on what it tests.
    std::string DeepFolder(std::size_t Length)
    {
        std::string Path = Dir;
        for (int I = 0; Path.size() < Length; ++I) {
            Path += "\\Ordner-" + std::to_string(I) + "-" + std::string(40, 'x');
            EXPECT_TRUE(::CreateDirectoryW((L"\\\\?\\" + WidePath(Path)).c_str(), nullptr)) << ::GetLastError();
        }
        return Path;
    }

    std::string Dir;
};

TEST_F(LongPath, OpensAndReads)
{
    const std::string Path = DeepFolder(300) + "\\Prüfsumme.bin";
    ASSERT_GT(WidePath(Path).size(), 300u);
    const std::vector<std::uint8_t> Data = TestPattern(2 * ReadBlockSize + 7);
    const HANDLE File = ::CreateFileW((L"\\\\?\\" + WidePath(Path)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(File, INVALID_HANDLE_VALUE) << ::GetLastError();
    DWORD Written = 0;
    ASSERT_TRUE(::WriteFile(File, Data.data(), static_cast<DWORD>(Data.size()), &Written, nullptr));
    ::CloseHandle(File);

    TDCP_ripemd160 Hash;
    Hash.Init();
    TFileStream Stream(Path, Path);
    std::array<std::uint8_t, ReadBlockSize> Buffer{};
    HashFileStream(Stream, Hash, Buffer);
    std::vector<std::uint8_t> Digest(20);
    Hash.Final(Digest.data());
    EXPECT_EQ(Digest, EngineDigestOf(Data));
}

TEST_F(LongPath, MissingFileNamedAsGiven)
{
    const std::string Folder = DeepFolder(300);
    for (const std::string& Path : {Folder + "\\fehlt.bin", Folder + "/fehlt.bin"}) {
        try {
            TFileStream Stream(Path, Path);
            ADD_FAILURE() << "opened";
        } catch (const EFOpenError& Error) {
            const std::string Start = "Datei " + Path + " kann nicht geöffnet werden. ";
            EXPECT_EQ(std::string(Error.what()).substr(0, Start.size()), Start) << Error.what();
            EXPECT_EQ(std::string(Error.what()).find("\\\\?\\"), std::string::npos) << Error.what();
        }
    }
}

} // namespace
