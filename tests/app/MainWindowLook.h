#pragma once
// What the look tests of each system share (tst_SchemeLook.cpp,
// tst_WindowsLook.cpp): the main window, shown and active, taken through its
// states with a small file, and the box of a comparison as drawn.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "DrawnText.h"
#include "WertspiegelFrmMain.h"
#include "WindowTestSupport.h"

inline const QString DigestOfAbc = QStringLiteral("8EB208F7E05D987A9B044A8E98C6B087F15A0BFC");

// What the main window shows in each of its states, from the first look to
// the digest shown.
enum class TState { Start, Chosen, Digest };
Q_DECLARE_METATYPE(TState)

// The picture as NAME.png in the folder WERTSPIEGEL_LOOK_PICTURES, where given.
inline void KeepPicture(const QImage& Picture, const QString& Name)
{
    const QString Folder = qEnvironmentVariable("WERTSPIEGEL_LOOK_PICTURES");
    if (!Folder.isEmpty())
        Picture.save(QDir(Folder).filePath(Name + QStringLiteral(".png")));
}

// A comparison's box as drawn: its text and its OK, where they lie in the
// picture, and its icon's area.
struct TBoxDrawn {
    QImage Picture;
    QString Said;
    std::vector<TText> Texts; // the box's text, if it has one
    TText Ok;
    QRect Icon; // empty without an icon label
};

class TMainWindowLookTest : public TMainWindowTest {
protected:
    TMainWindowLookTest() : TMainWindowTest(TStart::ShownActive) {}

    // The file whose digest the window shows: "abc", under a name with an umlaut.
    void MakeFile()
    {
        File = QDir::toNativeSeparators(Dir.filePath(QStringLiteral("Anwählprogramm.exe")));
        QFile Data(File);
        QVERIFY(Data.open(QIODevice::WriteOnly));
        Data.write("abc");
    }

    void Reach(TState State)
    {
        // A typed reference, so that the reference field has text to read too.
        Form->EditWebHash->setText(DigestOfAbc.toLower());
        Form->EditWebHash->setCursorPosition(0);
        if (State == TState::Start)
            return;
        Form->ChooseFile(File);
        if (State == TState::Digest) {
            // As a user presses it, in the window that has the keys again
            // after a dialog of its own.
            Form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(Form));
            QTest::keyClick(Form, Qt::Key_B, Qt::AltModifier);
            QTRY_COMPARE_WITH_TIMEOUT(Form->Edit1->text(), DigestOfAbc, 20000);
        }
    }

    // The main window as drawn, kept as NAME.png: no caret blinking between
    // pictures, the focus on Focus, whose look the test does not read.
    QImage GrabMainWindow(QWidget* Focus, const QString& Name)
    {
        QApplication::setCursorFlashTime(0);
        Focus->setFocus();
        QTest::qWait(100);
        const QImage Picture = Form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        KeepPicture(Picture, Name);
        return Picture;
    }

    // With the digest shown, "Vergleich" clicked: its box, grabbed, closed with Enter.
    TBoxDrawn CompareBox()
    {
        Reach(TState::Digest);
        TBoxDrawn Drawn;
        {
            TBoxWatcher Watcher(
                [&](QMessageBox* Box) {
                    Drawn.Picture = Box->grab().toImage().convertToFormat(QImage::Format_RGB32);
                    if (const auto* Label = Box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                        Drawn.Said = Label->text();
                        Drawn.Texts.push_back(Text(Box, Label, TMeant::Read));
                    }
                    Drawn.Ok = Text(Box, Box->button(QMessageBox::Ok), TMeant::Read);
                    if (const auto* Icon = Box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
                        Drawn.Icon = AreaIn(Box, Icon);
                },
                Qt::Key_Return, 20);
            Form->ButtonVergleich->click();
        }
        return Drawn;
    }

    QString File;
};
