#pragma once
// What the window tests share: quiet offscreen runs, an active window, and the
// digest of the one-byte file "a".
#include <QString>
#include <QStringList>

class QWidget;

// The offscreen platform warns about every window feature it lacks; those
// warnings are dropped, everything else goes on to the handler before.
void QuietenOffscreenWarnings();
bool IsOffscreenWarning(const QString& Message);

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
