// Plain timing program for the whole program, built like it for Linux and for
// Windows, so that both can be run by turns (the Windows one under Wine):
//   wertspiegel_window_speed FILE     the main window on the real platform: the
//       file chosen, "Berechnen" clicked, until the digest is shown; prints the
//       seconds and the digest.
//   wertspiegel_window_speed --minimal   a bare Qt window titled "Minimal" of the
//       main window's size with one label, the reference for the time from start
//       to a window shown; it stays until closed.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <cstdio>

#include "AppShell.h"
#include "ScreenDensity.h"
#include "WertspiegelFrmMain.h"

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: wertspiegel_window_speed FILE | --minimal\n", stderr);
        return 2;
    }
    const QString Argument = QString::fromLocal8Bit(argv[1]);
    ScreenDensity::DisableToolkitScaling();
    QApplication App(argc, argv);
    if (Argument == QLatin1String("--minimal")) {
        QWidget Window;
        Window.setWindowTitle(QStringLiteral("Minimal"));
        Window.resize(TFormMain::DesignOuterSize);
        const QLabel Label(QStringLiteral("Minimal"), &Window);
        Window.show();
        return QApplication::exec();
    }

    InitApplication(App);
    FormMain = new TFormMain;
    FormMain->show();
    if (!QTest::qWaitForWindowExposed(FormMain))
        return 1;
    QElapsedTimer Clock;
    Clock.start();
    FormMain->ChooseFile(Argument);
    FormMain->ButtonHash->click(); // returns once the digest is shown, or on an error box
    const qint64 Elapsed = Clock.elapsed();
    const QString Digest = FormMain->Edit1->text();
    std::printf("%.3f s  %s\n", double(Elapsed) / 1000.0, qPrintable(Digest));
    delete FormMain;
    FormMain = nullptr;
    return Digest.size() == 40 ? 0 : 1;
}
