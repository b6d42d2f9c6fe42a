// The main window from the keyboard, as key presses reach it: the tab order,
// the accelerators, Alt+letter that types nothing, Enter on a focused button
// and in the reference field, the focus that follows the steps, Escape doing
// nothing, and the close box.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <initializer_list>

#include "FormMainTest.h"

class TFormMainKeyboardTest : public TFormMainTest {
    Q_OBJECT

private slots:
    void TabOrder_data()
    {
        QTest::addColumn<bool>("StepsEnabled");
        QTest::addColumn<QStringList>("Cycle");
        QTest::newRow("first look") << false
            << QStringList{"Edit1", "ButtonOpenEXE", "EditWebHash", "ButtonClose", "ButtonInfo", "Edit1"};
        QTest::newRow("steps enabled") << true
            << QStringList{"ButtonHash", "Edit1", "ButtonOpenEXE", "EditWebHash", "ButtonVergleich", "ButtonClose", "ButtonInfo", "ButtonHash"};
    }

    void TabOrder()
    {
        QFETCH(bool, StepsEnabled);
        QFETCH(QStringList, Cycle);
        Form->ButtonHash->setEnabled(StepsEnabled);
        Form->ButtonVergleich->setEnabled(StepsEnabled);
        QVERIFY(ShowActive(Form));
        QStringList Visited{QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()};
        for (qsizetype I = 1; I < Cycle.size(); ++I) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            Visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(Visited, Cycle);
    }

