#pragma once
// Files that the desktop hands over: a drop on the main window, and the file
// named on the command line ("Öffnen mit" in a file manager).
#include <QString>

#include <functional>

class QMimeData;
class QWidget;
class TFormMain;
struct TFileArgument;

// The one local regular file that Data names, or an empty string: several
// files, a folder, a remote address or nothing that exists give none.
QString DroppedFile(const QMimeData* Data);

// Window takes drops of one local file, with the copy action (never a move,
// which would have the source delete the file), and hands its path to Choose.
// Anything else is refused, with the refusing cursor. Controls in the window that
// take dropped text keep doing so for drags that carry no addresses.
void AcceptFileDrops(QWidget* Window, std::function<void(const QString&)> Choose);

// Chooses the file argument's path in Form, or shows its warning once the event
// loop runs (after the window has appeared).
void ApplyFileArgument(TFormMain* Form, const TFileArgument& Argument);
