// What a window shows, for the checks under Wine: a box's text and the page
// an installer is on cannot be read from the X server, and Wine's message box
// copies nothing to the clipboard.
//
//   WindowText.exe TITLE
//
// prints, for every visible top-level window titled TITLE (spaces around a
// title do not count: NSIS's window has one after it on some pages), a line
// "window", then one line for each of its visible controls: its class, a tab
// and its text (line breaks as spaces), in UTF-8. Ends with 1 when no window
// is titled so.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

struct Search {
    std::wstring Title;
    std::wstring Output;
    bool Found = false;
};

std::wstring TextOf(HWND Window)
{
    // WM_GETTEXT reaches into the other process, an edit field's text too.
    std::wstring Text(static_cast<std::size_t>(SendMessageW(Window, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    Text.resize(static_cast<std::size_t>(
        SendMessageW(Window, WM_GETTEXT, static_cast<WPARAM>(Text.size()), reinterpret_cast<LPARAM>(Text.data()))));
    for (wchar_t& C : Text)
        if (C == L'\r' || C == L'\n')
            C = L' ';
    return Text;
}

BOOL CALLBACK Control(HWND Window, LPARAM Data)
{
    if (!IsWindowVisible(Window))
        return TRUE;
    wchar_t Class[64] = {};
    GetClassNameW(Window, Class, 64);
    reinterpret_cast<Search*>(Data)->Output += std::wstring(Class) + L"\t" + TextOf(Window) + L"\n";
    return TRUE;
}

std::wstring Trimmed(const std::wstring& Text)
{
    const std::size_t First = Text.find_first_not_of(L' ');
    return First == std::wstring::npos ? std::wstring() : Text.substr(First, Text.find_last_not_of(L' ') - First + 1);
}

BOOL CALLBACK TopLevel(HWND Window, LPARAM Data)
{
    auto& Found = *reinterpret_cast<Search*>(Data);
    if (!IsWindowVisible(Window) || Trimmed(TextOf(Window)) != Found.Title)
        return TRUE;
    Found.Found = true;
    Found.Output += L"window\n";
    EnumChildWindows(Window, Control, Data);
    return TRUE;
}

} // namespace

int main()
{
    int Count = 0;
    wchar_t** Arguments = CommandLineToArgvW(GetCommandLineW(), &Count);
    if (!Arguments || Count != 2)
        return 125;
    Search Found;
    Found.Title = Arguments[1];
    LocalFree(Arguments);
    EnumWindows(TopLevel, reinterpret_cast<LPARAM>(&Found));
    const int Size = WideCharToMultiByte(CP_UTF8, 0, Found.Output.data(), static_cast<int>(Found.Output.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string Utf8(static_cast<std::size_t>(Size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Found.Output.data(), static_cast<int>(Found.Output.size()), Utf8.data(), Size,
                        nullptr, nullptr);
    DWORD Written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), Utf8.data(), static_cast<DWORD>(Utf8.size()), &Written, nullptr);
    return Found.Found ? 0 : 1;
}
