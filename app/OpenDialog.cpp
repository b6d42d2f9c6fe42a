#include "OpenDialog.h"

TOpenDialog::TOpenDialog(QWidget* Parent) : QFileDialog(Parent)
{
    setObjectName(QStringLiteral("OpenDialogEXE"));
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    // Linux file names are case-sensitive: the program files come as .EXE and .exe.
    // "*" rather than "*.*", which here would hide names without a dot.
    setNameFilters({QStringLiteral("Programmdateien (*.EXE *.exe)"),
                    QStringLiteral("Alle Dateien (*)")});
    setOption(QFileDialog::HideNameFilterDetails);
    selectNameFilter(nameFilters().constFirst());
    setDefaultSuffix(QStringLiteral("EXE"));
    setSizeGripEnabled(true);
}

bool TOpenDialog::Execute()
{
    if (!FileName.isEmpty())
        selectFile(FileName);
    const bool Confirmed = RunModal ? RunModal(*this) : exec() == QDialog::Accepted;
    if (!Confirmed)
        return false;
    const QStringList Chosen = selectedFiles();
    if (Chosen.isEmpty())
        return false;
    FileName = Chosen.constFirst();
    return true;
}
