// Steps 1 and 2 through the real widgets: the workflow states as the user moves
// between them, the open-file dialog's settings, digests of files of the
// lengths that matter (and beyond 4 GiB), and every failure with its exact
// box and the window as it was.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <stdexcept>
#include <vector>

#include "AppShell.h"
#include "FileProbes.h"
#include "FormMainTest.h"
#include "OpenDialog.h"

// Drives the main window by its own buttons and compares the whole visible state after each action
// with an expected one. Choose() answers the open dialog, Click() presses a button and returns the
// message boxes seen meanwhile, and State() is held against Start(), FileChosen() or
// DigestShown(). The slots share Form, Dialogs and Dir from the base fixture, and the checks on
// Dialogs->Runs rely on that count starting at zero in each slot. Failures are provoked with real
// files, descriptors and locks, or through the AfterRead hook, which runs in the middle of
// hashing.
class TFormMainWorkflowTest : public TFormMainTest {
    Q_OBJECT

private slots:
    // Each transition as a row: what the user does, the state the window shows
    // afterwards and the boxes it shows on the way. A digest never stands beside
    // a file it does not belong to, and the reference the user pasted stays.
    void WorkflowStates()
    {
        const QString A = File(QStringLiteral("a.exe"), "a");
        const QString B = File(QStringLiteral("b.EXE"), "abc");
        const QString Gone = File(QStringLiteral("gone.exe"), "x");
        const QString DigestOfB = OpenSslDigest("abc");
        const QString DigestOfGone = OpenSslDigest("x");
        // The reference holds a digest behind some words, as pasted from a web page. It is set
        // once and compared after each row, so an action that clears or rewrites the field fails
        // at that row.
        const QString Reference = QStringLiteral("Hash-Wert laut Webseite: ") + DigestOfA;
        Form->EditWebHash->setText(Reference);

        using TBoxes = std::vector<TBoxSeen>;
        // Path is captured by value because the closure runs later, from the row table. An empty
        // path stands for cancelling the dialog.
        auto Choosing = [this](const QString& Path) { return [this, Path] { Choose(Path); return TBoxes(); }; };
        auto Hashing = [this] { return Click(Form->ButtonHash); };
        // The hook throws from inside the read loop and is taken out again at once, so that the
        // next "hash" row succeeds. The expected box holds only the general sentence: the
        // exception's own text "gestört" must not appear in it.
        auto ReadFailing = [this] {
            Form->AfterRead = [] { throw std::runtime_error("gestört"); };
            const TBoxes Boxes = Click(Form->ButtonHash);
            Form->AfterRead = nullptr;
            return Boxes;
        };
        // Serves two rows. The first call deletes the file, in the second the removal finds
        // nothing and its result is ignored, so both times the open fails with ENOENT.
        auto GoneAndHashing = [&] {
            QFile::remove(Gone);
            return Click(Form->ButtonHash);
        };
        const QString OpenError = QStringLiteral("Datei %1 kann nicht geöffnet werden. %2.").arg(Gone, SystemText(ENOENT));
        const QString ReadError = QStringLiteral("Fehler beim Ermitteln des Hash-Wertes.");
        struct TRow {
            const char* Action;
            std::function<TBoxes()> Do;
            TWindowState After;
            QString Box; // caption|text of the one box shown, or empty
        };
        // The order matters: each row starts from the state the row before it left. "hash it
        // before it goes", for example, puts up the digest that the following failed open has to
        // take away. A row inserted here changes the starting point of the next one.
        const std::vector<TRow> Rows{
            {"cancel at start", Choosing(QString()), Start(), {}},
            {"choose", Choosing(A), FileChosen(A), {}},
            {"cancel with a file chosen", Choosing(QString()), FileChosen(A), {}},
            {"choose another", Choosing(B), FileChosen(B), {}},
            {"hash", Hashing, DigestShown(B, DigestOfB), {}},
            {"hash again", Hashing, DigestShown(B, DigestOfB), {}},
            {"cancel with a digest shown", Choosing(QString()), DigestShown(B, DigestOfB), {}},
            {"choose another after a digest", Choosing(A), FileChosen(A), {}},
            {"hash it", Hashing, DigestShown(A, DigestOfA), {}},
            {"choose the same file again", Choosing(A), FileChosen(A), {}},
            {"read fails with a file chosen", ReadFailing, FileChosen(A), QStringLiteral("Fehler|") + ReadError},
            {"hash after the failure", Hashing, DigestShown(A, DigestOfA), {}},
            {"read fails with a digest shown", ReadFailing, FileChosen(A), QStringLiteral("Fehler|") + ReadError},
            {"choose a file to lose", Choosing(Gone), FileChosen(Gone), {}},
            {"hash it before it goes", Hashing, DigestShown(Gone, DigestOfGone), {}},
            {"open fails with a digest shown", GoneAndHashing, FileChosen(Gone), QStringLiteral("Wertspiegel|") + OpenError},
            {"open fails with a file chosen", GoneAndHashing, FileChosen(Gone), QStringLiteral("Wertspiegel|") + OpenError},
            {"choose after the failure", Choosing(B), FileChosen(B), {}},
        };
        for (const TRow& Row : Rows) {
            const TBoxes Boxes = Row.Do();
            QStringList Shown;
            // Caption and text are joined into one string per box, so a missing box, a second box
            // and a wrong text all show up in the one list comparison below.
            for (const TBoxSeen& Box : Boxes)
                Shown << Box.Caption + u'|' + Box.Text;
            // QCOMPARE leaves the function at a mismatch and does not know the row, so the action
            // is printed first.
            if (State() != Row.After)
                qWarning("after \"%s\":", Row.Action);
            QCOMPARE(State(), Row.After);
            // An empty Box has to become an empty list. A list with one empty string would mean
            // that a box without caption and text was shown.
            QCOMPARE(Shown, Row.Box.isEmpty() ? QStringList() : QStringList{Row.Box});
            QCOMPARE(Form->EditWebHash->text(), Reference);
        }
        // Nine rows go through Choosing, the three cancels included. Hashing must not open the
        // dialog, also not after a failure.
        QCOMPARE(Dialogs->Runs, 9);
    }

