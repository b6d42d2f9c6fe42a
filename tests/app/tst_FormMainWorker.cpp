// The main window while a digest is computed on the worker: the window keeps
// serving events and takes no input, the progress window and every way to
// cancel, closing the program meanwhile; and the files that the desktop hands
// over: drops and the file argument.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "AppShell.h"
#include "CommandLine.h"
#include "FileProbes.h"
#include "FileStream.h"
#include "FormMainTest.h"
#include "HashRun.h"
#include "OpenWith.h"
#include "ScreenDensity.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "WertspiegelFrmMain.h"
#include "WertspiegelFrmProgress.h"

namespace {

// Polls this thread's event loop while the main window computes: Tick runs on
// every poll, Shown once when the progress window has become visible.
class TWhileComputing : public QObject {
public:
    TWhileComputing(TFormMain* Form_, std::function<void(TFormProgress*)> Shown_,
                    std::function<void()> Tick_ = {})
        : Form(Form_), Shown(std::move(Shown_)), Tick(std::move(Tick_))
    {
        connect(&Timer, &QTimer::timeout, this, [this] { Poll(); });
        Clock.start();
        Timer.start(5);
    }
    int Ticks = 0;
    qint64 ShownAfterMs = -1;
    QPointer<TFormProgress> Progress;

private:
    void Poll()
    {
        ++Ticks;
        if (Tick)
            Tick();
        auto* P = Form->findChild<TFormProgress*>();
        if (ShownAfterMs < 0 && P && P->isVisible()) {
            ShownAfterMs = Clock.elapsed();
            Progress = P;
            Shown(P);
        }
    }
    TFormMain* Form;
    std::function<void(TFormProgress*)> Shown;
    std::function<void()> Tick;
    QTimer Timer;
    QElapsedTimer Clock;
};

} // namespace

class TFormMainWorkerTest : public TFormMainTest {
    Q_OBJECT

    TThreadEnd Worker;

    void SetUp() override
    {
        TFormMainTest::SetUp(); // a dialog without an answer is cancelled
        Worker = TThreadEnd();
    }

    // A file of 8 MiB whose reads take 2 ms each: seconds in all.
    QString SlowFile()
    {
        const QString Path = File(QStringLiteral("langsam.exe"), QByteArray(8 << 20, 's'));
        Form->AfterRead = [this] {
            Worker.Mark();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        };
        return Path;
    }

    // Through the real dialog: the path typed into its file-name field, and
    // then shown.
    void Choose(const QString& Path)
    {
        TFormMainTest::Choose(Path);
        QCOMPARE(Form->ChosenPath(), Path);
    }

    // A digest shown, then another file chosen: the state a cancel must keep.
    void DigestThenChoose(const QString& Path)
    {
        Choose(File(QStringLiteral("a.exe"), "a"));
        Form->ButtonHash->click();
        QCOMPARE(Form->Edit1->text(), DigestOfA);
        Choose(Path);
    }

    // Sends a drag of Data onto Target and, when it is taken, the drop. True
    // when the window accepted it with an action other than "ignore".
    static bool Drag(QWidget* Target, const QMimeData& Data, Qt::DropActions Actions)
    {
        const QPoint At = Target->rect().center();
        QDragEnterEvent Enter(At, Actions, &Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Target, &Enter);
        const bool Taken = Enter.isAccepted() && Enter.dropAction() != Qt::IgnoreAction;
        QDropEvent Drop(QPointF(At), Actions, &Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Target, &Drop);
        if (Taken)
            return Drop.isAccepted() && Drop.dropAction() == Qt::CopyAction;
        return false;
    }

private slots:
    // --- a long computation

    // Every way to give up ends the worker, frees the file and leaves the window
    // exactly as before the click, without a box.
    void CancelLeavesWindowAsBefore_data()
    {
        QTest::addColumn<QString>("Way");
        for (const char* Way : {"Abbrechen", "Escape", "close box of the progress window",
                                "Escape on the main window"})
            QTest::newRow(Way) << QString::fromLatin1(Way);
    }

