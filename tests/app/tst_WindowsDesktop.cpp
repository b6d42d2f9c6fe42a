// The program's windows on Windows' own platform (run under Wine on Xvfb): the
// system's open-file dialog answered with the system's key input, the digest and
// both answers of the comparison, a file that another process holds, the About
// dialog, which window owns which, the outer size at the system's density, the
// faces the windows get, AltGr in the edit fields, the file argument and names
// beyond the ANSI code page.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppShell.h"
#include "CommandLine.h"
#include "NativeFileDialogDriver.h"
#include "ScreenDensity.h"
#include "WertspiegelFrmAbout.h"
#include "WertspiegelFrmMain.h"
#include "WindowTestSupport.h"

namespace {

HWND Handle(const QWidget* Window)
{
    return reinterpret_cast<HWND>(Window->winId());
}

// The message boxes, closed with Enter on their OK button, and for each whether
// the system's owner of the box is the main window.
class TOwnedBoxes : public TBoxRecorder {
public:
    explicit TOwnedBoxes(const QWidget* Main) : TBoxRecorder(Qt::Key_Return, 20)
    {
        AlsoOnSeen = [this, Main](const QMessageBox* Box) {
            OwnedByMain.push_back(GetWindow(Handle(Box), GW_OWNER) == Handle(Main));
        };
    }
    std::vector<bool> OwnedByMain;
};

const QString DigestOfAbc = QStringLiteral("8EB208F7E05D987A9B044A8E98C6B087F15A0BFC");

// The other process of HoldsFile: opens Path with no sharing, says so on its
// standard output and holds it until its standard input ends.
int HoldFile()
{
    // The name from the UTF-16 command line: argv would hold it in the ANSI code page.
    int Count = 0;
    LPWSTR* Arguments = CommandLineToArgvW(GetCommandLineW(), &Count);
    if (!Arguments || Count != 3)
        return 2;
    HANDLE File = CreateFileW(Arguments[2], GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (File == INVALID_HANDLE_VALUE)
        return 1;
    std::puts("held");
    std::fflush(stdout);
    for (std::string Line; std::getline(std::cin, Line);) {
    }
    CloseHandle(File);
    return 0;
}

} // namespace

class TWindowsDesktopTest : public TMainWindowTest {
    Q_OBJECT

public:
    TWindowsDesktopTest() : TMainWindowTest(TStart::ShownActive) {}

private:
    // Umlauts, Greek, Chinese and a snowman: none of them in one ANSI code page.
    QString Folder;

    void SetUpCase() override
    {
        Folder = Dir.filePath(QStringLiteral("Prüfung Ελλάδα 中文 ☃"));
        QVERIFY(QDir().mkpath(Folder));
    }

private slots:
    // At the system's density (Wine's own setting): the outer size follows it,
    // the place stays, and the fonts grow with it.
    void OuterSizeAtSystemDensity()
    {
        const int Dpi = qEnvironmentVariableIntValue("WERTSPIEGEL_EXPECTED_DPI");
        if (Dpi == 0)
            QSKIP("WERTSPIEGEL_EXPECTED_DPI not set");
        QCOMPARE(qRound(Form->screen()->logicalDotsPerInchY()), Dpi);
        // Whole pixels, rounded down, as on Linux.
        const QSize Design = TFormMain::DesignOuterSize;
        const QSize Expected(Design.width() * Dpi / 96, Design.height() * Dpi / 96);
        QTRY_COMPARE(Form->frameGeometry().size(), Expected);
        QCOMPARE(Form->frameGeometry().topLeft(), TFormMain::DesignPosition);
        // The frame is the system's: a title bar above the inner area.
        QVERIFY(Form->geometry().top() > Form->frameGeometry().top());
        QVERIFY(qAbs(Form->LabelStep1->font().pixelSize() - 13.0 * Dpi / 96) <= 1);
    }

