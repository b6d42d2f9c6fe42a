// The command line, parsed and through the real program started without any
// display: help and version must answer where no window can be shown.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "CommandLine.h"
#include "FileProbes.h"

// Checks how the program's arguments become an answer, a chosen file or a refusal, first by
// calling ParseCommandLine, CheckFileArgument and NoDisplay in this process, then by starting the
// built program and reading its exit code and both output streams. Qt Test pairs each slot ending
// in _data with the slot of the same name, which runs once per row. The file rows rely on the
// folder Dir, which initTestCase fills before the first of them is built. The child processes get
// an environment stripped by WithoutDisplay, so the desktop the tests run on does not change their
// result.
class TCommandLineTest : public QObject {
    Q_OBJECT

    // This process's environment with no display and no platform chosen.
    static QProcessEnvironment WithoutDisplay()
    {
        // A copy of the environment: removing names here leaves the test process's own variables
        // alone. QT_QPA_PLATFORM has to go as well, since a test run with "offscreen" set would
        // pass it on and the child could then open its window without a display.
        QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
        for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            Environment.remove(QString::fromLatin1(Name));
        return Environment;
    }

private slots:
    // The list starts with the program's name, as argv does. Done means that the call is answered
    // by text and exit code alone; of the rows here only the bare program name leaves it false.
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
        // The version line is spelled out here, while "-v" below is compared with VersionText().
        // Together the two rows pin the wording and show that the function returns the same text.
        QTest::newRow("--version") << QStringList{Program, "--version"} << true << 0
                                   << QStringLiteral("Wertspiegel " WERTSPIEGEL_VERSION "\n") << QString();
        QTest::newRow("-v") << QStringList{Program, "-v"} << true << 0 << VersionText() << QString();
        // Help is given last and still wins, so the result does not come from whichever option is
        // met first.
        QTest::newRow("help wins") << QStringList{Program, "--version", "--help"} << true << 0 << HelpText()
                                   << QString();
        QTest::newRow("unknown long") << QStringList{Program, "--frobnicate"} << true << 2 << QString()
                                      << QStringLiteral("Wertspiegel: unbekannte Option \u201E--frobnicate\u201C.");
        QTest::newRow("unknown short") << QStringList{Program, "-x"} << true << 2 << QString()
                                       << QStringLiteral("Wertspiegel: unbekannte Option \u201E-x\u201C.");
        // Refused for another reason than an unknown option: a value for a flag.
        QTest::newRow("value for a flag")
            << QStringList{Program, "--help=ja"} << true << 2 << QString()
            << QStringLiteral("Wertspiegel: ungültiger Aufruf. Hilfe gibt \u201EWertspiegel --help\u201C.\n");
    }

    // Output must match in full, but the error only in its beginning, so text after the quoted
    // option may change freely. An empty ErrorStart is treated apart because every string starts
    // with an empty one: startsWith alone would let an unexpected error pass.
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

    // The file argument: positional, any number of them; a file may start with a dash after "--".
    void FileArguments_data()
    {
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<QStringList>("Files");
        const QString Program = QStringLiteral("Wertspiegel");
        QTest::newRow("none") << QStringList{Program} << QStringList{};
        QTest::newRow("one") << QStringList{Program, "dialer.exe"} << QStringList{"dialer.exe"};
        // Paths come out as they were typed, relative or absolute. Resolving them is left to
        // CheckFileArgument, tested below.
        QTest::newRow("two") << QStringList{Program, "a.exe", "/b.exe"} << QStringList{"a.exe", "/b.exe"};
        // The "--" ends the options and is not itself a file: of the three arguments only "-x.exe"
        // remains. Without it the dash would make this an option, as with "-x" above.
        QTest::newRow("dash after --") << QStringList{Program, "--", "-x.exe"} << QStringList{"-x.exe"};
        QTest::newRow("blanks and umlauts") << QStringList{Program, "Mein Dialer Ä.EXE"}
                                            << QStringList{"Mein Dialer Ä.EXE"};
    }

    // Done must stay false, since a file argument does not answer the call by itself; two files
    // are no parsing error either and are turned down only by CheckFileArgument.
    void FileArguments()
    {
        QFETCH(QStringList, Arguments);
        QFETCH(QStringList, Files);
        const TCommandLine Line = ParseCommandLine(Arguments);
        QVERIFY(!Line.Done);
        QCOMPARE(Line.Files, Files);
    }

    // What the program starts with: an absolute path, or a warning naming the
    // path and the reason.
    void CheckingTheFileArgument_data()
    {
        QTest::addColumn<QStringList>("Files");
        QTest::addColumn<QString>("Path");
        QTest::addColumn<QString>("Warning");
        const QString D = Dir.path();
        QTest::newRow("none") << QStringList{} << QString() << QString();
        QTest::newRow("absolute") << QStringList{D + "/datei.exe"} << D + "/datei.exe" << QString();
        // Resolved against the folder handed to CheckFileArgument, not the test's working
        // directory: "datei.exe" becomes D + "/datei.exe".
        QTest::newRow("relative") << QStringList{"datei.exe"} << D + "/datei.exe" << QString();
        // The path is also cleaned: "./ordner/../datei.exe" loses its dots and gives the same
        // result as the plain name.
        QTest::newRow("relative with dots") << QStringList{"./ordner/../datei.exe"} << D + "/datei.exe" << QString();
        QTest::newRow("missing") << QStringList{"fehlt.exe"} << QString()
                                 << QStringLiteral("Die Datei \u201E%1/fehlt.exe\u201C wurde nicht ausgewählt. "
                                                   "Es gibt keine solche Datei.").arg(D);
        QTest::newRow("folder") << QStringList{"ordner"} << QString()
                                << QStringLiteral("Die Datei \u201E%1/ordner\u201C wurde nicht ausgewählt. "
                                                  "Es ist ein Verzeichnis und keine gewöhnliche Datei.").arg(D);
        QTest::newRow("pipe") << QStringList{"pipe.exe"} << QString()
                              << QStringLiteral("Die Datei \u201E%1/pipe.exe\u201C wurde nicht ausgewählt. "
                                                "Es ist eine Pipe und keine gewöhnliche Datei.").arg(D);
        // The one row outside Dir, so its text holds the path itself and needs no arg(D).
        QTest::newRow("device") << QStringList{"/dev/null"} << QString()
                                << QStringLiteral("Die Datei \u201E/dev/null\u201C wurde nicht ausgewählt. "
                                                  "Es ist ein Gerät und keine gewöhnliche Datei.");
        QTest::newRow("socket") << QStringList{"sock.exe"} << QString()
                                << QStringLiteral("Die Datei \u201E%1/sock.exe\u201C wurde nicht ausgewählt. "
                                                  "Es ist ein Socket und keine gewöhnliche Datei.").arg(D);
        // Here a regular file stands where a folder is needed. The system reports that with
        // another error code (ENOTDIR) than a missing name (ENOENT), yet the user gets the same
        // sentence for both.
        QTest::newRow("path through a file") << QStringList{"datei.exe/inner.exe"} << QString()
                                             << QStringLiteral("Die Datei \u201E%1/datei.exe/inner.exe\u201C wurde "
                                                               "nicht ausgewählt. Es gibt keine solche Datei.").arg(D);
        // 300 characters exceed the 255 bytes that common file systems allow for a name, so the
        // check itself fails with ENAMETOOLONG. The expected text takes number and wording from
        // the running system, as both can differ between systems and languages.
        const QString Long(300, u'n');
        QTest::newRow("name too long")
            << QStringList{Long} << QString()
            << QStringLiteral("Die Datei \u201E%1/%2\u201C wurde nicht ausgewählt. Sie kann nicht geprüft werden "
                              "(Fehler %3: %4).")
                   .arg(D, Long, QString::number(ENAMETOOLONG), QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)));
        // The first file exists and would pass alone, but it is not chosen either. The names
        // appear as typed, without the folder.
        QTest::newRow("two") << QStringList{"datei.exe", "fehlt.exe"} << QString()
                             << QStringLiteral("Es wurden 2 Dateien angegeben: \u201Edatei.exe\u201C, "
                                               "\u201Efehlt.exe\u201C. Wertspiegel prüft eine Datei zur Zeit; "
                                               "keine davon wurde ausgewählt.");
    }

    // Path and warning are both compared in full in each row, so a refused file must also leave
    // the path empty, and an accepted one must bring no warning.
    void CheckingTheFileArgument()
    {
        QFETCH(QStringList, Files);
        QFETCH(QString, Path);
        QFETCH(QString, Warning);
        const TFileArgument Argument = CheckFileArgument(Files, Dir.path());
        QCOMPARE(Argument.Path, Path);
        QCOMPARE(Argument.Warning, Warning);
    }

    // A null string stands for a variable that is not set, an empty one for a variable set to
    // nothing. Both count as no display for DISPLAY.
    void NoDisplayDecidedBeforeQt_data()
    {
        QTest::addColumn<QString>("Platform");
        QTest::addColumn<QString>("Display");
        QTest::addColumn<QString>("Wayland");
        QTest::addColumn<bool>("None");
        QTest::newRow("nothing set") << QString() << QString() << QString() << true;
        QTest::newRow("empty DISPLAY") << QString() << QStringLiteral("") << QString() << true;
        QTest::newRow("xcb without DISPLAY") << QStringLiteral("xcb") << QString() << QString() << true;
        QTest::newRow("DISPLAY") << QString() << QStringLiteral(":0") << QString() << false;
        QTest::newRow("WAYLAND_DISPLAY") << QString() << QString() << QStringLiteral("wayland-0") << false;
        // This platform draws into memory and needs no display server, so the missing variables do
        // not matter, unlike with xcb above.
        QTest::newRow("offscreen") << QStringLiteral("offscreen") << QString() << QString() << false;
    }

    void NoDisplayDecidedBeforeQt()
    {
        QFETCH(QString, Platform);
        QFETCH(QString, Display);
        QFETCH(QString, Wayland);
        QFETCH(bool, None);
        // Kept outside the lambda because it returns pointers into these arrays; they must outlive
        // the call to NoDisplay.
        const QByteArray P = Platform.toLatin1(), D = Display.toLatin1(), W = Wayland.toLatin1();
        // Stands in for getenv, so the rows need not change the real environment. A name other
        // than the first two is answered from W.
        const auto Environment = [&](const char* Name) -> const char* {
            const QByteArray N(Name);
            const QByteArray& V = N == "QT_QPA_PLATFORM" ? P : N == "DISPLAY" ? D : W;
            // Asks the QString itself, so that an unset DISPLAY gives a null pointer and an empty
            // one gives a pointer to an empty string.
            if (N == "DISPLAY" && Display.isNull())
                return nullptr;
            return V.isNull() ? nullptr : V.constData();
        };
        QCOMPARE(NoDisplay(Environment), None);
    }

    void HelpIsGerman()
    {
        const QString Text = HelpText();
        QVERIFY(Text.startsWith(QStringLiteral("Aufruf: Wertspiegel")));
        QVERIFY(Text.contains(QStringLiteral("--version")));
        // "Usage" opens the help that QCommandLineParser writes in English; finding it would mean
        // that Qt's own text came through.
        QVERIFY(!Text.contains(QStringLiteral("Usage")));
    }

    // The real program, with no display and no platform chosen.
    void AnswersWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<int>("ExitCode");
        QTest::addColumn<QByteArray>("Stdout");
        QTest::addColumn<QByteArray>("StderrStart");
        QTest::newRow("version") << QStringList{"--version"} << 0
                                 << QByteArray("Wertspiegel " WERTSPIEGEL_VERSION "\n") << QByteArray();
        // The expected bytes are UTF-8, so the umlauts must come out that way whatever the locale
        // of the test run.
        QTest::newRow("help") << QStringList{"--help"} << 0 << HelpText().toUtf8() << QByteArray();
        QTest::newRow("unknown") << QStringList{"--nope"} << 2 << QByteArray()
                                 << QByteArray("Wertspiegel: unbekannte Option");
        // The window cannot be shown: one German line, exit status 1, no abort.
        QTest::newRow("no arguments") << QStringList{} << 1 << QByteArray()
                                      << QByteArray("Wertspiegel: Keine grafische Anzeige erreichbar (DISPLAY oder "
                                                    "WAYLAND_DISPLAY); das Programm kann sein Fenster nicht zeigen.\n");
        QTest::newRow("a file") << QStringList{QStringLiteral("datei.exe")} << 1 << QByteArray()
                                << NoDisplayText().toUtf8();
    }

    // The exit status is checked before the code, because a code means something only after a
    // normal exit; an abort inside Qt's start would show as a crash. A program that cannot be
    // started, or hangs for 30 seconds, already fails at waitForFinished.
    void AnswersWithoutDisplay()
    {
        QFETCH(QStringList, Arguments);
        QFETCH(int, ExitCode);
        QFETCH(QByteArray, Stdout);
        QFETCH(QByteArray, StderrStart);

        QProcess Program;
        Program.setProcessEnvironment(WithoutDisplay());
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

    // A display that is named but cannot be reached, or a platform Qt does not
    // have: Qt's own start fails, and still only the German line comes out.
    void UnreachableDisplay_data()
    {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QString>("Value");
        // Counts on no X server running as display 97 on the test machine; with one there, the
        // program could open its window and the row would fail.
        QTest::newRow("no X server at DISPLAY") << QStringLiteral("DISPLAY") << QStringLiteral(":97");
        QTest::newRow("unknown platform") << QStringLiteral("QT_QPA_PLATFORM") << QStringLiteral("gibtsnicht");
    }

    void UnreachableDisplay()
    {
        QFETCH(QString, Name);
        QFETCH(QString, Value);
        QProcess Program;
        QProcessEnvironment Environment = WithoutDisplay();
        // Inserted after the stripping, so this is the only one of the three variables that the
        // child sees.
        Environment.insert(Name, Value);
        Program.setProcessEnvironment(Environment);
        Program.start(QStringLiteral(WERTSPIEGEL_PROGRAM), QStringList{});
        QVERIFY(Program.waitForFinished(30000));
        QCOMPARE(Program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(Program.exitCode(), 1);
        QCOMPARE(Program.readAllStandardOutput(), QByteArray());
        // Compared in full, not by its beginning as above: a message from Qt before or after the
        // German line fails the test.
        QCOMPARE(Program.readAllStandardError(), NoDisplayText().toUtf8());
    }

    // Qt Test calls this slot by its name before all others, wherever it stands in the class. It
    // makes one entry for each kind that the rows name; "fehlt.exe" must stay absent for its rows
    // to hold.
    void initTestCase()
    {
        QVERIFY(Dir.isValid());
        QFile File(Dir.filePath(QStringLiteral("datei.exe")));
        QVERIFY(File.open(QIODevice::WriteOnly));
        QVERIFY(QDir(Dir.path()).mkdir(QStringLiteral("ordner")));
        // The system call takes bytes, hence encodeName. Opening a pipe for reading blocks until a
        // writer comes, so a check that opened the file instead of asking for its kind could hang
        // on this entry.
        QVERIFY(::mkfifo(QFile::encodeName(Dir.filePath(QStringLiteral("pipe.exe"))).constData(), 0600) == 0);
        const int Socket = BindSocketAt(QFile::encodeName(Dir.filePath(QStringLiteral("sock.exe"))).toStdString());
        QVERIFY(Socket >= 0);
        ::close(Socket); // the name stays
    }

private:
    // Created with the test object and removed with its contents when that ends, so all rows share
    // one folder and must not change what lies in it.
    QTemporaryDir Dir;
};

// Runs the tests under a QCoreApplication, without Qt's GUI part, so this test program itself
// needs no display.
QTEST_GUILESS_MAIN(TCommandLineTest)
#include "tst_CommandLine.moc"
