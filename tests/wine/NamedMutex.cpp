// Named mutexes for the checks under Wine, which have no other way to see one:
//
//   NamedMutex.exe open NAME...   prints "NAME: held" (it exists), "NAME: none"
//                                 or "NAME: error N" for each name; ends with 0
//                                 when every one exists, else with 1
//   NamedMutex.exe hold NAME      makes the mutex NAME, prints "holding NAME"
//                                 and keeps it until its standard input ends
//
// Names as the program gives them, "Local\..." or "Global\...": each names its
// own namespace, so a check sees which of the two the program holds.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

int Open(int Count, wchar_t** Names)
{
    int Status = 0;
    for (int I = 0; I < Count; ++I) {
        // SYNCHRONIZE is all that the installer asks for too.
        const HANDLE Mutex = OpenMutexW(SYNCHRONIZE, FALSE, Names[I]);
        if (Mutex) {
            CloseHandle(Mutex);
            std::wprintf(L"%ls: held\n", Names[I]);
            continue;
        }
        const DWORD Error = GetLastError();
        if (Error == ERROR_FILE_NOT_FOUND)
            std::wprintf(L"%ls: none\n", Names[I]);
        else
            std::wprintf(L"%ls: error %lu\n", Names[I], Error);
        Status = 1;
    }
    return Status;
}

int Hold(const wchar_t* Name)
{
    const HANDLE Mutex = CreateMutexW(nullptr, FALSE, Name);
    if (!Mutex) {
        std::fwprintf(stderr, L"NamedMutex: %ls cannot be made (error %lu)\n", Name, GetLastError());
        return 1;
    }
    std::wprintf(L"holding %ls\n", Name);
    std::fflush(stdout);
    // Until the caller closes its end: then the process ends, and the system
    // closes the handle, as it does for the program.
    char Buffer[64];
    DWORD Read = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), Buffer, sizeof Buffer, &Read, nullptr) && Read > 0) {
    }
    CloseHandle(Mutex);
    return 0;
}

} // namespace

int main()
{
    int Count = 0;
    wchar_t** Arguments = CommandLineToArgvW(GetCommandLineW(), &Count);
    if (!Arguments)
        return 125;
    const std::wstring Verb = Count > 1 ? Arguments[1] : L"";
    int Status = 125;
    if (Verb == L"open" && Count > 2)
        Status = Open(Count - 2, Arguments + 2);
    else if (Verb == L"hold" && Count == 3)
        Status = Hold(Arguments[2]);
    else
        std::fputws(L"Usage: NamedMutex.exe open NAME... | hold NAME\n", stderr);
    LocalFree(Arguments);
    return Status;
}