    // At the system's density the process is per-monitor aware from its
    // manifest, as the program is: Wine and Windows stretch the windows of a
    // process that is not (blurred) and leave those of one that is alone.
    // What the screen shows of each label and button is what Qt drew, pixel
    // for pixel: neither stretched by the system nor scaled twice. (The
    // native frames of the edit fields are drawn otherwise into a picture.)
    void ShownAsDrawnAtSystemDensity()
    {
        const int Dpi = qEnvironmentVariableIntValue("WERTSPIEGEL_EXPECTED_DPI");
        if (Dpi == 0)
            QSKIP("WERTSPIEGEL_EXPECTED_DPI not set");
        QCOMPARE(GetAwarenessFromDpiAwarenessContext(GetWindowDpiAwarenessContext(Handle(Form))),
                 DPI_AWARENESS_PER_MONITOR_AWARE);
        QCOMPARE(int(GetDpiForWindow(Handle(Form))), Dpi);
        // The focus where no caret blinks between the two pictures.
        Form->ButtonClose->setFocus();
        QTest::qWait(200);
        QStringList Differ;
        for (QWidget* Widget : Form->findChildren<QWidget*>()) {
            if (!qobject_cast<QLabel*>(Widget) && !qobject_cast<QPushButton*>(Widget))
                continue;
            const QImage Drawn = Widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QPoint At = Widget->mapToGlobal(QPoint(0, 0));
            const QImage Shown = Widget->screen()
                                     ->grabWindow(0, At.x(), At.y(), Widget->width(), Widget->height())
                                     .toImage()
                                     .convertToFormat(QImage::Format_RGB32);
            if (Shown != Drawn)
                Differ.append(Widget->objectName());
        }
        QCOMPARE(Differ, QStringList());
    }

    // The faces that the windows ask for are the ones they get (Windows has
    // Arial, Courier New, Verdana and MS Sans Serif): a control that fell back
    // to another face would break and fit its text otherwise.
    void FontsAsAskedFor()
    {
        TFormAbout About(Form);
        QStringList Fallbacks;
        for (const QWidget* Window : {static_cast<const QWidget*>(Form), static_cast<const QWidget*>(&About)}) {
            QList<const QWidget*> Widgets{Window};
            for (const QWidget* Child : Window->findChildren<QWidget*>())
                Widgets.append(Child);
            for (const QWidget* Widget : Widgets) {
                const QString Asked = Widget->font().family(), Got = QFontInfo(Widget->font()).family();
                if (Widget->testAttribute(Qt::WA_SetFont) && Got != Asked)
                    Fallbacks.append(Widget->objectName() + QStringLiteral(": ") + Asked + QStringLiteral(" as ") + Got);
            }
        }
        QCOMPARE(Fallbacks, QStringList());
    }

