#include "OpenDialog.h"
#include "AppTexts.h"

#include <QDir>

#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

bool TOpenDialog::Execute()
{
    // Each entry a name and a pattern, each ended by a zero; the string's own
    // zero ends the list.
    const QChar End(u'\0');
    const std::wstring Filter =
        (ProgramFilesName + End + QStringLiteral("*.EXE") + End + AllFilesName + End + QStringLiteral("*.*") + End)
            .toStdWString();
    // The longest path the system allows, with the file chosen last filled in.
    std::vector<wchar_t> Path(32768, L'\0');
    const std::wstring Last = QDir::toNativeSeparators(FileName).toStdWString();
    if (Last.size() < Path.size())
        std::copy(Last.begin(), Last.end(), Path.begin());

    OPENFILENAMEW Dialog{};
    Dialog.lStructSize = sizeof Dialog;
    // Owned by the main window, which takes no input while the dialog is open.
    Dialog.hwndOwner = Owner ? reinterpret_cast<HWND>(Owner->window()->winId()) : nullptr;
    Dialog.lpstrFilter = Filter.c_str();
    Dialog.nFilterIndex = 1;
    Dialog.lpstrFile = Path.data();
    Dialog.nMaxFile = static_cast<DWORD>(Path.size());
    // Without its dot: the system would append only ".EX" of ".EXE".
    const std::wstring Extension = DefaultExtension.mid(1).toStdWString();
    Dialog.lpstrDefExt = Extension.c_str();
    // Not added to the recently used documents: the program leaves no trace.
    // The working folder stays the program's own, not the chosen file's.
    Dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_ENABLESIZING
                   | OFN_DONTADDTORECENT | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&Dialog)) {
        // Zero when the user cancelled or closed the dialog.
        if (const DWORD Error = CommDlgExtendedError())
            throw std::runtime_error(OpenDialogFailedText.arg(Error, 0, 16).toStdString());
        return false;
    }
    FileName = QString::fromWCharArray(Path.data());
    return true;
}
