#pragma once
#include <QString>

// The open-file dialog of step 1, configured once. It remembers the file chosen
// last and offers it again.
//
// On Windows it is the system's own dialog, called directly: Qt's file dialog
// would keep its history under Software\QtProject in the registry, and the
// program writes nothing.
//
// Elsewhere it is Qt's dialog. Qt's own default suffix would append ".EXE" to
// every name without a dot, so that the extensionless program files of Linux
// could not be chosen. Instead a typed name is taken as given when that file
// exists; otherwise, when it has no extension, with DefaultExtension or its
// lower-case form appended, whichever exists; otherwise the dialog refuses it
// as usual.
#ifdef Q_OS_WIN
#include <QObject>
#include <QWidget>
using TOpenDialogBase = QObject;
#else
#include <QFileDialog>
using TOpenDialogBase = QFileDialog;
#endif

class TOpenDialog : public TOpenDialogBase {
public:
    explicit TOpenDialog(QWidget* Parent);

    // Runs the dialog modally; true when the user confirmed a file, then FileName holds it.
    bool Execute();

    QString FileName;
    static inline const QString DefaultExtension = QStringLiteral(".EXE");

#ifdef Q_OS_WIN
private:
    QWidget* Owner;
#else
    // Path, or the existing file that the default extension makes of it.
    static QString WithDefaultExtension(const QString& Path);

protected:
    void accept() override;
    void done(int Result) override;

private:
    // Sizes the dialog, its sidebar and its columns to what they show.
    void FitToTexts();
    bool Fitted = false; // once: afterwards the user's own size stays
#endif
};
