// Takes pictures of the program's two windows as a real display shows them,
// for scripts/screenshots: the main window in its first look and with a
// digest shown, and the About dialog opened from it. Usage:
//   wertspiegel_screenshots <file prefix>
// writes <prefix>-main.png, <prefix>-main-digest.png and <prefix>-about.png
// and prints the window figures.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include "AppShell.h"
#include "ScreenDensity.h"
#include "WertspiegelFrmAbout.h"
#include "WertspiegelFrmMain.h"

namespace {

// What the screen shows of the window, frame included where there is one.
bool Save(QWidget* Window, const QString& Path)
{
    const QRect Outer = OuterGeometry(Window);
    const QPixmap Picture = Window->screen()->grabWindow(0, Outer.x(), Outer.y(), Outer.width(), Outer.height());
    std::printf("%s: outer %dx%d at %d,%d, inner %dx%d\n", qPrintable(QDir(Path).dirName()), Outer.width(),
                Outer.height(), Outer.x(), Outer.y(), Window->width(), Window->height());
    return Picture.save(Path);
}

void Settle(int Ms)
{
    QTest::qWait(Ms);
}

} // namespace

int main(int argc, char* argv[])
{
    ScreenDensity::DisableToolkitScaling();
    QApplication App(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file prefix>\n", argv[0]);
        return 2;
    }
    const QString Prefix = QString::fromLocal8Bit(argv[1]);
    InitApplication(App);
    std::printf("screen %d pixels per inch, device pixel ratio %g\n", ScreenDensity::ScreenPixelsPerInch(),
                App.primaryScreen()->devicePixelRatio());

    FormMain = new TFormMain;
    FormMain->show();
    if (!QTest::qWaitForWindowExposed(FormMain))
        return 1;
    Settle(500);
    bool Ok = Save(FormMain, Prefix + QStringLiteral("-main.png"));
    std::printf("content %dx%d, scroll bars %s\n", FormMain->ScrollContents->minimumWidth(),
                FormMain->ScrollContents->minimumHeight(),
                FormMain->ScrollBox->horizontalScrollBar()->isVisible()
                        || FormMain->ScrollBox->verticalScrollBar()->isVisible()
                    ? "yes"
                    : "no");

    // The About dialog, opened by its button; pictured and closed from inside its modal loop.
    QTimer::singleShot(0, FormMain, [&] {
        QTimer::singleShot(800, FormMain, [&] {
            if (auto* Dialog = qobject_cast<TFormAbout*>(QApplication::activeModalWidget())) {
                Ok = Save(Dialog, Prefix + QStringLiteral("-about.png")) && Ok;
                Dialog->ButtonClose->click();
            } else {
                Ok = false;
            }
        });
        FormMain->ButtonInfo->click();
    });
    Settle(2000);

    // A digest through the real handler, so that step 3 is emphasised.
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("Dialer.exe"));
    QFile File(Path);
    Ok = File.open(QIODevice::WriteOnly) && File.write("a") == 1 && Ok;
    File.close();
    FormMain->SetChosenPath(Path);
    TFormMain::SetSubduedLook(FormMain->LabelStep1);
    TFormMain::SetEmphasisedLook(FormMain->LabelStep2);
    FormMain->ButtonHash->setEnabled(true);
    FormMain->ButtonHash->click();
    FormMain->EditWebHash->setText(FormMain->Edit1->text());
    Settle(500);
    std::printf("digest text %d px wide in %s %d px, result field %d px\n",
                QFontMetrics(FormMain->Edit1->font()).horizontalAdvance(FormMain->Edit1->text()),
                qPrintable(QFontInfo(FormMain->Edit1->font()).family()), QFontInfo(FormMain->Edit1->font()).pixelSize(),
                FormMain->Edit1->width());
    Ok = Save(FormMain, Prefix + QStringLiteral("-main-digest.png")) && Ok;

    delete FormMain;
    FormMain = nullptr;
    return Ok ? 0 : 1;
}
