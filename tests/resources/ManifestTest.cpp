// The application manifest that Wertspiegel.exe carries, as the system reads it
// from a program that carries the same resource script, and the language that
// every resource is filed under.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cwctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

const wchar_t* const Settings2005 = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
const wchar_t* const Settings2016 = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";

// A windowsSettings value of the process's own activation context, "(none)"
// where the system found none.
std::wstring Setting(const wchar_t* Namespace, const wchar_t* Name)
{
    wchar_t Value[256] = {};
    SIZE_T Length = 0;
    if (!::QueryActCtxSettingsW(0, nullptr, Namespace, Name, Value, 256, &Length))
        return L"(none)";
    return Value;
}

TEST(Manifest, StoredAsResourceOne)
{
    const HRSRC Resource = ::FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)); // RT_MANIFEST
    ASSERT_NE(Resource, nullptr);
    EXPECT_GT(::SizeofResource(nullptr, Resource), 0u);
}

struct TSetting {
    const wchar_t* Namespace;
    const wchar_t* Name;
    const wchar_t* Value;
};

void PrintTo(const TSetting& Setting, std::ostream* Out)
{
    for (const wchar_t* C = Setting.Name; *C; ++C)
        *Out << static_cast<char>(*C);
}

class ManifestSettings : public ::testing::TestWithParam<TSetting> {};

// The program's own assembly, first in its activation context: its name and
// the program's version, from CMakeLists.txt.
TEST(Manifest, NamesTheProgramAndItsVersion)
{
    DWORD Index = 1;
    SIZE_T Size = 0;
    ::QueryActCtxW(0, nullptr, &Index, AssemblyDetailedInformationInActivationContext, nullptr, 0, &Size);
    ASSERT_GT(Size, sizeof(ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION)) << ::GetLastError();
    std::vector<std::uint64_t> Buffer(Size / sizeof(std::uint64_t) + 1);
    ASSERT_TRUE(::QueryActCtxW(0, nullptr, &Index, AssemblyDetailedInformationInActivationContext, Buffer.data(),
                               Buffer.size() * sizeof(std::uint64_t), &Size))
        << ::GetLastError();
    const auto& Info = *reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(Buffer.data());
    ASSERT_NE(Info.lpAssemblyEncodedAssemblyIdentity, nullptr);
    const std::wstring Identity(Info.lpAssemblyEncodedAssemblyIdentity);
    std::string Narrow;
    for (const wchar_t C : Identity)
        Narrow += static_cast<char>(C);
    EXPECT_EQ(Narrow.substr(0, Narrow.find(',')), "Wertspiegel") << Narrow;
    EXPECT_NE(Narrow.find("version=\"" WERTSPIEGEL_VERSION "\""), std::string::npos) << Narrow;
}

// Per-monitor v2, the awareness that Qt 6 asks for: from the manifest it holds
// from the start, and Qt finds it set.
TEST_P(ManifestSettings, ReadBySystem)
{
    EXPECT_EQ(Setting(GetParam().Namespace, GetParam().Name), GetParam().Value);
}

INSTANTIATE_TEST_SUITE_P(WindowsSettings, ManifestSettings,
                         ::testing::Values(TSetting{Settings2016, L"dpiAwareness", L"PerMonitorV2"},
                                           TSetting{Settings2005, L"dpiAware", L"true/pm"},
                                           TSetting{Settings2016, L"longPathAware", L"true"}),
                         [](const auto& Info) {
                             std::string Name;
                             for (const wchar_t* C = Info.param.Name; *C; ++C)
                                 Name += static_cast<char>(*C);
                             return Name;
                         });

