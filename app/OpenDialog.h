#pragma once
#include <QFileDialog>
#include <QString>

#include <functional>

// The open-file dialog of step 1, configured once. It remembers the file chosen
// last and offers it again. RunModal replaces only the modal run (tests); the
// configuration is always that of the real dialog.
class TOpenDialog : public QFileDialog {
public:
    explicit TOpenDialog(QWidget* Parent);

    // Runs the dialog modally; true when the user confirmed a file, then FileName holds it.
    bool Execute();

    QString FileName;
    std::function<bool(TOpenDialog&)> RunModal;
};
