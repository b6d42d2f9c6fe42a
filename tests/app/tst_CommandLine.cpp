// The command line, parsed and through the real program started without any
// display: help and version must answer where no window can be shown.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include "CommandLine.h"

class TCommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void Parsing_data()
    {
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<bool>("Done");
        QTest::addColumn<int>("ExitCode");
        QTest::addColumn<QString>("Output");
        QTest::addColumn<QString>("ErrorStart");

        const QString Program = QStringLiteral("Wertspiegel");
        QTest::newRow("none") << QStringList{Program} << false << 0 << QString() << QString();
        QTest::newRow("--help") << QStringList{Program, "--help"} << true << 0 << HelpText() << QString();
        QTest::newRow("-h") << QStringList{Program, "-h"} << true << 0 << HelpText() << QString();
        QTest::newRow("--version") << QStringList{Program, "--version"} << true << 0
                                   << QStringLiteral("Wertspiegel 1.1.0.6\n") << QString();
        QTest::newRow("-v") << QStringList{Program, "-v"} << true << 0 << VersionText() << QString();
        QTest::newRow("help wins") << QStringList{Program, "--version", "--help"} << true << 0 << HelpText()
                                   << QString();
        QTest::newRow("unknown long") << QStringList{Program, "--frobnicate"} << true << 2 << QString()
                                      << QStringLiteral("Wertspiegel: unbekannte Option \u201E--frobnicate\u201C.");
        QTest::newRow("unknown short") << QStringList{Program, "-x"} << true << 2 << QString()
                                       << QStringLiteral("Wertspiegel: unbekannte Option \u201E-x\u201C.");
    }

    void Parsing()
    {
        QFETCH(QStringList, Arguments);
        QFETCH(bool, Done);
        QFETCH(int, ExitCode);
        QFETCH(QString, Output);
        QFETCH(QString, ErrorStart);

        const TCommandLine Line = ParseCommandLine(Arguments);
        QCOMPARE(Line.Done, Done);
        QCOMPARE(Line.ExitCode, ExitCode);
        QCOMPARE(Line.Output, Output);
        if (ErrorStart.isEmpty())
            QVERIFY(Line.Error.isEmpty());
        else
            QVERIFY2(Line.Error.startsWith(ErrorStart), qPrintable(Line.Error));
    }

    void HelpIsGerman()
    {
        const QString Text = HelpText();
        QVERIFY(Text.startsWith(QStringLiteral("Aufruf: Wertspiegel")));
        QVERIFY(Text.contains(QStringLiteral("--version")));
        QVERIFY(!Text.contains(QStringLiteral("Usage")));
    }

    // The real program, with no display and no platform chosen.
    void AnswersWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<int>("ExitCode");
        QTest::addColumn<QByteArray>("Stdout");
        QTest::addColumn<QByteArray>("StderrStart");
        QTest::newRow("version") << QStringList{"--version"} << 0 << QByteArray("Wertspiegel 1.1.0.6\n")
                                 << QByteArray();
        QTest::newRow("help") << QStringList{"--help"} << 0 << HelpText().toUtf8() << QByteArray();
        QTest::newRow("unknown") << QStringList{"--nope"} << 2 << QByteArray()
                                 << QByteArray("Wertspiegel: unbekannte Option");
    }

    void AnswersWithoutDisplay()
    {
        QFETCH(QStringList, Arguments);
        QFETCH(int, ExitCode);
        QFETCH(QByteArray, Stdout);
        QFETCH(QByteArray, StderrStart);

        QProcess Program;
        QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
        for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            Environment.remove(QString::fromLatin1(Name));
        Program.setProcessEnvironment(Environment);
        Program.start(QStringLiteral(WERTSPIEGEL_PROGRAM), Arguments);
        QVERIFY(Program.waitForFinished(30000));
        QCOMPARE(Program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(Program.exitCode(), ExitCode);
        QCOMPARE(Program.readAllStandardOutput(), Stdout);
        const QByteArray Errors = Program.readAllStandardError();
        if (StderrStart.isEmpty())
            QCOMPARE(Errors, QByteArray());
        else
            QVERIFY2(Errors.startsWith(StderrStart), Errors.constData());
    }
};

QTEST_GUILESS_MAIN(TCommandLineTest)
#include "tst_CommandLine.moc"