    // Choose with the system's dialog, compute, and compare both ways.
    void ChooseComputeCompare()
    {
        const QString Path = QDir::toNativeSeparators(Folder + QStringLiteral("/Anwählprogramm.exe"));
        {
            QFile File(Path);
            QVERIFY(File.open(QIODevice::WriteOnly));
            File.write("abc");
        }
        TNativeFileDialogDriver Dialog(Path);
        QTest::keyClick(Form, Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(Form->ChosenPath(), Path, 20000);
        QCOMPARE(Dialog.Runs, 1);
        QVERIFY(!Dialog.Cancelled);
        QCOMPARE(Dialog.TypeFilters, QStringList({QStringLiteral("Programmdateien"), QStringLiteral("Alle Dateien")}));
        // The field may shorten a long path in its middle; the name stays whole.
        QVERIFY2(Form->StaticTextEXE->text().endsWith(QStringLiteral("\\Anwählprogramm.exe")),
                 qPrintable(Form->StaticTextEXE->text()));
        // The keys are the main window's again once the dialog has gone, the
        // focus on the next step's button.
        QVERIFY(QTest::qWaitForWindowActive(Form));
        QCOMPARE(QApplication::focusWidget(), Form->ButtonHash);

        QTest::keyClick(Form, Qt::Key_B, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(Form->Edit1->text(), DigestOfAbc, 20000);
        QTRY_COMPARE(QApplication::focusWidget(), Form->EditWebHash);

        // Once with "Vergleich", once with Enter in the reference field.
        TOwnedBoxes Boxes(Form);
        const auto Compare = [&](const QString& Published, bool ByEnter) {
            Form->EditWebHash->setFocus();
            QTest::keyClick(Form->EditWebHash, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(Form->EditWebHash, Published);
            if (ByEnter) {
                QTest::keyClick(Form->EditWebHash, Qt::Key_Return);
                return;
            }
            Form->ButtonVergleich->setFocus();
            QTest::keyClick(Form->ButtonVergleich, Qt::Key_Space);
        };
        Compare(QStringLiteral("Hash-Wert: ") + DigestOfAbc.toLower() + QLatin1Char('.'), false);
        QTRY_COMPARE(Boxes.Seen.size(), std::size_t{1});
        Compare(QStringLiteral("0BDC9D2D256B3EE9DAAE347BE6F4DC835A467FFE"), true);
        QTRY_COMPARE(Boxes.Seen.size(), std::size_t{2});
        QCOMPARE(Boxes.Seen[0].Caption, QStringLiteral("Informationen"));
        QCOMPARE(Boxes.Seen[0].Text, QStringLiteral("Die Hash-Werte sind identisch."));
        QCOMPARE(Boxes.Seen[0].Icon, QMessageBox::Information);
        QCOMPARE(Boxes.Seen[1].Caption, QStringLiteral("Warnung"));
        QCOMPARE(Boxes.Seen[1].Text, QStringLiteral("Die Hash-Werte sind nicht identisch!"));
        QCOMPARE(Boxes.Seen[1].Icon, QMessageBox::Warning);
        for (std::size_t I = 0; I < Boxes.Seen.size(); ++I) {
            QVERIFY(Boxes.OwnedByMain.at(I));
            QVERIFY(Boxes.Seen[I].Centred);
        }
    }

    // The file argument, checked as Windows names it: taken, or a warning that
    // says why not, for names beyond the ANSI code page too.
    void FileArgumentChecked_data()
    {
        QTest::addColumn<QString>("Given");
        QTest::addColumn<QString>("Why"); // empty: taken
        QTest::newRow("file") << QStringLiteral("Prüfprogramm.exe") << QString();
        QTest::newRow("folder") << QStringLiteral("Unterordner") << QStringLiteral("Es ist ein Verzeichnis und keine gewöhnliche Datei.");
        QTest::newRow("missing") << QStringLiteral("fehlt.exe") << QStringLiteral("Es gibt keine solche Datei.");
        QTest::newRow("missing folder") << QStringLiteral("fehlt/datei.exe") << QStringLiteral("Es gibt keine solche Datei.");
    }

    void FileArgumentChecked()
    {
        QFETCH(QString, Given);
        QFETCH(QString, Why);
        QVERIFY(QDir(Folder).mkpath(QStringLiteral("Unterordner")));
        QFile File(QDir(Folder).filePath(QStringLiteral("Prüfprogramm.exe")));
        QVERIFY(File.open(QIODevice::WriteOnly));
        File.close();
        const QString Path = QDir::toNativeSeparators(QDir(Folder).filePath(Given));
        const TFileArgument Argument = CheckFileArgument({Given}, Folder);
        QCOMPARE(Argument.Path, Why.isEmpty() ? Path : QString());
        QCOMPARE(Argument.Warning, Why.isEmpty() ? QString()
                                                 : QStringLiteral("Die Datei \u201E%1\u201C wurde nicht ausgewählt. %2")
                                                       .arg(Path, Why));
    }

    // Another process holds the file with no sharing: the open error in the
    // default exception display, owned by the main window, and no digest.
    void HeldFileGivesItsErrorBox()
    {
        const QString Path = QDir::toNativeSeparators(Folder + QStringLiteral("/gehalten.exe"));
        {
            QFile File(Path);
            QVERIFY(File.open(QIODevice::WriteOnly));
            File.write("a");
        }
        QProcess Holder;
        Holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), Path});
        QVERIFY(Holder.waitForReadyRead(20000));
        QCOMPARE(Holder.readAllStandardOutput().trimmed(), QByteArray("held"));

        Form->ChooseFile(Path);
        TOwnedBoxes Boxes(Form);
        QTest::keyClick(Form, Qt::Key_B, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(Boxes.Seen.size(), std::size_t{1}, 20000);
        Holder.closeWriteChannel();
        QVERIFY(Holder.waitForFinished(20000));
        QCOMPARE(Boxes.Seen[0].Caption, QStringLiteral("Wertspiegel"));
        QCOMPARE(Boxes.Seen[0].Icon, QMessageBox::Critical);
        QVERIFY2(Boxes.Seen[0].Text.startsWith(QStringLiteral("Datei ") + Path + QStringLiteral(" kann nicht geöffnet werden.")),
                 qPrintable(Boxes.Seen[0].Text));
        QVERIFY2(Boxes.Seen[0].Text.contains(QStringLiteral("anderen Programm verwendet")), qPrintable(Boxes.Seen[0].Text));
        QVERIFY(Boxes.OwnedByMain.at(0));
        QCOMPARE(Form->Edit1->text(), QString());

        // Let go, the same file gives its digest.
        QTest::keyClick(Form, Qt::Key_B, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(Form->Edit1->text(), DigestOfA, 20000);
    }

    // Alt+I opens About at its place, owned by the main window; Alt+S closes it.
    void AboutDialog()
    {
        QPointer<TFormAbout> Seen;
        std::optional<QPoint> Place;
        bool Owned = false, Active = false;
        QTimer Poll;
        connect(&Poll, &QTimer::timeout, this, [&] {
            auto* About = qobject_cast<TFormAbout*>(QApplication::activeModalWidget());
            if (!About || About == Seen || !QTest::qWaitForWindowExposed(About))
                return;
            Seen = About;
            Active = QTest::qWaitForWindowActive(About, 5000);
            Place = About->frameGeometry().topLeft();
            Owned = GetWindow(Handle(About), GW_OWNER) == Handle(Form);
            QTest::keyClick(About, Qt::Key_S, Qt::AltModifier);
        });
        Poll.start(20);
        QTest::keyClick(Form, Qt::Key_I, Qt::AltModifier);
        // The key may open the dialog only once it is processed, and the
        // dialog is gone after it closes.
        QTRY_VERIFY_WITH_TIMEOUT(Place && (!Seen || !Seen->isVisible()), 20000);
        QCOMPARE(*Place, QPoint(429, 335));
        QVERIFY(Owned);
        QVERIFY(Active);
        QTRY_VERIFY(QApplication::activeWindow() == Form);
    }

    // Windows delivers AltGr as Ctrl+Alt: "@", "€" and "\" still type in both
    // edit fields, while an Alt+letter that is no accelerator types nothing.
    void AltGrTypesAltLetterDoesNot()
    {
        const Qt::KeyboardModifiers AltGr = Qt::ControlModifier | Qt::AltModifier;
        Form->EditWebHash->setFocus();
        QTest::sendKeyEvent(QTest::Click, Form->EditWebHash, Qt::Key_At, QStringLiteral("@"), AltGr);
        QTest::sendKeyEvent(QTest::Click, Form->EditWebHash, Qt::Key_E, QStringLiteral("€"), AltGr);
        QTest::sendKeyEvent(QTest::Click, Form->EditWebHash, Qt::Key_Backslash, QStringLiteral("\\"), AltGr);
        QTest::sendKeyEvent(QTest::Click, Form->EditWebHash, Qt::Key_V, QStringLiteral("v"), Qt::AltModifier);
        QCOMPARE(Form->EditWebHash->text(), QStringLiteral("@€\\"));
    }
};

int main(int argc, char* argv[])
{
    if (argc == 3 && std::string(argv[1]) == "--hold")
        return HoldFile();
    ScreenDensity::DisableToolkitScaling();
    QApplication App(argc, argv);
    TWindowsDesktopTest Test;
    return QTest::qExec(&Test, argc, argv);
}
#include "tst_WindowsDesktop.moc"
