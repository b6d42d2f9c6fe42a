#pragma once
// Answers the program's open-file dialog as a user does, through the real
// dialog and its modal run: once a QFileDialog is the active modal window, the
// next answer is typed key by key into its file-name field (after Ctrl+A, so it
// replaces what the field offers) and confirmed with Enter; an empty answer
// presses Escape. A refusal box over the dialog is recorded and closed, and the
// dialog then cancelled with Escape; so is a dialog that stays open otherwise.
// Keys go to the dialog's window, so that an open completion list gets them
// first, as it would from the keyboard.
#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

class TFileDialogDriver : public QObject {
public:
    explicit TFileDialogDriver(QStringList Answers = {});

    QStringList Answers;                      // taken from the front, one per run
    // Runs before the answer is typed; when it closes the dialog itself (a pick
    // from the list), no answer is given.
    std::function<void(QFileDialog*)> OnOpen;

    int Runs = 0;
    QStringList Refusals;      // "caption|text" of each refusal box
    int LeftOpen = 0;          // answers after which the dialog stayed open
    bool PopupBeforeEnter = false; // the completion list was open when Enter was pressed
    bool PopupAfterClose = false;  // the completion list was visible once the dialog had closed

private:
    void PollDialog();
    void PollRefusal();
    QTimer DialogTimer, RefusalTimer;
    QPointer<QFileDialog> Current;
    bool Refused = false;
};

// Types Text key by key into Window's focus widget (an open popup first).
void TypeInto(QWindow* Window, const QString& Text);
