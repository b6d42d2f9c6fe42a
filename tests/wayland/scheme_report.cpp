// Not a test by itself: shows the main window under whatever session it is
// started in (check-colour-schemes gives it GNOME's or Plasma's) and reads its
// texts as drawn: one line per text, "text <name> <contrast> <meant>", one per
// field, "frame <name> <how plainly it shows>", and first "scheme <dark|light>
// style <name> platform <name>". With a command after the arguments it then
// runs that command (the desktop switching its scheme, as its settings do),
// waits until the window's colours have changed, and reads them all again
// after a line "switched". Exits 0 once everything was read, whatever the
// figures; the script judges them. Usage:
//   wertspiegel_scheme_report <picture folder> [command ...]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "AppShell.h"
#include "DrawnText.h"
#include "SchemeColours.h"
#include "ScreenDensity.h"
#include "WertspiegelFrmMain.h"

namespace {

void Say(const QString& Line)
{
    std::printf("%s\n", qPrintable(Line));
    std::fflush(stdout);
}

void Read(TFormMain* Form, const QString& Pictures, const QString& Name)
{
    // The reference field read with the focus, as the step that is due has
    // it: its frame is then drawn in the highlight colour, once the window is
    // active, which on a busy machine comes late.
    if (!QTest::qWaitForWindowActive(Form, 5000))
        Say(QStringLiteral("note: the window did not become active"));
    Form->EditWebHash->setFocus();
    if (!QTest::qWaitFor([Form] { return Form->EditWebHash->hasFocus(); }, 5000))
        Say(QStringLiteral("note: the reference field did not take the focus"));
    QTest::qWait(300);
    // The picture to look at as the screen shows it; the figures are read
    // from the window drawn at one pixel to the pixel, in the same colours.
    Form->grab().save(QDir(Pictures).filePath(Name + QStringLiteral(".png")));
    // The controls' area whole, whatever the window's frame leaves of it.
    QWidget* Contents = Form->ScrollContents;
    QImage Picture(Contents->size(), QImage::Format_RGB32);
    Contents->render(&Picture);
    const QPalette Palette = QApplication::palette();
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const QString Hint = QString::number(int(QGuiApplication::styleHints()->colorScheme()));
#else // Qt 6.4 only (Debian 12): no colour-scheme hint
    const QString Hint = QStringLiteral("none");
#endif
    Say(QStringLiteral("scheme %1 style %2 platform %3 hint %4")
            .arg(SchemeColours::IsDark(Palette) ? QStringLiteral("dark") : QStringLiteral("light"),
                 QApplication::style()->name(), QGuiApplication::platformName(), Hint));
    const auto Report = [&](const QWidget* Control, const QString& Meant) {
        const TInk Ink = InkIn(Picture, AreaIn(Contents, Control));
        Say(QStringLiteral("text %1 %2 %3 (ink %4 on %5)")
                .arg(Control->objectName())
                .arg(Ink.Contrast(), 0, 'f', 2)
                .arg(Meant, ::Name(Ink.Ink), ::Name(Ink.Background)));
    };
    for (const QLabel* Step : {Form->LabelStep1, Form->LabelStep2, Form->LabelStep3})
        Report(Step, Step->font().bold() ? QStringLiteral("read") : QStringLiteral("subdued"));
    Report(Form->Memo1, Form->Edit1->text().isEmpty() ? QStringLiteral("explanation") : QStringLiteral("read"));
    for (const QWidget* Control : std::initializer_list<const QWidget*>{Form->GroupBox1, Form->Label1, Form->Label2,
                                                                       Form->ButtonOpenEXE, Form->ButtonClose,
                                                                       Form->ButtonInfo, Form->StaticTextEXE})
        Report(Control, QStringLiteral("read"));
    for (const QPushButton* Button : {Form->ButtonHash, Form->ButtonVergleich})
        Report(Button, Button->isEnabled() ? QStringLiteral("read") : QStringLiteral("subdued"));
    for (const QLineEdit* Field : {Form->Edit1, Form->EditWebHash})
        Say(QStringLiteral("frame %1 %2")
                .arg(Field->objectName())
                .arg(FrameOf(Picture, QRect(Field->mapTo(Contents, QPoint()), Field->size())), 0, 'f', 2));
}

} // namespace

int main(int argc, char* argv[])
{
    ScreenDensity::DisableToolkitScaling();
    QApplication App(argc, argv);
    InitApplication(App);
    if (argc < 2)
        return 2;
    const QString Pictures = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("Anwählprogramm.exe"));
    QFile Data(File);
    if (!Data.open(QIODevice::WriteOnly))
        return 2;
    Data.write("abc");
    Data.close();

    FormMain = new TFormMain;
    FormMain->show();
    if (!QTest::qWaitForWindowExposed(FormMain, 10000))
        return 3;
    // A file chosen: one step due, two subdued, "Vergleich" disabled, the
    // explanation before its digest.
    FormMain->ChooseFile(File);
    Read(FormMain, Pictures, QStringLiteral("before"));
    if (argc > 2) {
        const QColor Before = QApplication::palette().color(QPalette::Window);
        QStringList Command;
        for (int I = 3; I < argc; ++I)
            Command << QString::fromLocal8Bit(argv[I]);
        QProcess::execute(QString::fromLocal8Bit(argv[2]), Command);
        QElapsedTimer Waited;
        Waited.start();
        while (QApplication::palette().color(QPalette::Window) == Before && Waited.elapsed() < 10000)
            QTest::qWait(50);
        Say(QStringLiteral("switched after %1 ms").arg(Waited.elapsed()));
        Read(FormMain, Pictures, QStringLiteral("after"));
    }
    delete FormMain;
    FormMain = nullptr;
    return 0;
}