    void FileDialogConfiguration()
    {
        // What the dialog is, read as it opens at the first "Auswählen".
        QStringList Wrong;
        // Runs while click() below is still inside the modal dialog. The findings are collected by
        // name, since a failing QCOMPARE in here would only leave the lambda; the check after the
        // click then reports them together.
        Dialogs->OnOpen = [&](QFileDialog* D) {
            const auto Check = [&](bool Holds, const char* What) {
                if (!Holds)
                    Wrong << QString::fromLatin1(What);
            };
            Check(D->parent() == Form, "owned by the main window");
            Check(D->fileMode() == QFileDialog::ExistingFile, "an existing file");
            Check(D->acceptMode() == QFileDialog::AcceptOpen, "for opening");
            // "*" for both: the dialog's own filter lists the program files (tst_OpenDialog).
            Check(D->nameFilters() == QStringList{QStringLiteral("Programmdateien (*)"), QStringLiteral("Alle Dateien (*)")},
                  "both filters \"*\"");
            // Shown without its patterns. What selectedNameFilter() returns for a
            // hidden pattern differs between Qt versions (6.4: the shown text, 6.8:
            // the whole filter): the combo box is what the user reads.
            const auto* Types = D->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            // findChild() gives null if the combo box has another object name, hence the test of
            // Types before its use.
            Check(Types && Types->currentText() == QStringLiteral("Programmdateien")
                      && Types->itemText(1) == QStringLiteral("Alle Dateien"),
                  "the filters' German names, program files first");
            Check(D->defaultSuffix().isEmpty(), "no default suffix of Qt's"); // it would append to every name without a dot
            // The tests find the combo box and the list by their object names, and a native dialog
            // would not have these child widgets.
            Check(D->testOption(QFileDialog::DontUseNativeDialog), "Qt's own dialog");
            Check(D->isSizeGripEnabled(), "a size grip");
            Check(D->testOption(QFileDialog::HideNameFilterDetails), "patterns hidden");
            const QFileDialog Plain; // no folder of our own: where any Qt file dialog starts
            Check(D->directory() == Plain.directory(), "Qt's own first folder");
        };
        Form->ButtonOpenEXE->click();
        QVERIFY2(Wrong.isEmpty(), qPrintable(QStringLiteral("not: ") + Wrong.join(QStringLiteral(", "))));
        QCOMPARE(Dialogs->Runs, 1);

        // The dialog offers the file chosen last when it opens again.
        const QString Path = File(QStringLiteral("remembered.exe"), "a");
        Choose(Path);
        QStringList OfferedAtOpen;
        // Choose() above was the second run and this opening is the third. It gets no answer, so
        // only what the dialog offers by itself is read.
        Dialogs->OnOpen = [&](QFileDialog* Dialog) { OfferedAtOpen = Dialog->selectedFiles(); };
        Form->ButtonOpenEXE->click();
        QCOMPARE(OfferedAtOpen, QStringList{Path});
        QCOMPARE(Dialogs->Runs, 3);
    }