    void CancelLeavesWindowAsBefore()
    {
        QFETCH(QString, Way);
        const QString Path = SlowFile();
        DigestThenChoose(Path);
        QVERIFY(ShowActive(Form));
        const TWindowState Before = State();
        const QStringList Fds = OpenDescriptors();

        TBoxRecorder Closer;
        TWhileComputing While(Form, [&](TFormProgress* Progress) {
            if (Way == QLatin1String("Abbrechen"))
                QTest::mouseClick(Progress->ButtonCancel, Qt::LeftButton);
            else if (Way == QLatin1String("Escape"))
                QTest::keyClick(Progress, Qt::Key_Escape);
            else if (Way == QLatin1String("Escape on the main window"))
                QTest::keyClick(Form, Qt::Key_Escape);
            else
                Progress->close();
        });
        Form->ButtonHash->click();

        QVERIFY(While.ShownAfterMs >= ProgressDelayMs);
        QVERIFY(!While.Progress); // gone with the computation
        QVERIFY(While.Ticks >= 10); // this thread served its timer all along
        QVERIFY(Closer.Seen.empty());
        QCOMPARE(State(), Before);
        QVERIFY(!Worker.Alive());
        QVERIFY(LockIsFree(Path));
        QCOMPARE(OpenDescriptors(), Fds);
        // And the same file can still be hashed to its end.
        Form->AfterRead = {};
        Form->ButtonHash->click();
        QCOMPARE(Form->Edit1->text(), OpenSslDigestOfFile(Path));
    }

    // The progress window says what it does, in German, and moves on.
    void ProgressWindowShowsTheWork()
    {
        const QString Path = SlowFile();
        Choose(Path);
        QVERIFY(ShowActive(Form));
        QString Title, FileText, Button;
        int FirstValue = -1;
        TWhileComputing* WhileRef = nullptr;
        bool Moved = false;
        TWhileComputing While(
            Form,
            [&](TFormProgress* Progress) {
                Title = Progress->windowTitle();
                FileText = Progress->LabelFile->text();
                Button = Progress->ButtonCancel->text();
                FirstValue = Progress->ProgressBar->value();
            },
            [&] {
                if (!WhileRef || !WhileRef->Progress || Moved)
                    return;
                TFormProgress* P = WhileRef->Progress;
                if (P->ProgressBar->value() > FirstValue
                    && P->LabelSpeed->text().endsWith(QLatin1String(" MiB/s"))
                    && P->LabelTimeLeft->text().startsWith(QLatin1String("Verbleibende Zeit: etwa "))) {
                    Moved = true;
                    QTest::mouseClick(P->ButtonCancel, Qt::LeftButton);
                }
            });
        WhileRef = &While;
        Form->ButtonHash->click();
        QCOMPARE(Title, QStringLiteral("Hash-Wert wird ermittelt"));
        QCOMPARE(FileText, QStringLiteral("Datei: langsam.exe"));
        QCOMPARE(Button, QStringLiteral("Abbrechen"));
        QVERIFY(Moved);
        QCOMPARE(Form->Edit1->text(), QString());
    }