    // A mnemonic clicks its button with a short animation, hence the waits.
    void Accelerators()
    {
        const QString Path = File(QStringLiteral("accel.exe"), "a");
        QVERIFY(ShowActive(Form));
        QTest::keyClick(Form, Qt::Key_B, Qt::AltModifier); // disabled: nothing
        QTest::qWait(300);
        QCOMPARE(State(), Start());
        DialogAnswers(Path);
        QTest::keyClick(Form, Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(Dialogs->Runs, 1);
        QCOMPARE(State(), FileChosen(Path));
        // Once the dialog has gone the offscreen platform activates no window; a
        // window manager gives the activation back to the main window.
        QVERIFY(ShowActive(Form));
        QTest::keyClick(Form, Qt::Key_B, Qt::AltModifier);
        QTRY_COMPARE(State(), DigestShown(Path, DigestOfA));
        QTest::keyClick(Form, Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(Dialogs->Runs, 2);
        QVERIFY(ShowActive(Form));
        QTest::keyClick(Form, Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(!Form->isVisible());
    }

    // An Alt+letter that is no accelerator types nothing into either field. The
    // buttons with accelerators are disabled, so that every letter reaches the
    // field as a key press, as from the keyboard; plain letters still type.
    void AltLetterTypesNothing_data()
    {
        QTest::addColumn<QString>("Field");
        QTest::newRow("Edit1") << QStringLiteral("Edit1");
        QTest::newRow("EditWebHash") << QStringLiteral("EditWebHash");
    }

    void AltLetterTypesNothing()
    {
        QFETCH(QString, Field);
        for (QWidget* Button : std::initializer_list<QWidget*>{Form->ButtonOpenEXE, Form->ButtonHash,
                                                               Form->ButtonClose, Form->ButtonInfo})
            Button->setEnabled(false);
        auto* Edit = Form->findChild<QLineEdit*>(Field);
        QVERIFY(Edit);
        Edit->setText(DigestOfA);
        QVERIFY(ShowActive(Form));
        Edit->setFocus();
        QVERIFY(FocusArrives(Edit));
        QString Typed;
        for (char Letter = 'a'; Letter <= 'z'; ++Letter) {
            const auto Key = Qt::Key(Qt::Key_A + (Letter - 'a'));
            const QString Before = Edit->text();
            QTest::sendKeyEvent(QTest::Click, Form->windowHandle(), Key, QString(QLatin1Char(Letter)), Qt::AltModifier);
            QTest::sendKeyEvent(QTest::Click, Form->windowHandle(), Key, QString(QLatin1Char(Letter)).toUpper(),
                                Qt::AltModifier | Qt::ShiftModifier);
            if (Edit->text() != Before)
                Typed += QLatin1Char(Letter);
        }
        QCOMPARE(Typed, QString());
        QCOMPARE(Edit->text(), DigestOfA);
        QVERIFY(Form->isVisible());
        QCOMPARE(Dialogs->Runs, 0);
        if (!Edit->isReadOnly()) {
            Edit->end(false);
            QTest::sendKeyEvent(QTest::Click, Form->windowHandle(), Qt::Key_V, QStringLiteral("v"), Qt::NoModifier);
            QCOMPARE(Edit->text(), DigestOfA + u'v');
            // Windows delivers AltGr as Ctrl+Alt: what it types must still arrive.
            const Qt::KeyboardModifiers AltGr = Qt::ControlModifier | Qt::AltModifier;
            QTest::sendKeyEvent(QTest::Click, Form->windowHandle(), Qt::Key_Q, QStringLiteral("@"), AltGr);
            QTest::sendKeyEvent(QTest::Click, Form->windowHandle(), Qt::Key_E, QStringLiteral("€"), AltGr);
            QTest::sendKeyEvent(QTest::Click, Form->windowHandle(), Qt::Key_ssharp, QStringLiteral("\\"), AltGr);
            QCOMPARE(Edit->text(), DigestOfA + QStringLiteral("v@€\\"));
        }
    }

    void EnterOnlyOnFocusedButtonEscapeNothing()
    {
        const QString Path = File(QStringLiteral("enter.exe"), "a");
        QVERIFY(ShowActive(Form));
        QCOMPARE(QApplication::focusWidget(), Form->Edit1);
        QTest::keyClick(Form->Edit1, Qt::Key_Return);
        QTest::keyClick(Form->Edit1, Qt::Key_Escape);
        Form->EditWebHash->setFocus();
        QTest::keyClick(Form->EditWebHash, Qt::Key_Enter);
        QTest::keyClick(Form->EditWebHash, Qt::Key_Escape);
        QCOMPARE(Dialogs->Runs, 0);
        QVERIFY(Form->isVisible());
        QCOMPARE(State(), Start());

        DialogAnswers(Path);
        Form->ButtonOpenEXE->setFocus();
        QTest::keyClick(Form->ButtonOpenEXE, Qt::Key_Return);
        QCOMPARE(Dialogs->Runs, 1);
        Form->ButtonHash->setFocus();
        QTest::keyClick(Form->ButtonHash, Qt::Key_Enter);
        QCOMPARE(State(), DigestShown(Path, DigestOfA));
        Form->ButtonClose->setFocus();
        QTest::keyClick(Form->ButtonClose, Qt::Key_Escape);
        QVERIFY(Form->isVisible());
        QTest::keyClick(Form->ButtonClose, Qt::Key_Return);
        QVERIFY(!Form->isVisible());
    }

    // From start to verdict with keys only: after a file is chosen the focus
    // waits on "Berechnen", after a digest in the reference field, where Enter
    // compares; with "Vergleich" disabled Enter there does nothing. A failed
    // computation leaves the focus on "Berechnen" too.
    void KeysOnlyFromStartToVerdict()
    {
        const QString Path = File(QStringLiteral("keys.exe"), "a");
        QVERIFY(ShowActive(Form));
        DialogAnswers(Path);
        QTest::keyClick(Form, Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(Dialogs->Runs, 1);
        QCOMPARE(State(), FileChosen(Path));
        QCOMPARE(Form->focusWidget(), Form->ButtonHash);
        QVERIFY(ShowActive(Form));
        QTest::keyClick(Form->ButtonHash, Qt::Key_Return);
        QCOMPARE(State(), DigestShown(Path, DigestOfA));
        QCOMPARE(Form->focusWidget(), Form->EditWebHash);
        QVERIFY(ShowActive(Form));
        QTest::keyClicks(Form->EditWebHash, DigestOfA.toLower());
        for (const Qt::Key Enter : {Qt::Key_Return, Qt::Key_Enter}) {
            TBoxRecorder Boxes(Qt::Key_Return);
            QTest::keyClick(Form->EditWebHash, Enter);
            QCOMPARE(Boxes.Texts(), QStringList{QStringLiteral("Die Hash-Werte sind identisch.")});
        }
        QVERIFY(ShowActive(Form));
        QCOMPARE(Form->focusWidget(), Form->EditWebHash);

        // A file that is gone by the click: the failure box, then "Berechnen" again.
        DialogAnswers(Path);
        QTest::keyClick(Form, Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(Dialogs->Runs, 2);
        QCOMPARE(Form->focusWidget(), Form->ButtonHash);
        QVERIFY(QFile::remove(Path));
        {
            TBoxRecorder Boxes(Qt::Key_Return);
            QTest::keyClick(Form->ButtonHash, Qt::Key_Return);
            QCOMPARE(Boxes.Seen.size(), 1u);
        }
        QCOMPARE(State(), FileChosen(Path));
        QCOMPARE(Form->focusWidget(), Form->ButtonHash);
        // Vergleich disabled: Enter in the reference field shows nothing.
        TBoxRecorder Boxes;
        QTest::keyClick(Form->EditWebHash, Qt::Key_Return);
        QTest::qWait(50);
        QVERIFY(Boxes.Seen.empty());
    }

    void CloseBoxClosesLikeSchliessen()
    {
        QVERIFY(ShowActive(Form));
        QVERIFY(Form->close());
        QVERIFY(!Form->isVisible());
    }
};

int main(int argc, char* argv[])
{
    return RunWindowTest<TFormMainKeyboardTest>(argc, argv);
}
#include "tst_FormMainKeyboard.moc"