    void ProgramFilesFilterIgnoresCase()
    {
        // A folder of its own, so that the row counts 2 and 4 awaited below are exact.
        QTemporaryDir Files;
        for (const char* Name : {"lower.exe", "upper.EXE", "other.txt", "noextension"})
            WriteFile(Files.filePath(QString::fromLatin1(Name)), "x");
        QStringList Programs, All;
        Dialogs->OnOpen = [&](QFileDialog* D) {
            D->setDirectory(Files.path());
            auto* List = D->findChild<QListView*>(QStringLiteral("listView"));
            if (!List)
                return;
            auto Shown = [&] {
                QStringList Names;
                // The rows are counted below the view's root index, the folder on show, and
                // through the view's own model, so files that the filter hides are not among them.
                for (int Row = 0; Row < List->model()->rowCount(List->rootIndex()); ++Row)
                    Names << List->model()->index(Row, 0, List->rootIndex()).data().toString();
                Names.sort();
                return Names;
            };
            // The folder is read by Qt's file-information thread; what it listed
            // is compared once the dialog is closed.
            static_cast<void>(QTest::qWaitFor([&] { return Shown().size() == 2; }));
            // A wait that timed out is not reported here. Whatever is listed by then is kept, and
            // the comparison after the dialog shows the names that differ.
            Programs = Shown();
            D->selectNameFilter(D->nameFilters().at(1));
            static_cast<void>(QTest::qWaitFor([&] { return Shown().size() == 4; }));
            All = Shown();
        };
        Form->ButtonOpenEXE->click(); // cancelled: no answer given
        QCOMPARE(Programs, (QStringList{"lower.exe", "upper.EXE"}));
        QCOMPARE(All, (QStringList{"lower.exe", "noextension", "other.txt", "upper.EXE"}));
    }

    // --- digests through the window

    void Digests_data()
    {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QByteArray>("Content");
        QTest::addColumn<QString>("Expected");
        QByteArray Block(16384, Qt::Uninitialized);
        // The block starts uninitialized, so each byte must be written. The values run 3, 10, 17
        // and so on, wrap at 256 (I = 36 gives 255, I = 37 gives 6) and repeat after 256 bytes,
        // which makes lost or swapped bytes change the digest.
        for (int I = 0; I < Block.size(); ++I)
            Block[I] = static_cast<char>(I * 7 + 3);
        QTest::newRow("letter a") << QStringLiteral("a.exe") << QByteArray("a") << DigestOfA;
        QTest::newRow("empty") << QStringLiteral("empty.exe") << QByteArray()
                               << QStringLiteral("9C1185A5C5E9FC54612808977EE8F548B2258D31");
        QTest::newRow("16384 bytes") << QStringLiteral("block.exe") << Block << OpenSslDigest(Block);
        // One byte more than the block: a reader that takes 16384 bytes at a time needs a second
        // read that yields a single byte.
        QTest::newRow("16385 bytes") << QStringLiteral("block1.exe") << Block + 'x' << OpenSslDigest(Block + 'x');
        // The name contains a folder, which Digests() has to create before the file. The digest is
        // the well-known RIPEMD-160 value for "abc", written out so that this row does not depend
        // on OpenSSL.
        QTest::newRow("umlauts and blanks") << QStringLiteral("Prüfung äöü ß/Mein Dialer Ä.EXE") << QByteArray("abc")
                                            << QStringLiteral("8EB208F7E05D987A9B044A8E98C6B087F15A0BFC");
    }

    void Digests()
    {
        QFETCH(QString, Name);
        QFETCH(QByteArray, Content);
        QFETCH(QString, Expected);
        // Must come before File(), which writes into that folder. For a plain name the path is Dir
        // itself, and mkpath() also succeeds for a folder that exists.
        QVERIFY(QDir(Dir.path()).mkpath(QFileInfo(Dir.filePath(Name)).path()));
        const QString Path = File(Name, Content);
        Choose(Path);
        QCOMPARE(Form->StaticTextEXE->text(), Path);
        // Taken after choosing, so that anything the dialog keeps open is in both lists and only
        // descriptors left behind by hashing make a difference.
        const QStringList Fds = OpenDescriptors();
        QVERIFY(Click(Form->ButtonHash).empty());
        QCOMPARE(Form->Edit1->text(), Expected);
        QCOMPARE(OpenDescriptors(), Fds);
        QVERIFY(LockIsFree(Path));
    }

