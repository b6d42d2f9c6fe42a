// The message boxes of the three kinds and the default exception display: the
// caption, icon, text and button of each, and the full stop that the display
// adds; an exception ends the handler, and the event loop goes on.
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>
#include <vector>

#include "AppShell.h"
#include "Exception.h"
#include "FormMainTest.h"

// Checks what the user gets to see when the program reports something, either by a direct
// ShowMessageBox call or by an exception that leaves a handler. Each test sets up a TBoxRecorder
// before the call that opens the box, and reads the recorder's Seen list as soon as that call
// returns. The two data-driven tests share this pattern across their tables, while the last two
// throw something other than Exception. Form comes from the base class.
class TFormMainMessagesTest : public TFormMainTest {
    Q_OBJECT

private slots:
    void MessageBoxKinds_data()
    {
        // The enumerators travel as int, a type that Qt Test can store and print without
        // registration; the test casts Kind back.
        QTest::addColumn<int>("Kind");
        QTest::addColumn<QString>("Caption");
        QTest::addColumn<int>("Icon");
        QTest::newRow("warning") << int(TMessageKind::Warning) << QStringLiteral("Warnung") << int(QMessageBox::Warning);
        QTest::newRow("error") << int(TMessageKind::Error) << QStringLiteral("Fehler") << int(QMessageBox::Critical);
        QTest::newRow("information") << int(TMessageKind::Information) << QStringLiteral("Informationen") << int(QMessageBox::Information);
    }

    void MessageBoxKinds()
    {
        QFETCH(int, Kind);
        QFETCH(QString, Caption);
        QFETCH(int, Icon);
        TBoxRecorder Closer;
        // Tags and trailing blank must come back unchanged, and no full stop is added on this
        // path.
        const QString Text = QStringLiteral("Text <b>wie</b> er ist ");
        ShowMessageBox(Form, static_cast<TMessageKind>(Kind), Text);
        // QCOMPARE returns from the test on failure, so Seen[0] is not read when no box was
        // recorded.
        QCOMPARE(Closer.Seen.size(), std::size_t(1));
        const TBoxSeen& S = Closer.Seen[0];
        QCOMPARE(S.Caption, Caption);
        QCOMPARE(int(S.Icon), Icon);
        QCOMPARE(S.Text, Text);
        QCOMPARE(S.Buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(S.OkIsDefault);
        QVERIFY(S.OkIsEscape);
        QCOMPARE(S.Modality, Qt::ApplicationModal);
        QVERIFY(S.Centred);
    }

    void FullStopRule_data()
    {
        QTest::addColumn<QString>("Message");
        QTest::addColumn<QString>("Shown");
        // Nothing to end, so no lone full stop appears.
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("full stop") << QStringLiteral("Schon zu Ende.") << QStringLiteral("Schon zu Ende.");
        QTest::newRow("exclamation mark") << QStringLiteral("Achtung!") << QStringLiteral("Achtung!");
        QTest::newRow("blank") << QStringLiteral("Blank ") << QStringLiteral("Blank ");
        QTest::newRow("comma") << QStringLiteral("Komma,") << QStringLiteral("Komma,");
        // Not every punctuation mark counts as an ending: the slash still gets its full stop, the
        // comma above does not.
        QTest::newRow("slash") << QStringLiteral("Pfad /") << QStringLiteral("Pfad /.");
        QTest::newRow("letter") << QStringLiteral("Fehler") << QStringLiteral("Fehler.");
        QTest::newRow("digit") << QStringLiteral("Code 0") << QStringLiteral("Code 0.");
        // The last letter is a plain e; ö and ß test the way through the UTF-8 std::string and
        // back.
        QTest::newRow("umlaut") << QStringLiteral("Größe") << QStringLiteral("Größe.");
    }

    void FullStopRule()
    {
        QFETCH(QString, Message);
        QFETCH(QString, Shown);
        TBoxRecorder Closer;
        bool After = false;
        RunHandler(Form, [&] { throw Exception(Message.toStdString()); });
        After = true; // the caller goes on
        QVERIFY(After);
        QCOMPARE(Closer.Seen.size(), std::size_t(1));
        // Same icon as TMessageKind::Error, but not its caption "Fehler".
        QCOMPARE(Closer.Seen[0].Caption, QStringLiteral("Wertspiegel"));
        QCOMPARE(Closer.Seen[0].Icon, QMessageBox::Critical);
        QCOMPARE(Closer.Seen[0].Text, Shown);
        QCOMPARE(Closer.Seen[0].Buttons, QStringList{QStringLiteral("OK")});
    }

    // An exception of no standard type has no message of its own.
    void UnknownException()
    {
        TBoxRecorder Closer;
        RunHandler(Form, [] { throw 41; });
        QCOMPARE(Closer.Seen.size(), std::size_t(1));
        QCOMPARE(Closer.Seen[0].Text, QStringLiteral("Unbekannter Fehler."));
    }

    // A handler connected with ConnectClick ends at the throw; the event loop goes on.
    void ExceptionLeavesClickHandler()
    {
        QPushButton Button;
        struct TReceiver : QObject {
            int Steps = 0;
            void Handler(QObject*)
            {
                ++Steps;
                throw std::runtime_error("Abbruch");
                // Not reached: if the handler went on after the throw, Steps would be 2 after the
                // first click.
                ++Steps;
            }
        } Receiver;
        ConnectClick(&Button, &Receiver, &TReceiver::Handler);
        TBoxRecorder Closer;
        Button.click();
        QCOMPARE(Receiver.Steps, 1);
        QCOMPARE(Closer.Seen.size(), std::size_t(1));
        QCOMPARE(Closer.Seen[0].Text, QStringLiteral("Abbruch."));
        // This click comes from the event loop, which QTRY_COMPARE keeps running until Steps is 2
        // or its time is up.
        QTimer::singleShot(0, &Button, [&] { Button.click(); });
        QTRY_COMPARE(Receiver.Steps, 2);
        QCOMPARE(Closer.Seen.size(), std::size_t(2));
    }
};

int main(int argc, char* argv[])
{
    return RunWindowTest<TFormMainMessagesTest>(argc, argv);
}
#include "tst_FormMainMessages.moc"
