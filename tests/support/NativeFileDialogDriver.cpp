#include "NativeFileDialogDriver.h"

#include <windows.h>

#include <string_view>
#include <utility>
#include <vector>

namespace {

HWND OpenDialogOfThisThread()
{
    HWND Found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND Window, LPARAM Result) -> BOOL {
            wchar_t Class[32] = {};
            GetClassNameW(Window, Class, 32);
            if (std::wstring_view(Class) == L"#32770" && IsWindowVisible(Window) && IsWindowEnabled(Window)) {
                *reinterpret_cast<HWND*>(Result) = Window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&Found));
    return Found;
}

QString WindowText(HWND Window)
{
    wchar_t Text[1024] = {};
    GetWindowTextW(Window, Text, 1024);
    return QString::fromWCharArray(Text);
}

// The items of every combo box in Dialog; the one that holds "Programmdateien"
// is the file-type list.
QStringList FileTypes(HWND Dialog)
{
    QStringList Result;
    EnumChildWindows(
        Dialog,
        [](HWND Child, LPARAM Out) -> BOOL {
            wchar_t Class[32] = {};
            GetClassNameW(Child, Class, 32);
            if (std::wstring_view(Class) != L"ComboBox")
                return TRUE;
            QStringList Items;
            const auto Count = SendMessageW(Child, CB_GETCOUNT, 0, 0);
            for (WPARAM I = 0; Count > 0 && I < static_cast<WPARAM>(Count); ++I) {
                wchar_t Item[256] = {};
                if (SendMessageW(Child, CB_GETLBTEXTLEN, I, 0) < 255) {
                    SendMessageW(Child, CB_GETLBTEXT, I, reinterpret_cast<LPARAM>(Item));
                    Items << QString::fromWCharArray(Item);
                }
            }
            if (Items.contains(QStringLiteral("Programmdateien"))) {
                *reinterpret_cast<QStringList*>(Out) = Items;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&Result));
    return Result;
}

// Text key by key, as the keyboard sends it.
void TypeKeys(const QString& Text)
{
    std::vector<INPUT> Keys;
    for (const QChar C : Text) {
        for (const DWORD Up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT Key{};
            Key.type = INPUT_KEYBOARD;
            Key.ki.wScan = C.unicode();
            Key.ki.dwFlags = KEYEVENTF_UNICODE | Up;
            Keys.push_back(Key);
        }
    }
    SendInput(static_cast<UINT>(Keys.size()), Keys.data(), sizeof(INPUT));
}

void PressEnter()
{
    INPUT Keys[2] = {};
    for (INPUT& Key : Keys) {
        Key.type = INPUT_KEYBOARD;
        Key.ki.wVk = VK_RETURN;
    }
    Keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, Keys, sizeof(INPUT));
}

} // namespace

TNativeFileDialogDriver::TNativeFileDialogDriver(QString Given) : Answer(std::move(Given))
{
    connect(&Timer, &QTimer::timeout, this, [this] { Poll(); });
    Timer.start(50);
}

void TNativeFileDialogDriver::Poll()
{
    HWND Open = OpenDialogOfThisThread();
    if (!Open) {
        Dialog = nullptr;
        return;
    }
    if (Open == Dialog) {
        // Answered: it should close by itself; once the typing has arrived, Enter.
        ++Polls;
        if (Polls == 10) {
            if (HWND Focus = GetFocus())
                TypedText = WindowText(Focus);
            PressEnter();
        } else if (Polls > 200) {
            Cancelled = true;
            PostMessageW(Open, WM_COMMAND, IDCANCEL, 0);
            Dialog = nullptr;
        }
        return;
    }
    Dialog = Open;
    Polls = 0;
    ++Runs;
    Caption = WindowText(Open);
    TypeFilters = FileTypes(Open);
    SetForegroundWindow(Open);
    TypeKeys(Answer);
}
