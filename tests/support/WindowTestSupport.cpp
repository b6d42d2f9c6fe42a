#include "WindowTestSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <stdexcept>
#include <utility>

#include "AppShell.h"

namespace {

QtMessageHandler PreviousHandler = nullptr;

void QuietHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (!IsOffscreenWarning(Message))
        PreviousHandler(Type, Context, Message);
}

} // namespace

bool IsOffscreenWarning(const QString& Message)
{
    return Message.startsWith(QLatin1String("This plugin does not support"));
}

void QuietenOffscreenWarnings()
{
    PreviousHandler = qInstallMessageHandler(QuietHandler);
}

void MakeActive(QWidget* Window)
{
    // Deprecated from Qt 6.5 on for programs, which should ask the platform;
    // a test on a platform without a window manager needs the direct way.
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
#endif
    QApplication::setActiveWindow(Window);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    QT_WARNING_POP
#endif
}

bool ShowActive(QWidget* Window)
{
    Window->show();
    MakeActive(Window);
    return QTest::qWaitForWindowActive(Window);
}

QStringList TopLevelsLeft()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList Left;
    for (QWidget* W : QApplication::topLevelWidgets())
        Left << QString::fromLatin1(W->metaObject()->className()) + u' ' + W->objectName();
    return Left;
}

void ClickFailingHandler(QWidget* Window)
{
    auto* Failing = new QPushButton(QStringLiteral("Fehlerhaft"), Window);
    struct TFailing : QObject {
        void Click(QObject*) { throw std::runtime_error("Fehler im Dialog"); }
    };
    auto* Receiver = new TFailing;
    Receiver->setParent(Failing);
    ConnectClick(Failing, Receiver, &TFailing::Click);
    Failing->click();
}

TBoxWatcher::TBoxWatcher(std::function<void(QMessageBox*)> OnSeen, Qt::Key CloseKey, int IntervalMs)
    : Seen(std::move(OnSeen)), Key(CloseKey)
{
    connect(&Timer, &QTimer::timeout, this, &TBoxWatcher::Poll);
    Timer.start(IntervalMs);
}

void TBoxWatcher::Poll()
{
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!Box || !Box->isVisible() || !QTest::qWaitForWindowExposed(Box))
        return;
    if (Box == Last) {
        Box->done(0);
        return;
    }
    Last = Box;
    Seen(Box);
    QTest::keyClick(Box, Key);
}