    // Past 4 GiB nothing may wrap: marks just below and above 2^32 and at the end.
    void SparseFileBeyondFourGiB()
    {
        const QString Path = Dir.filePath(QStringLiteral("big.exe"));
        // 4294972296 bytes. Cut to 32 bits this would be 5000, and a digest over so few bytes
        // would miss the second and third mark.
        const qint64 Size = (qint64(1) << 32) + 5000;
        {
            QFile F(Path);
            QVERIFY(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Resizing leaves a hole instead of written data, so on a file system with sparse
            // files the test needs little space.
            QVERIFY(F.resize(Size));
            // The middle mark covers offsets 4294967293 to 4294967296, so its last byte lies
            // exactly at 2^32. The last mark ends with the file.
            for (const qint64 At : {qint64(0), (qint64(1) << 32) - 3, Size - 4}) {
                QVERIFY(F.seek(At));
                QCOMPARE(F.write("mark"), 4);
            }
        }
        Choose(Path);
        QVERIFY(Click(Form->ButtonHash).empty());
        QCOMPARE(Form->Edit1->text(), OpenSslDigestOfFile(Path));
        QFile::remove(Path);
    }

    // --- failures: the exact box, and the window as it was

    void Failures_data()
    {
        QTest::addColumn<QString>("Case");
        // The names are also the keys Failures() branches on. The last three share its final else
        // branch, and a name added here without a branch of its own would land there too.
        for (const char* Case : {"missing", "path through a file", "locked", "directory", "fifo without writer",
                                 "device", "socket", "read fails at once", "read fails part way",
                                 "grows while read", "rewritten while read"})
            QTest::newRow(Case) << QString::fromLatin1(Case);
    }

    void Failures()
    {
        QFETCH(QString, Case);
        const QString Guarded = QStringLiteral("Fehler beim Ermitteln des Hash-Wertes.");
        auto OpenError = [](const QString& Path, const QString& Why) {
            return QStringLiteral("Datei %1 kann nicht geöffnet werden. %2.").arg(Path, Why);
        };
        QTemporaryDir Here;
        const QString Regular = Here.filePath(QStringLiteral("datei.exe"));
        // 1049576 bytes, so that data is still unread when the hook changes the file after the
        // first read.
        const int RegularSize = (1 << 20) + 1000; // more than the stream reads ahead
        WriteFile(Regular, QByteArray(RegularSize, 'r'));

        // Start from a shown digest, so that the failure has one to take away.
        const QString First = File(QStringLiteral("first.exe"), "a");
        Choose(First);
        QVERIFY(Click(Form->ButtonHash).empty());

        // The defaults fit a failed open: the application's title as caption. The cases that fail
        // while reading replace the caption with "Fehler".
        QString Path = Regular, Caption = ApplicationTitle(), Text;
        // Keeps the lock or the socket alive during the click; -1 means that the case needs
        // neither.
        int Holder = -1;
        if (Case == "missing") {
            Path = Here.filePath(QStringLiteral("fehlt.exe"));
            Text = OpenError(Path, SystemText(ENOENT));
        } else if (Case == "path through a file") { // refused even for root
            Path = Regular + QStringLiteral("/inner.exe");
            Text = OpenError(Path, SystemText(ENOTDIR));
        } else if (Case == "locked") {
            // An flock() lock belongs to the open file description, so this separate open
            // conflicts with the window's own one although both are in the same process.
            Holder = ::open(QFile::encodeName(Regular).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(::flock(Holder, LOCK_EX) == 0);
            Text = OpenError(Path, QStringLiteral("Die Datei wird von einem anderen Programm verwendet"));
        } else if (Case == "directory") {
            Path = Here.path();
            Text = OpenError(Path, QStringLiteral("Es ist ein Verzeichnis und keine gewöhnliche Datei"));
        } else if (Case == "fifo without writer") {
            Path = Here.filePath(QStringLiteral("pipe.exe"));
            // A blocking open of a pipe for reading would wait for a writer that never comes, so
            // the refusal has to arrive without such a wait.
            QVERIFY(::mkfifo(QFile::encodeName(Path).constData(), 0600) == 0);
            Text = OpenError(Path, QStringLiteral("Es ist eine Pipe und keine gewöhnliche Datei"));
        } else if (Case == "device") {
            // Reading this device never reaches an end, so it has to be refused before hashing
            // starts.
            Path = QStringLiteral("/dev/zero");
            Text = OpenError(Path, QStringLiteral("Es ist ein Gerät und keine gewöhnliche Datei"));
        } else if (Case == "socket") {
            Path = Here.filePath(QStringLiteral("sock.exe"));
            // open() on a socket's path fails with ENXIO, so the box carries the system's text and
            // not one of the "Es ist ..." sentences.
            Holder = BindSocketAt(QFile::encodeName(Path).toStdString());
            QVERIFY(Holder >= 0);
            Text = OpenError(Path, SystemText(ENXIO));
        } else if (Case == "read fails at once") { // a regular file whose first read fails with EIO
            // Reading starts at address 0, which is not mapped in the process, and the kernel
            // answers with EIO.
            Path = QStringLiteral("/proc/self/mem");
            Caption = QStringLiteral("Fehler");
            Text = Guarded + QStringLiteral("\n\nLesefehler: ") + SystemText(EIO) + u'.';
        } else {
            Caption = QStringLiteral("Fehler");
            // The sentence first, the reason below it.
            Text = Guarded + (Case == "read fails part way"
                                  ? QStringLiteral("\n\nLesefehler: ") + SystemText(EISDIR) + u'.'
                                  : QStringLiteral("\n\nDie Datei wurde während des Lesens verändert."));
            if (Case == "rewritten while read") { // same size: only the times tell
                // The times are moved far into the past, because a write within the same clock
                // tick as the file's creation could leave its modification time unchanged.
                const timespec Old[2] = {{1000000000, 0}, {1000000000, 0}};
                QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(Regular).constData(), Old, 0) == 0);
            }
            // Everything is captured by value, with the folder reduced to its path. Reads is the
            // closure's own counter, which is why the lambda is mutable.
            Form->AfterRead = [Case, Regular, RegularSize, Here = Here.path(), Reads = 0]() mutable {
                // Acts after the first read only. By then part of the file is in the digest and
                // the rest is still to come.
                if (++Reads != 1)
                    return;
                const QByteArray Name = QFile::encodeName(Regular);
                if (Case == "read fails part way") {
                    // The stream's descriptor now names a directory: the next read fails.
                    const int Other = ::open(QFile::encodeName(Here).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                    ::dup2(Other, DescriptorOf(Regular));
                    ::close(Other);
                } else {
                    const int Writer = ::open(Name.constData(), O_WRONLY | O_CLOEXEC);
                    // Growing writes at offset 1049576, just behind the last byte, and makes the
                    // file one byte longer. Rewriting replaces the first byte, which has already
                    // been read, so neither the size nor the remaining data gives it away.
                    const off_t At = Case == "grows while read" ? RegularSize : 0;
                    if (::pwrite(Writer, "w", 1, At) != 1)
                        qFatal("cannot change the file");
                    ::close(Writer);
                }
            };
        }

        // Goes past the dialog, which accepts existing files only and would refuse several of
        // these paths.
        Form->SetChosenPath(Path); // as if chosen before it changed
        // Holder is open already and is closed only after the second list is taken, so it appears
        // in both and does not count as a leak.
        const QStringList Fds = OpenDescriptors();
        const std::vector<TBoxSeen> Boxes = Click(Form->ButtonHash);
        const QStringList FdsAfter = OpenDescriptors();
        // Closed before the comparisons, since a failing one leaves the function. In the "locked"
        // case this also releases the lock, without which the last check could not succeed.
        if (Holder >= 0)
            ::close(Holder);

        // Has to come first: on a mismatch the function ends here, and Boxes[0] is not touched
        // when no box was shown.
        QCOMPARE(Boxes.size(), std::size_t(1));
        QCOMPARE(Boxes[0].Caption, Caption);
        QCOMPARE(Boxes[0].Icon, QMessageBox::Critical);
        QCOMPARE(Boxes[0].Text, Text);
        QCOMPARE(Boxes[0].Buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(State(), FileChosen(Path)); // the earlier digest is gone
        QCOMPARE(FdsAfter, Fds);
        QVERIFY(LockIsFree(Regular));
    }
};

int main(int argc, char* argv[])
{
    // The runner's result becomes the exit code, by which ctest tells success from failure.
    return RunWindowTest<TFormMainWorkflowTest>(argc, argv);
}
#include "tst_FormMainWorkflow.moc"
