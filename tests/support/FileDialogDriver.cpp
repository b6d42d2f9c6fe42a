#include "FileDialogDriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

TFileDialogDriver::TFileDialogDriver(QStringList Given) : Answers(std::move(Given))
{
    // Two timers: the refusal box runs its own loop inside the dialog's accept,
    // while the dialog's poll that pressed Enter has not yet returned.
    connect(&DialogTimer, &QTimer::timeout, this, [this] { PollDialog(); });
    connect(&RefusalTimer, &QTimer::timeout, this, [this] { PollRefusal(); });
    DialogTimer.start(5);
    RefusalTimer.start(5);
}

void TypeInto(QWindow* Window, const QString& Text)
{
    for (const QChar C : Text)
        QTest::sendKeyEvent(QTest::Click, Window, Qt::Key(C.toUpper().unicode()), QString(C), Qt::NoModifier);
}

void TFileDialogDriver::PollDialog()
{
    auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!Dialog || !Dialog->isVisible() || Dialog == Current)
        return;
    Current = Dialog;
    ++Runs;
    Refused = false;
    [[maybe_unused]] const bool Active = QTest::qWaitForWindowActive(Dialog);
    if (OnOpen)
        OnOpen(Dialog);
    if (!Dialog->isVisible()) {
        Current = nullptr;
        return;
    }
    // The folder's model is filled from a thread of its own; typed into before
    // that, the name would get no completion list.
    if (const auto* Model = Dialog->findChild<QFileSystemModel*>()) {
        const QModelIndex Shown = Model->index(Dialog->directory().absolutePath());
        (void)QTest::qWaitFor([&] { return Model->rowCount(Shown) > 0; }, 1000);
    }
    QWindow* Window = Dialog->windowHandle();
    const QString Answer = Answers.isEmpty() ? QString() : Answers.takeFirst();
    auto* Edit = Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const auto PopupOpen = [Edit] {
        return Edit && Edit->completer() && Edit->completer()->popup() && Edit->completer()->popup()->isVisible();
    };
    if (Answer.isEmpty()) {
        QTest::keyClick(Window, Qt::Key_Escape);
    } else {
        QTest::keyClick(Window, Qt::Key_A, Qt::ControlModifier);
        TypeInto(Window, Answer);
        QTest::qWait(50); // the completion list follows the typing from the folder's model
        PopupBeforeEnter = PopupBeforeEnter || PopupOpen();
        QTest::keyClick(Window, Qt::Key_Return);
    }
    if (Dialog->isVisible()) {
        if (!Refused)
            ++LeftOpen;
        // Escape first closes an open completion list, then the dialog.
        for (int I = 0; I < 3 && Dialog->isVisible(); ++I)
            QTest::keyClick(Window, Qt::Key_Escape);
    }
    if (!Dialog->isVisible() && PopupOpen())
        PopupAfterClose = true;
    if (!Dialog->isVisible())
        Current = nullptr; // the program runs the same dialog again next time
}

void TFileDialogDriver::PollRefusal()
{
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!Box || !Box->isVisible() || !qobject_cast<QFileDialog*>(Box->parentWidget()))
        return;
    Refused = true;
    Refusals << Box->windowTitle() + u'|' + Box->text();
    QTest::keyClick(Box, Qt::Key_Return);
}
