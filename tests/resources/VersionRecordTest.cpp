// The version record and the icon that Wertspiegel.exe carries, read back by
// the system's own calls from a program that carries the same resource script.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& Text)
{
    const int Size = ::WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string Result(static_cast<std::size_t>(Size > 0 ? Size : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), Result.data(), Size, nullptr,
                          nullptr);
    return Result;
}

class VersionRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t Self[MAX_PATH];
        ASSERT_GT(::GetModuleFileNameW(nullptr, Self, MAX_PATH), 0u);
        DWORD Ignored = 0;
        const DWORD Size = ::GetFileVersionInfoSizeW(Self, &Ignored);
        ASSERT_GT(Size, 0u) << "no version record";
        Record.resize(Size);
        ASSERT_TRUE(::GetFileVersionInfoW(Self, 0, Size, Record.data()));
    }

    // A text of the German block, or "(none)" where it is missing.
    std::string Text(const wchar_t* Name)
    {
        void* Value = nullptr;
        UINT Length = 0;
        const std::wstring Key = std::wstring(L"\\StringFileInfo\\040704E4\\") + Name;
        if (!::VerQueryValueW(Record.data(), Key.c_str(), &Value, &Length))
            return "(none)";
        std::wstring Wide(static_cast<const wchar_t*>(Value), Length);
        while (!Wide.empty() && Wide.back() == L'\0')
            Wide.pop_back();
        return Utf8(Wide);
    }

    std::vector<std::uint8_t> Record;
};

TEST_F(VersionRecord, NumbersAndLanguage)
{
    void* Value = nullptr;
    UINT Length = 0;
    ASSERT_TRUE(::VerQueryValueW(Record.data(), L"\\", &Value, &Length));
    const auto& Fixed = *static_cast<const VS_FIXEDFILEINFO*>(Value);
    EXPECT_EQ(Fixed.dwSignature, 0xFEEF04BDu);
    // Both numbers are the program's version, from CMakeLists.txt.
    constexpr DWORD High = (DWORD{WERTSPIEGEL_VERSION_MAJOR} << 16) | DWORD{WERTSPIEGEL_VERSION_MINOR};
    constexpr DWORD Low = (DWORD{WERTSPIEGEL_VERSION_PATCH} << 16) | DWORD{WERTSPIEGEL_VERSION_TWEAK};
    EXPECT_EQ(Fixed.dwFileVersionMS, High);
    EXPECT_EQ(Fixed.dwFileVersionLS, Low);
    EXPECT_EQ(Fixed.dwProductVersionMS, High);
    EXPECT_EQ(Fixed.dwProductVersionLS, Low);

    ASSERT_TRUE(::VerQueryValueW(Record.data(), L"\\VarFileInfo\\Translation", &Value, &Length));
    ASSERT_EQ(Length, 4u);
    const auto* Translation = static_cast<const WORD*>(Value);
    EXPECT_EQ(Translation[0], 0x0407); // German (Germany)
    EXPECT_EQ(Translation[1], 1252);
}

struct TEntry {
    const wchar_t* Name;
    const char* Value;
};

class VersionRecordTexts : public VersionRecord, public ::testing::WithParamInterface<TEntry> {};

TEST_P(VersionRecordTexts, Text)
{
    EXPECT_EQ(Text(GetParam().Name), GetParam().Value);
}

INSTANTIATE_TEST_SUITE_P(
    German, VersionRecordTexts,
    ::testing::Values(TEntry{L"FileDescription", "Ermittlung des Hash-Wertes nach RipeMD-160"},
                      // The product version's text is not the number's.
                      TEntry{L"FileVersion", WERTSPIEGEL_VERSION}, TEntry{L"ProductVersion", "1.0.0.0"},
                      TEntry{L"InternalName", "Wertspiegel.exe"}, TEntry{L"OriginalFilename", "Wertspiegel.exe"},
                      TEntry{L"Comments", "Dieses Programm kann kostenfrei weitergegeben werden"},
                      TEntry{L"ProductName", ""}, TEntry{L"LegalTrademarks", ""}),
    [](const auto& Info) { return Utf8(Info.param.Name); });

// The main icon, which Explorer shows for the program: one of 32 x 32 at least.
TEST(Icon, MainIconLoads)
{
    const HICON Icon = static_cast<HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
    ASSERT_NE(Icon, nullptr);
    ICONINFO Info{};
    ASSERT_TRUE(::GetIconInfo(Icon, &Info));
    BITMAP Mask{};
    ASSERT_NE(::GetObjectW(Info.hbmMask, sizeof Mask, &Mask), 0);
    EXPECT_EQ(Mask.bmWidth, 32);
    if (Info.hbmColor)
        ::DeleteObject(Info.hbmColor);
    ::DeleteObject(Info.hbmMask);
    ::DestroyIcon(Icon);
}

} // namespace
