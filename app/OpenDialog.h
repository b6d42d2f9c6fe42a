#pragma once
#include <QFileDialog>
#include <QString>

// The open-file dialog of step 1, configured once. It remembers the file chosen
// last and offers it again.
//
// Qt's own default suffix would append ".EXE" to every name without a dot, so that
// the extensionless program files of Linux could not be chosen. Instead a typed
// name is taken as given when that file exists; otherwise, when it has no
// extension, with DefaultExtension or its lower-case form appended, whichever
// exists; otherwise the dialog refuses it as usual. On Windows the system's own
// dialog runs instead, with ".EXE" as its default extension.
class TOpenDialog : public QFileDialog {
public:
    explicit TOpenDialog(QWidget* Parent);

    // Runs the dialog modally; true when the user confirmed a file, then FileName holds it.
    bool Execute();

    QString FileName;
    static inline const QString DefaultExtension = QStringLiteral(".EXE");

    // Path, or the existing file that the default extension makes of it.
    static QString WithDefaultExtension(const QString& Path);

protected:
    void accept() override;
    void done(int Result) override;

private:
    // Sizes the dialog, its sidebar and its columns to what they show.
    void FitToTexts();
    bool Fitted = false; // once: afterwards the user's own size stays
};