    // The share, the speed and the time left match what the worker has read:
    // the worker stops at a known block, the texts are cleared, and the next
    // periodic update is read. The window's clock starts after this test's and
    // shows the progress window no earlier than ProgressDelayMs after its own
    // start; that bounds the seconds it divides by.
    void ProgressShowsWhatWasRead()
    {
        constexpr std::uint64_t Total = 8 << 20;
        constexpr std::uint64_t StopAt = 129; // the worker waits in the hook after this read
        const QString Path = File(QStringLiteral("viertel.exe"), QByteArray(Total, 'v'));
        std::mutex Mutex;
        std::condition_variable Changed;
        std::uint64_t Reads = 0;
        bool Stopped = false, Released = false;
        const auto Release = [&] {
            const std::lock_guard Lock(Mutex);
            Released = true;
            Changed.notify_all();
        };
        Form->AfterRead = [&] {
            std::unique_lock Lock(Mutex);
            if (++Reads != StopAt)
                return;
            Stopped = true;
            Changed.wait_for(Lock, std::chrono::seconds(60), [&] { return Released; });
        };
        // The counter follows each read, on either side of the hook.
        const std::uint64_t DoneLow = (StopAt - 1) * ReadBlockSize, DoneHigh = StopAt * ReadBlockSize;
        Choose(Path);
        QVERIFY(ShowActive(Form));

        QElapsedTimer Since;
        const auto Now = [&Since] { return static_cast<double>(Since.nsecsElapsed()) / 1e9; };
        double Seen = -1, Marked = -1, Read = -1;
        QString Share, Speed, Left;
        int Bar = -1;
        TWhileComputing* WhileRef = nullptr;
        TWhileComputing While(
            Form, [&](TFormProgress*) { Seen = Now(); },
            [&] {
                if (!WhileRef || !WhileRef->Progress || Read >= 0)
                    return;
                TFormProgress* P = WhileRef->Progress;
                if (Marked < 0) {
                    const std::lock_guard Lock(Mutex);
                    if (!Stopped)
                        return;
                    Marked = Now();
                    P->LabelSpeed->clear();
                    P->LabelTimeLeft->clear();
                    P->ProgressBar->setFormat(QString());
                    P->ProgressBar->setValue(0);
                    return;
                }
                if (P->LabelSpeed->text().isEmpty())
                    return;
                Read = Now();
                Share = P->ProgressBar->text();
                Bar = P->ProgressBar->value();
                Speed = P->LabelSpeed->text();
                Left = P->LabelTimeLeft->text();
                Release();
                QTest::mouseClick(P->ButtonCancel, Qt::LeftButton);
            });
        WhileRef = &While;
        Since.start();
        Form->ButtonHash->click();
        Release();
        QVERIFY(Read > 0);

        QCOMPARE(Share, QStringLiteral("25\u00A0%"));
        QVERIFY2(Bar >= int(DoneLow * 1000 / Total) && Bar <= int(DoneHigh * 1000 / Total),
                 qPrintable(QString::number(Bar)));

        // The window's seconds at that update lie between these two.
        const double Latest = Read;
        const double Earliest = Marked - (Seen - ProgressDelayMs / 1000.0);
        QVERIFY(Earliest > 0);
        const QString Info = QStringLiteral("%1 | %2 | window's seconds between %3 and %4")
                                 .arg(Speed, Left).arg(Earliest).arg(Latest);

        const QString SpeedPrefix = QStringLiteral("Geschwindigkeit: "), SpeedSuffix = QStringLiteral(" MiB/s");
        QVERIFY2(Speed.startsWith(SpeedPrefix) && Speed.endsWith(SpeedSuffix), qPrintable(Info));
        bool Number = false;
        const QString Figure = Speed.mid(SpeedPrefix.size(), Speed.size() - SpeedPrefix.size() - SpeedSuffix.size());
        const double MiBs = QLocale(QLocale::German).toDouble(Figure, &Number);
        QVERIFY2(Number, qPrintable(Info));
        const double Rounding = 0.05; // one decimal shown
        const double MiB = 1024.0 * 1024.0;
        QVERIFY2(MiBs >= DoneLow / Latest / MiB - Rounding && MiBs <= DoneHigh / Earliest / MiB + Rounding,
                 qPrintable(Info));

        const QString LeftPrefix = QStringLiteral("Verbleibende Zeit: etwa "), LeftSuffix = QStringLiteral(" s");
        QVERIFY2(Left.startsWith(LeftPrefix) && Left.endsWith(LeftSuffix), qPrintable(Info));
        const int Seconds =
            Left.mid(LeftPrefix.size(), Left.size() - LeftPrefix.size() - LeftSuffix.size()).toInt(&Number);
        QVERIFY2(Number, qPrintable(Info));
        const double LeftLow = double(Total - DoneHigh) * Earliest / double(DoneHigh);
        const double LeftHigh = double(Total - DoneLow) * Latest / double(DoneLow);
        QVERIFY2(Seconds >= std::ceil(LeftLow) && Seconds <= std::ceil(LeftHigh), qPrintable(Info));
        qInfo("%s", qPrintable(Info));
    }