TEST(Manifest, RunsAsInvoker)
{
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION RunLevel{};
    SIZE_T Size = 0;
    ASSERT_TRUE(::QueryActCtxW(0, nullptr, nullptr, RunlevelInformationInActivationContext, &RunLevel,
                               sizeof RunLevel, &Size))
        << ::GetLastError();
    EXPECT_EQ(RunLevel.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
    EXPECT_EQ(RunLevel.UiAccess, 0u);
}

// Windows 10/11, 8.1 and 8: without them the program runs in the compatibility
// context of Vista.
TEST(Manifest, SupportedSystems)
{
    alignas(8) unsigned char Buffer[1024] = {};
    SIZE_T Size = 0;
    ASSERT_TRUE(::QueryActCtxW(0, nullptr, nullptr, CompatibilityInformationInActivationContext, Buffer,
                               sizeof Buffer, &Size))
        << ::GetLastError();
    // Since Windows 10 1903 each element also carries maxversiontested, as
    // Wine's do; MinGW's header still has the older, shorter element.
    struct TElement {
        GUID Id;
        ACTCTX_COMPATIBILITY_ELEMENT_TYPE Type;
        ULONGLONG MaxVersionTested;
    };
    struct TInformation {
        DWORD ElementCount;
        TElement Elements[1];
    };
    const auto& Info = *reinterpret_cast<const TInformation*>(Buffer);
    ASSERT_EQ(Size, offsetof(TInformation, Elements) + Info.ElementCount * sizeof(TElement));
    std::vector<std::wstring> Systems;
    for (DWORD I = 0; I < Info.ElementCount; ++I) {
        const TElement& Element = Info.Elements[I];
        if (Element.Type != ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS)
            continue;
        wchar_t Text[40] = {};
        ASSERT_GT(::StringFromGUID2(Element.Id, Text, 40), 0);
        std::wstring Id(Text);
        std::transform(Id.begin(), Id.end(), Id.begin(), [](wchar_t C) { return std::towlower(C); });
        Systems.push_back(Id);
    }
    std::sort(Systems.begin(), Systems.end());
    EXPECT_EQ(Systems, (std::vector<std::wstring>{
                           L"{1f676c76-80e1-4239-95bb-83d0f6d0da78}", // Windows 8.1
                           L"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", // Windows 8
                           L"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", // Windows 10 and 11
                       }));
}

// The dependency on the common controls 6: the system loads them from the
// side-by-side store, not the version 5 in the system folder.
TEST(Manifest, CommonControlsSix)
{
    const HMODULE Controls = ::LoadLibraryW(L"comctl32.dll");
    ASSERT_NE(Controls, nullptr);
    wchar_t Path[MAX_PATH] = {};
    ASSERT_GT(::GetModuleFileNameW(Controls, Path, MAX_PATH), 0u);
    std::wstring Lower(Path);
    std::transform(Lower.begin(), Lower.end(), Lower.begin(), [](wchar_t C) { return std::towlower(C); });
    EXPECT_NE(Lower.find(L"\\winsxs\\"), std::wstring::npos) << Lower;
    EXPECT_NE(Lower.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.0."), std::wstring::npos) << Lower;
    ::FreeLibrary(Controls);
}

// A resource type's or name's text: "#3" for a number.
std::string NameOf(LPCWSTR Name)
{
    std::string Text;
    if (IS_INTRESOURCE(Name))
        return Text.append(1, '#').append(std::to_string(reinterpret_cast<ULONG_PTR>(Name)));
    for (; *Name; ++Name)
        Text += static_cast<char>(*Name);
    return Text;
}

struct TResources {
    std::vector<std::string> Types;
    std::vector<std::string> NotGerman; // "type/name language"
};

BOOL CALLBACK AddLanguage(HMODULE, LPCWSTR Type, LPCWSTR Name, WORD Language, LONG_PTR Into)
{
    if (Language != MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN))
        reinterpret_cast<TResources*>(Into)->NotGerman.push_back(NameOf(Type) + "/" + NameOf(Name) + " "
                                                                 + std::to_string(Language));
    return TRUE;
}

BOOL CALLBACK AddName(HMODULE Module, LPCWSTR Type, LPWSTR Name, LONG_PTR Into)
{
    ::EnumResourceLanguagesW(Module, Type, Name, AddLanguage, Into);
    return TRUE;
}

BOOL CALLBACK AddType(HMODULE Module, LPWSTR Type, LONG_PTR Into)
{
    reinterpret_cast<TResources*>(Into)->Types.push_back(NameOf(Type));
    ::EnumResourceNamesW(Module, Type, AddName, Into);
    return TRUE;
}

// Every resource is filed under German (Germany), as its version record's block
// says; windres would file them under US English.
TEST(Resources, AllGerman)
{
    TResources Found;
    ASSERT_TRUE(::EnumResourceTypesW(nullptr, AddType, reinterpret_cast<LONG_PTR>(&Found)));
    std::sort(Found.Types.begin(), Found.Types.end());
    // RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST
    EXPECT_EQ(Found.Types, (std::vector<std::string>{"#14", "#16", "#24", "#3"}));
    EXPECT_EQ(Found.NotGerman, std::vector<std::string>{});
}

} // namespace
