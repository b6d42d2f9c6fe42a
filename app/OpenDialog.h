#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

// The open-file dialog of step 1, a component of the main window: configured
// once, it remembers the file chosen last and offers it again. Its window is
// made only when Execute first shows it, so that the main window starts
// without it.
//
// On Windows it is the system's own dialog, called directly
// (OpenDialogWindows.cpp): Qt's file dialog would keep its history under
// Software\QtProject in the registry, and the program writes nothing.
//
// Elsewhere it is Qt's dialog (OpenDialogQt.cpp), made on first use and kept
// afterwards (it keeps the folder and size the user gave it). Qt's own default
// suffix would append ".EXE" to every name without a dot, so that the
// extensionless program files of Linux could not be chosen. Instead a typed
// name is taken as given when that file exists; otherwise, when it has no
// extension, with DefaultExtension or its lower-case form appended, whichever
// exists; otherwise the dialog refuses it as usual.
class TOpenDialog : public QObject {
public:
    explicit TOpenDialog(QWidget* Parent) : QObject(Parent), Owner(Parent)
    {
        setObjectName(QStringLiteral("OpenDialogEXE"));
    }

    // Runs the dialog modally; true when the user confirmed a file, then FileName holds it.
    bool Execute();

    QString FileName;
    static inline const QString DefaultExtension = QStringLiteral(".EXE");

private:
    QWidget* Owner;
    // The dialog's window where the program makes one (Qt's, at the first
    // Execute, a child of Owner); none where the system's dialog is called.
    QPointer<QWidget> Window;
};