    void ProgressTexts()
    {
        // In the unit the open-file dialog's size column writes 5 MiB in ("5,00 MiB").
        QCOMPARE(TFormProgress::SpeedText(540.26e6), QStringLiteral("Geschwindigkeit: 515,2 MiB/s"));
        const QString FiveMiB = QLocale(QLocale::German, QLocale::Germany).formattedDataSize(5 << 20);
        QVERIFY2(TFormProgress::SpeedText(5 << 20).endsWith(FiveMiB.mid(FiveMiB.indexOf(u' ')) + QStringLiteral("/s")),
                 qPrintable(FiveMiB));
        QCOMPARE(TFormProgress::TimeLeftText(6.2), QStringLiteral("Verbleibende Zeit: etwa 7 s"));
        QCOMPARE(TFormProgress::TimeLeftText(125), QStringLiteral("Verbleibende Zeit: etwa 2 min 5 s"));
        QCOMPARE(TFormProgress::TimeLeftText(3 * 3600 + 120), QStringLiteral("Verbleibende Zeit: etwa 3 h 2 min"));
        // Before the first measurement.
        const TFormProgress Fresh(Form, QStringLiteral("neu.exe"));
        QCOMPARE(Fresh.LabelSpeed->text(), QStringLiteral("Geschwindigkeit: wird ermittelt \u2026"));
        QCOMPARE(Fresh.LabelTimeLeft->text(), QStringLiteral("Verbleibende Zeit: wird ermittelt \u2026"));
    }

    // Clicks, keys, accelerators and drops reach nothing in the main window,
    // before the progress window appears and while it is shown.
    void WindowTakesNoInputMeanwhile()
    {
        const QString Path = SlowFile();
        Choose(Path);
        QVERIFY(ShowActive(Form));
        const TWindowState Before = State();
        const auto Try = [this] {
            QTest::mouseClick(Form->ButtonOpenEXE, Qt::LeftButton);
            QTest::mouseClick(Form->ButtonInfo, Qt::LeftButton);
            QTest::keyClick(Form->EditWebHash, Qt::Key_X);
            QTest::keyClick(Form, Qt::Key_I, Qt::AltModifier);
            QMimeData Data;
            Data.setUrls({QUrl::fromLocalFile(File(QStringLiteral("b.exe"), "b"))});
            QVERIFY(!Drag(Form, Data, Qt::CopyAction));
        };
        bool TriedEarly = false;
        TWhileComputing While(
            Form,
            [&](TFormProgress* Progress) {
                Try();
                QTest::mouseClick(Progress->ButtonCancel, Qt::LeftButton);
            },
            [&] {
                if (!TriedEarly) {
                    TriedEarly = true;
                    Try();
                }
            });
        Form->ButtonHash->click();
        QVERIFY(TriedEarly);
        QCOMPARE(Dialogs->Runs, 1); // the one of Choose
        QVERIFY(Form->isVisible());
        QVERIFY(Form->EditWebHash->text().isEmpty());
        QVERIFY(!Form->findChild<QDialog*>(QStringLiteral("FormAbout")));
        QCOMPARE(State(), Before);
    }

    // Closing the main window while the worker runs, by its close box or by
    // "Schließen" (a click or Alt+S, also pressed in the progress window): the
    // worker stops, the event loop ends as after any close, and no thread is left.
    void ClosingDuringComputationEndsCleanly_data()
    {
        QTest::addColumn<bool>("WithProgress");
        QTest::addColumn<QString>("Way");
        for (const char* Way : {"close box", "Schließen clicked", "Alt+S"}) {
            QTest::addRow("%s before the progress window", Way) << false << QString::fromUtf8(Way);
            QTest::addRow("%s with the progress window", Way) << true << QString::fromUtf8(Way);
        }
    }

