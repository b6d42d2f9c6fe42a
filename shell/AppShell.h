#pragma once
// What every window of the program shares: the application's identity
// (AppIdentity.cpp, with Qt's own settings per system behind ToolkitSettings.h),
// the three kinds of message box and the default exception display that click
// handlers run under (MessageBoxes.cpp), sizes that count the
// window frame (OuterSize.cpp, with the frame per windowing system behind
// WindowFrame.h), windows of fixed size kept so (KeepFromMaximising.cpp) and
// the keys kept with the window that blocks the others (BlockerInFront.cpp).
#include <QMargins>
#include <QMessageBox>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

#include <exception>
#include <functional>

class QAbstractButton;
class QApplication;
class QCoreApplication;
class QWidget;

// Title, icon, desktop entry, the toolkit's German texts, no settings file,
// the keys kept with a blocking window (KeepBlockerInFront) and the read-only
// line edits' accessible interface (ReadOnlyEditAccessible.h); main() and the
// tests call it before the first window is built.
void InitApplication(QApplication& App);
// Qt's own texts (file dialog, context menus, standard buttons) in German,
// whatever the user's locale: qtbase_de from Folder, by default Qt's translations
// folder. Where it is missing Qt keeps its English texts; false then, and no message.
bool InstallToolkitTranslations(QCoreApplication& App, const QString& Folder = QString());
QString ApplicationTitle();

enum class TMessageKind { Warning, Error, Information };

// An application-modal box with the kind's caption and icon and one OK, which is
// both the default and the escape button. Owner is the window it blocks (the main
// window, or a dialog of it): a compositor that places windows itself (Wayland)
// keeps the box above its owner; where the program places it (X11), it stands
// centred on the owner's screen.
void ShowMessageBox(QWidget* Owner, TMessageKind Kind, const QString& Text);

// The message as the default exception display shows it, ended by the rule of
// the closing full stop that file/FileTexts.h states beside the texts.
QString ExceptionDisplayText(const QString& Message);
// The default exception display: caption the application title, the error icon,
// one OK; a box like ShowMessageBox's, owned by Owner.
void ShowException(QWidget* Owner, std::exception_ptr Error);

// Runs Handler; whatever escapes it ends it and is shown by the default exception
// display over Owner, so that no exception unwinds through Qt's event loop.
void RunHandler(QWidget* Owner, const std::function<void()>& Handler);

// Connects a button's click to a handler "void Handler(QObject* Sender)" of Receiver,
// run under RunHandler; an error is shown over the button's window.
template <class T>
void ConnectClick(QAbstractButton* Button, T* Receiver, void (T::*Handler)(QObject*));

// Outer sizes and places include the frame that the platform reports. Where the
// frame is only known once the window is mapped, the inner size and the place are
// corrected whenever it becomes known or changes.
QSize OuterSize(const QWidget* Window);
QRect OuterGeometry(const QWidget* Window);
void SetOuterSize(QWidget* Window, QSize Size);
// An invalid Size (QSize()) takes the limit away.
void SetOuterMaximumSize(QWidget* Window, QSize Size);
// Puts the frame's top-left corner at Position, the window's laid-out place. Where
// the window would not lie wholly on the screen's available area there, it moves
// just enough to do so, and is made no larger than that area.
void SetOuterPlace(QWidget* Window, QPoint Position);
// The frame around Inner that makes Outer: each side's distance between the two.
QMargins FrameBetween(const QRect& Inner, const QRect& Outer);

// Whether the window is of fixed size: its minimum and maximum size are equal.
bool HasFixedSize(const QWidget* Window);

// A window of fixed size (minimum and maximum size equal) that is maximised or
// made full-screen all the same goes back at once to its size and place. Qt's
// own title bar on Wayland offers maximise on every window, and a compositor may
// maximise by a shortcut; neither asks whether the window can grow. Minimised,
// it comes back at once unless its owner went with it: window managers offer
// minimise on such windows whatever the window asks for (KWin, openbox), and a
// minimised box would leave the main window visible but dead.
void KeepFromMaximising(QWidget* Window);

// While a modal window blocks the others, activating one of those (a click on
// it) hands the keys back to the modal window, as X11 window managers and
// Windows do by themselves.
void KeepBlockerInFront(QApplication& App);

// --- implementation of the template

#include <QAbstractButton>

template <class T>
void ConnectClick(QAbstractButton* Button, T* Receiver, void (T::*Handler)(QObject*))
{
    QObject::connect(Button, &QAbstractButton::clicked, Receiver, [Button, Receiver, Handler] {
        RunHandler(Button->window(), [&] { (Receiver->*Handler)(Button); });
    });
}
