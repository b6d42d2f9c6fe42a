#pragma once
// Windows' twin of TFileDialogDriver: answers the system's own open-file dialog,
// which runs its modal loop inside Qt's, as a user does. Once a dialog window of
// this thread is up, the answer is typed into its file-name field with the
// system's key input (SendInput) and confirmed with Enter. A dialog that is still
// open ten seconds later is cancelled, so a fault fails the test instead of
// hanging it.
#include <QObject>
#include <QStringList>
#include <QTimer>

class TNativeFileDialogDriver : public QObject {
public:
    explicit TNativeFileDialogDriver(QString Answer);

    QString Answer;
    int Runs = 0;
    bool Cancelled = false;   // the dialog did not take the answer
    QString Caption;          // the dialog's title
    QStringList TypeFilters;  // the entries of its file-type list
    QString TypedText;        // what the file-name field held before Enter

private:
    void Poll();
    QTimer Timer;
    void* Dialog = nullptr; // HWND
    int Polls = 0;
};