    void ClosingDuringComputationEndsCleanly()
    {
        QFETCH(bool, WithProgress);
        QFETCH(QString, Way);
        // Through the window system, as the user's click or key arrives.
        const auto Close = [&](TFormProgress* Progress) {
            if (Way == QLatin1String("close box"))
                Form->close();
            else if (Way == QLatin1String("Alt+S"))
                QTest::keyClick(Progress ? Progress->windowHandle() : Form->windowHandle(), Qt::Key_S, Qt::AltModifier);
            else
                QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, {},
                                  Form->ButtonClose->mapTo(Form, Form->ButtonClose->rect().center()));
        };
        const QString Path = SlowFile();
        Choose(Path);
        QVERIFY(ShowActive(Form));
        TBoxRecorder Closer;
        bool Closed = false;
        TWhileComputing While(
            Form, [&](TFormProgress* Progress) {
                if (WithProgress && !Closed) {
                    Closed = true;
                    Close(Progress);
                }
            },
            [&] {
                if (!WithProgress && !Closed && Worker.Started()) {
                    Closed = true;
                    Close(nullptr);
                }
            });
        QTimer::singleShot(0, Form->ButtonHash, &QPushButton::click);
        // Should the window stay open, end the loop anyway, so that the test fails instead of hanging.
        QTimer Watchdog;
        Watchdog.setSingleShot(true);
        connect(&Watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        Watchdog.start(60000);
        QCOMPARE(QApplication::exec(), 0); // ends when the window has closed
        QVERIFY(Closed);
        QVERIFY(!Form->isVisible());
        QVERIFY(!Worker.Alive());
        QVERIFY(LockIsFree(Path));
        QVERIFY(Closer.Seen.empty());
        QVERIFY(Form->Edit1->text().isEmpty());
        QVERIFY(!Form->findChild<TFormProgress*>());
    }

    // The moment the main window's close is handled during a computation, the
    // worker has ended and the file's lock is free: the close waits for them,
    // not the event loop afterwards.
    void CloseReturnsWithTheWorkerEnded_data()
    {
        QTest::addColumn<bool>("WithProgress");
        QTest::newRow("before the progress window") << false;
        QTest::newRow("with the progress window") << true;
    }

