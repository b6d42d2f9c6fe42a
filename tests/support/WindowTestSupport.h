#pragma once
// What the window tests share: quiet offscreen runs, an active window, a
// watcher for message boxes, and the digest of the one-byte file "a".
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QMessageBox;
class QWidget;

// The offscreen platform warns about every window feature it lacks; those
// warnings are dropped, everything else goes on to the handler before.
void QuietenOffscreenWarnings();
bool IsOffscreenWarning(const QString& Message);

// Makes Window the application's active window at once. The offscreen platform
// hands the activation back to no window once a dialog has gone, and a
// request to activate (QWidget::activateWindow) does nothing there while it
// still counts the window as focused.
void MakeActive(QWidget* Window);
// Shows Window and makes it the active one; false when it never became active.
[[nodiscard]] bool ShowActive(QWidget* Window);

// The top-level widgets still there once deferred deletions have run, by class
// and object name: what a test left behind.
[[nodiscard]] QStringList TopLevelsLeft();

// Adds a button to Window whose handler, connected as the windows connect
// theirs, throws, and clicks it: the default exception display comes up over
// Window and blocks until it is closed.
void ClickFailingHandler(QWidget* Window);

inline const QString DigestOfA = QStringLiteral("0BDC9D2D256B3EE9DAAE347BE6F4DC835A467FFE");

// Watches from a timer for a modal message box; hands each new one, once it is
// shown, to OnSeen and then presses CloseKey on it. A box still open on a later
// turn did not close on that key: it is closed all the same, so that the
// failing test does not hang.
class TBoxWatcher : public QObject {
public:
    TBoxWatcher(std::function<void(QMessageBox*)> OnSeen, Qt::Key CloseKey, int IntervalMs);

private:
    void Poll();

    std::function<void(QMessageBox*)> Seen;
    Qt::Key Key;
    QTimer Timer;
    QPointer<QMessageBox> Last; // a later box may take the address of a deleted one
};