    void CloseReturnsWithTheWorkerEnded()
    {
        QFETCH(bool, WithProgress);
        const QString Path = SlowFile();
        Choose(Path);
        QVERIFY(ShowActive(Form));
        bool Closed = false, RanBefore = false, LockedBefore = false, AliveAfter = true, LockedAfter = true;
        const auto CloseNow = [&] {
            Closed = true;
            RanBefore = Worker.Alive();
            LockedBefore = !LockIsFree(Path);
            Form->close();
            AliveAfter = Worker.Alive();
            LockedAfter = !LockIsFree(Path);
        };
        TWhileComputing While(
            Form,
            [&](TFormProgress*) {
                if (WithProgress && !Closed)
                    CloseNow();
            },
            [&] {
                if (!WithProgress && !Closed && Worker.Started())
                    CloseNow();
            });
        QTimer::singleShot(0, Form->ButtonHash, &QPushButton::click);
        QTimer Watchdog;
        Watchdog.setSingleShot(true);
        connect(&Watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        Watchdog.start(60000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(Closed);
        QVERIFY(RanBefore && LockedBefore); // the close came while the worker held the file
        QVERIFY(!AliveAfter);
        QVERIFY(!LockedAfter);
    }

    // --- files handed over by the desktop

    void Drops_data()
    {
        QTest::addColumn<QString>("Case");
        QTest::addColumn<bool>("Taken");
        QTest::newRow("one local file") << "one local file" << true;
        QTest::newRow("one local file on the result field") << "on Edit1" << true;
        QTest::newRow("one local file on the reference input") << "on EditWebHash" << true;
        QTest::newRow("a link to a file") << "link" << true;
        QTest::newRow("two files") << "two files" << false;
        QTest::newRow("a folder") << "folder" << false;
        QTest::newRow("a remote address") << "remote" << false;
        QTest::newRow("a file that does not exist") << "missing" << false;
        QTest::newRow("a pipe") << "fifo" << false;
        QTest::newRow("move offered only") << "move only" << false;
        QTest::newRow("text without an address") << "text" << false;
    }

    void Drops()
    {
        QFETCH(QString, Case);
        QFETCH(bool, Taken);
        const QString Path = File(QStringLiteral("gezogen.exe"), "a");
        const TWindowState Before = State();
        QMimeData Data;
        QWidget* Target = Form;
        Qt::DropActions Actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QList<QUrl> Urls{QUrl::fromLocalFile(Path)};
        QString Chosen = Path;
        if (Case == "on Edit1")
            Target = Form->Edit1;
        else if (Case == "on EditWebHash")
            Target = Form->EditWebHash;
        else if (Case == "link") {
            const QString Link = Dir.filePath(QStringLiteral("verweis.exe"));
            QFile::remove(Link);
            QVERIFY(QFile::link(Path, Link));
            Urls = {QUrl::fromLocalFile(Link)};
            Chosen = Link;
        }
        else if (Case == "two files")
            Urls << QUrl::fromLocalFile(File(QStringLiteral("zwei.exe"), "b"));
        else if (Case == "folder")
            Urls = {QUrl::fromLocalFile(Dir.path())};
        else if (Case == "remote")
            Urls = {QUrl(QStringLiteral("https://zulassung.example/dialer.exe"))};
        else if (Case == "missing")
            Urls = {QUrl::fromLocalFile(Dir.filePath(QStringLiteral("fehlt.exe")))};
        else if (Case == "fifo") {
            const QString Fifo = Dir.filePath(QStringLiteral("pipe.exe"));
            QVERIFY(::mkfifo(QFile::encodeName(Fifo).constData(), 0600) == 0 || errno == EEXIST);
            Urls = {QUrl::fromLocalFile(Fifo)};
        } else if (Case == "move only")
            Actions = Qt::MoveAction;
        if (Case == "text")
            Data.setText(Path);
        else
            Data.setUrls(Urls);

        QCOMPARE(Drag(Target, Data, Actions), Taken);
        if (Taken) {
            QCOMPARE(Form->StaticTextEXE->text(), Chosen);
            QVERIFY(Form->LabelStep2->font().bold() && !Form->LabelStep1->font().bold());
            QVERIFY(Form->ButtonHash->isEnabled());
            QVERIFY(Form->EditWebHash->text().isEmpty());
            QCOMPARE(Form->OpenDialogEXE->FileName, Chosen); // offered again by the dialog
        } else {
            QCOMPARE(State(), Before);
        }
    }

    // Text dragged onto the reference input still lands there.
    void TextDropOnReferenceInput()
    {
        QMimeData Data;
        Data.setText(DigestOfA);
        QDragEnterEvent Enter(Form->EditWebHash->rect().center(), Qt::CopyAction, &Data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(Form->EditWebHash, &Enter);
        QVERIFY(Enter.isAccepted());
        QVERIFY(Form->StaticTextEXE->text().isEmpty());
    }

    // The file argument: chosen as by the dialog, or a warning and the first state.
    void FileArgument_data()
    {
        QTest::addColumn<QString>("Case");
        QTest::newRow("a file") << "file";
        QTest::newRow("no such file") << "missing";
        QTest::newRow("two files") << "two";
    }

    void FileArgument()
    {
        QFETCH(QString, Case);
        const QString Path = File(QStringLiteral("argument.exe"), "a");
        QStringList Files{Path};
        if (Case == "missing")
            Files = {QStringLiteral("fehlt.exe")};
        else if (Case == "two")
            Files << Path;
        const TWindowState First = State();
        TBoxRecorder Closer;
        ApplyFileArgument(Form, CheckFileArgument(Files, Dir.path()));
        QTest::qWait(50);
        if (Case == "file") {
            QVERIFY(Closer.Seen.empty());
            QCOMPARE(Form->StaticTextEXE->text(), Path);
            QVERIFY(Form->ButtonHash->isEnabled());
            QVERIFY(Form->LabelStep2->font().bold() && !Form->LabelStep1->font().bold());
            QVERIFY(Form->Edit1->text().isEmpty()); // computed only when asked
            Form->ButtonHash->click();
            QCOMPARE(Form->Edit1->text(), DigestOfA);
        } else {
            QTRY_COMPARE(Closer.Seen.size(), std::size_t(1));
            QCOMPARE(Closer.Seen[0].Caption, QStringLiteral("Warnung"));
            QVERIFY(Closer.Seen[0].Text.contains(Case == "missing" ? Dir.filePath(QStringLiteral("fehlt.exe"))
                                                                   : Path));
            QCOMPARE(State(), First);
        }
    }
};

int main(int argc, char* argv[])
{
    return RunWindowTest<TFormMainWorkerTest>(argc, argv);
}
#include "tst_FormMainWorker.moc"
