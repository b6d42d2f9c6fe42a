// The main window driven through its real widgets on the offscreen platform:
// layout and first look, keyboard, the workflow states, digests, failures,
// message boxes and the default exception display.
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "AppShell.h"
#include "Exception.h"
#include "FileDialogDriver.h"
#include "ScreenDensity.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "WertspiegelFrmAbout.h"
#include "WertspiegelFrmMain.h"

namespace {

// The text colour of Memo1 until a digest is shown. FirstLook expects exactly this colour, and
// State() counts the memo as highlighted only when its colour differs from it.
const QColor Silver(192, 192, 192);
// The text colour of a subdued step label, compared exactly by LookOf. Unlike the emphasised
// colour it is fixed and does not come from the palette, so it stays the same when the system's
// colours change.
const QColor Grey(128, 128, 128);

// A copy of what a message box showed, taken while it was open. The tests look at it after the box
// has closed, so it holds values and no pointer into the box.
struct TBoxSeen {
    QString Caption, Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QStringList Buttons;
    bool OkIsDefault = false;
    bool OkIsEscape = false;
    Qt::WindowModality Modality = Qt::NonModal;
    bool Centred = false;
};

// Records each modal message box and closes it with Escape (which also proves
// that OK is the escape button).
class TBoxCloser {
public:
    // In the order in which the boxes appeared. Its size is part of the checks: an unexpected
    // second box fails a test just as a missing one does.
    std::vector<TBoxSeen> Seen;

private:
    // Must run while the box is still on the screen, since the default button, the modality and
    // the position are read from the live widget. The Escape that closes the box comes from
    // Watcher.
    void Record(const QMessageBox* Box)
    {
        TBoxSeen S;
        S.Caption = Box->windowTitle();
        S.Text = Box->text();
        S.Icon = Box->icon();
        // The mnemonic mark is taken out, so that a button labelled "&OK" is recorded as "OK" and
        // the tests can compare plain text.
        for (QAbstractButton* Button : Box->buttons())
            S.Buttons << Button->text().remove(QLatin1Char('&'));
        // To be read together with Buttons: in a box without an OK button both sides would be null
        // and compare equal. The tests that use the two flags first require OK to be the one
        // button.
        S.OkIsDefault = Box->defaultButton() == Box->button(QMessageBox::Ok);
        S.OkIsEscape = Box->escapeButton() == Box->button(QMessageBox::Ok);
        S.Modality = Box->windowModality();
        const QPoint Offset = Box->frameGeometry().center() - Box->screen()->availableGeometry().center();
        // Two pixels of slack for the rounding of centres between even and odd sizes. An offset of
        // (1, 1) has the length 2 and passes, (2, 1) has the length 3 and does not.
        S.Centred = Offset.manhattanLength() <= 2;
        Seen.push_back(S);
    }
    // Declared after Seen on purpose: members are destroyed in reverse order, so the watcher,
    // whose callback writes to Seen, goes first. The callback captures this, so a copied
    // TBoxCloser would still record into the original.
    TBoxWatcher Watcher{[this](QMessageBox* Box) { Record(Box); }, Qt::Key_Escape, 5};
};

// Runs Step on each About dialog once it is the active modal window. A dialog
// that Step leaves open is closed by a watchdog after five seconds, so such a
// fault fails the test instead of hanging it.
class TAboutDriver : public QObject {
public:
    // Has to exist before the click that opens the dialog. That click returns only when the dialog
    // has closed, so the timer does its work from inside the dialog's own event loop.
    explicit TAboutDriver(std::function<void(TFormAbout*)> OnOpen) : Step(std::move(OnOpen))
    {
        connect(&Timer, &QTimer::timeout, this, [this] { Poll(); });
        Timer.start(5);
    }
    // One entry per dialog, in the order of opening. A QPointer turns null when its object is
    // destroyed, so the tests can tell a dialog that is merely hidden from one that is gone.
    std::vector<QPointer<TFormAbout>> Opened;
    // Set when a dialog was closed by force. The tests check it afterwards, since the click that
    // opened the dialog returns normally in either case.
    bool WatchdogFired = false;
    bool Active = true; // each dialog became the active window by itself

private:
    // Looks for a visible About dialog as the active modal widget. The first sight of a dialog
    // records it and runs Step, and later sights of the same one only count towards the watchdog.
    void Poll()
    {
        auto* Dialog = qobject_cast<TFormAbout*>(QApplication::activeModalWidget());
        if (!Dialog || !Dialog->isVisible())
            return;
        // Compared with the last entry only. Should a new dialog get the address of a destroyed
        // one, the old entry is already null, so the new dialog still counts as new and gets its
        // Step.
        if (!Opened.empty() && Opened.back() == Dialog) {
            // The timer ticks every 5 ms, so 1000 polls make the five seconds. The count starts
            // again at 0 for the next dialog.
            if (++Polls > 1000) {
                WatchdogFired = true;
                // Closed through done() and not with a key, because the dialog is expected to stay
                // open on Escape, as AboutKeys checks. done() ends the modal loop, and the click
                // that opened the dialog returns.
                Dialog->done(0);
            }
            return;
        }
        Polls = 0;
        // Recorded before Step runs, so that the following polls recognise the dialog and do not
        // run Step on it a second time.
        Opened.emplace_back(Dialog);
        // Opened from a mnemonic's delayed click, the offscreen platform leaves
        // the main window active; a window manager would activate the dialog.
        if (!QTest::qWaitForWindowActive(Dialog, 2000)) { // generous for a loaded machine
            Active = false;
            Dialog->activateWindow();
            // The result is dropped deliberately: Active already says that the dialog did not come
            // up active by itself, and Step runs in either case, since it is Step that closes the
            // dialog.
            [[maybe_unused]] const bool Now = QTest::qWaitForWindowActive(Dialog);
        }
        // Runs inside the modal loop of the dialog. A failing QVERIFY in Step leaves just the
        // callback, perhaps before it has closed the dialog, and then the watchdog ends the wait.
        Step(Dialog);
    }
    std::function<void(TFormAbout*)> Step;
    QTimer Timer;
    int Polls = 0;
};

// Focus follows the activation, which the platform may deliver a little later.
bool FocusArrives(const QWidget* Widget)
{
    // Handles events until the widget has the focus, for two seconds at most, and returns at once
    // if it has it already. False means that the time ran out.
    return QTest::qWaitFor([Widget] { return QApplication::focusWidget() == Widget; }, 2000);
}

// The order matters: toString uses the values as indexes into the letters "ESO".
enum TLook { Emphasised, Subdued, Other };

// Judges a step label by weight and colour together. Bold with the palette's text colour is
// emphasised, normal weight in Grey is subdued, and a mixture such as bold grey is Other, which no
// expected state contains, so a half-finished change of look fails the comparison.
TLook LookOf(const QLabel* Label)
{
    if (Label->size() != Label->sizeHint()) // a label that no longer fits its text
        return Other;
    const bool Bold = Label->font().bold();
    const QColor Colour = Label->palette().color(QPalette::WindowText);
    // Compared with the application's palette for this label and not with a fixed colour, so the
    // same test holds under a dark and a light system palette.
    if (Bold && Colour == QApplication::palette(Label).color(QPalette::WindowText))
        return Emphasised;
    if (!Bold && Colour == Grey)
        return Subdued;
    return Other;
}

// What the workflow keeps in the window.
struct TWindowState {
    // Path is empty before a file is chosen, and Digest is empty as long as there is no digest for
    // the file in Path.
    QString Path, Digest;
    TLook Step1, Step2, Step3;
    // MemoInWindowText is true when the explanation has changed from silver to the normal text
    // colour, which goes with a shown digest.
    bool HashEnabled, VergleichEnabled, MemoInWindowText;
    // Compares all members, so a new one takes part by itself. It also needs a place in toString,
    // or a failure would print two states that look alike.
    bool operator==(const TWindowState&) const = default;
};

// QCOMPARE finds this overload through the type of its argument and prints the result when a
// comparison fails. It releases the text with delete[], hence the qstrdup copy.
char* toString(const TWindowState& S)
{
    // One letter per TLook value in the order of the enum. Start() therefore prints "looks=ESS":
    // step 1 emphasised, steps 2 and 3 subdued.
    const char* Looks = "ESO";
    return qstrdup(QStringLiteral("{path=%1 digest=%2 looks=%3%4%5 hash=%6 vergleich=%7 memo=%8}")
                       .arg(S.Path, S.Digest)
                       .arg(QChar::fromLatin1(Looks[S.Step1]))
                       .arg(QChar::fromLatin1(Looks[S.Step2]))
                       .arg(QChar::fromLatin1(Looks[S.Step3]))
                       .arg(S.HashEnabled)
                       .arg(S.VergleichEnabled)
                       .arg(S.MemoInWindowText)
                       .toUtf8()
                       .constData());
}

// The three expected states, written in the member order of TWindowState. One step is emphasised
// in each of them, the one the user should do next. Here that is choosing a file, and neither
// ButtonHash nor ButtonVergleich can be used yet.
TWindowState Start() { return {QString(), QString(), Emphasised, Subdued, Subdued, false, false, false}; }
// A file stands in the window without a digest: ButtonHash is enabled, ButtonVergleich is not. The
// failure tests expect this state too, because a failed run keeps the path and takes the digest
// away.
TWindowState FileChosen(const QString& Path) { return {Path, QString(), Subdued, Emphasised, Subdued, true, false, false}; }
// The digest belongs to the file in Path. Only in this state can ButtonVergleich be used, and
// ButtonHash stays enabled so that the file can be hashed again.
TWindowState DigestShown(const QString& Path, const QString& Digest) { return {Path, Digest, Subdued, Subdued, Emphasised, true, true, true}; }

} // namespace

// Qt Test calls the private slots: initTestCase once, then init and cleanup around every test
// function and every row of its _data slot. Form and Dialogs are therefore new for each row, while
// Dir and the files in it last for the whole run.
class TFormMainTest : public QObject {
    Q_OBJECT

    TFormMain* Form = nullptr;
    // Shared by all tests and removed with its contents when the test object is destroyed. Tests
    // that need an exact directory listing or spoil their files use a directory of their own.
    QTemporaryDir Dir;
    std::unique_ptr<TFileDialogDriver> Dialogs;

    // Reads the state from the widgets themselves, so it checks what the user sees. The expected
    // counterparts are Start, FileChosen and DigestShown.
    TWindowState State() const
    {
        // Two conditions are combined below: the colour must be the palette's text colour and must
        // not be Silver. The second keeps the first look from counting as highlighted under a
        // palette whose text happens to be silver.
        const QColor Memo = Form->Memo1->palette().color(QPalette::Text);
        return {Form->ChosenPath(), Form->Edit1->text(), LookOf(Form->LabelStep1),
                LookOf(Form->LabelStep2), LookOf(Form->LabelStep3), Form->ButtonHash->isEnabled(),
                Form->ButtonVergleich->isEnabled(),
                Memo == QApplication::palette(Form->Memo1).color(QPalette::WindowText) && Memo != Silver};
    }

    // The next run of the real file dialog gets Path typed and Enter (or Escape
    // when Path is empty); runs without an answer are cancelled.
    void DialogAnswers(const QString& Path)
    {
        // Replaces the whole list, so an answer left over from an earlier step cannot reach the
        // next dialog.
        Dialogs->Answers = Path.isEmpty() ? QStringList() : QStringList{Path};
    }

    // The click runs the file dialog and returns when it has closed, so the window already shows
    // the outcome when Choose returns. The answer has to be set first, because nothing can be set
    // from here while the dialog runs.
    void Choose(const QString& Path)
    {
        DialogAnswers(Path);
        Form->ButtonOpenEXE->click();
    }

    // Clicks and returns the boxes that appeared during the click, in order. The closer lives for
    // just this call; without it a modal box would block the click for good. A disabled button
    // ignores click(), so the result is then empty.
    std::vector<TBoxSeen> Click(QAbstractButton* Button)
    {
        TBoxCloser Closer;
        Button->click();
        return Closer.Seen;
    }

    // Writes a file into the shared directory and returns its full path. Name may contain a
    // folder, which has to exist beforehand; Digests creates it for the row that needs one.
    QString File(const QString& Name, const QByteArray& Content)
    {
        const QString Path = Dir.filePath(Name);
        WriteFile(Path, Content);
        return Path;
    }

    // Mouse events sent to the window handle take coordinates of the whole window, so the centre
    // of the widget is mapped up to Form.
    QPoint CentreInWindow(const QWidget* W) const { return W->mapTo(Form, W->rect().center()); }

private slots:
    // Runs once before the tests. If a check in it fails, Qt Test skips the test functions, which
    // is right here, as they need the directory for their files.
    void initTestCase()
    {
        QuietenOffscreenWarnings();
        // Uses the application object that main has created, so it must come before init builds
        // the first window.
        InitApplication(*qApp);
        QVERIFY(Dir.isValid());
    }

    // A new window and a new dialog driver for each test and each data row, so that no path,
    // digest or dialog selection carries over.
    void init()
    {
        Form = new TFormMain;
        Dialogs = std::make_unique<TFileDialogDriver>();
    }

    void cleanup()
    {
        QVERIFY(!Dialogs->PopupAfterClose);
        Dialogs.reset();
        delete Form;
        Form = nullptr;
        // A tooltip is a top-level widget of its own, and a test can end with one on the screen,
        // so it is dismissed before the leftovers are listed.
        QToolTip::hideText();
        const QStringList Left = TopLevelsLeft();
        // The names are joined into the message, so that a failure tells which top-level widgets a
        // test has left behind.
        QVERIFY2(Left.isEmpty(), qPrintable(Left.join(u", ")));
    }

    // --- layout and first look

    void ControlsAsLaidOut_data()
    {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QString>("Parent");
        QTest::addColumn<QRect>("Geometry");
        QTest::addColumn<QString>("Text");
        QTest::addColumn<int>("PixelHeight");
        QTest::addColumn<bool>("Bold");
        const QString Group = QStringLiteral("GroupBox1");
        const QString Window = QStringLiteral("ScrollContents");
        // The name serves twice, as the row's title and as the object name to look up. Positions
        // are relative to the parent: ButtonHash at (10, 135) in GroupBox1 at (8, 8) stands at
        // (18, 143) in ScrollContents.
        auto Row = [](const char* Name, const QString& Parent, QRect R, const QString& Text, int Px, bool Bold) {
            QTest::newRow(Name) << QString::fromLatin1(Name) << Parent << R << Text << Px << Bold;
        };
        Row("GroupBox1", Window, {8, 8, 537, 425}, QStringLiteral(" Hash-Wert (digitaler Fingerabdruck) einer Datei ermitteln und vergleichen "), 13, false);
        // The one bold row: before a file is chosen step 1 is emphasised, which matches Start().
        Row("LabelStep1", Group, {8, 24, 457, 16}, QStringLiteral("Schritt 1: Die Programmdatei des Anwählprogramms (Dialer) auswählen"), 13, true);
        Row("LabelStep2", Group, {8, 109, 339, 16}, QStringLiteral("Schritt 2: Den Hash-Wert der ausgewählten Datei ermitteln"), 13, false);
        Row("Label2", Group, {105, 139, 53, 15}, QStringLiteral("Ergebnis:"), 12, false);
        Row("LabelStep3", Group, {8, 195, 336, 16}, QStringLiteral("Schritt 3: Prüfen, ob der ermittelte Hash-Wert identisch ist"), 13, false);
        Row("Label1", Group, {8, 360, 225, 15}, QStringLiteral("Auf der Webseite angezeigter Hash-Wert:"), 12, false);
        Row("ButtonHash", Group, {10, 135, 75, 25}, QStringLiteral("&Berechnen"), 13, false);
        Row("StaticTextEXE", Group, {90, 50, 433, 20}, QString(), 13, false);
        Row("Edit1", Group, {168, 135, 353, 24}, QString(), 13, false);
        Row("Memo1", Group, {8, 219, 513, 134}, QString(), 12, false);
        Row("ButtonOpenEXE", Group, {8, 48, 75, 25}, QStringLiteral("&Auswählen"), 13, false);
        Row("EditWebHash", Group, {8, 376, 433, 24}, QString(), 13, false);
        Row("ButtonVergleich", Group, {448, 376, 75, 25}, QStringLiteral("Vergleich"), 13, false);
        Row("ButtonClose", Window, {160, 448, 75, 25}, QStringLiteral("&Schließen"), 13, false);
        Row("ButtonInfo", Window, {296, 448, 75, 25}, QStringLiteral("&Info über..."), 13, false);
    }

    void ControlsAsLaidOut()
    {
        QFETCH(QString, Name);
        QFETCH(QString, Parent);
        QFETCH(QRect, Geometry);
        QFETCH(QString, Text);
        QFETCH(int, PixelHeight);
        QFETCH(bool, Bold);
        // Found by object name, so a control that is renamed fails at the next line before it is
        // used.
        auto* W = Form->findChild<QWidget*>(Name);
        QVERIFY(W);
        QCOMPARE(W->parentWidget()->objectName(), Parent);
        // Plain labels take the size that their text needs in the installed font, so only the
        // position is exact. StaticTextEXE is left out because it is a framed field of fixed size
        // that shows the path.
        if (qobject_cast<QLabel*>(W) && W != Form->StaticTextEXE) { // sized to the text
            QCOMPARE(W->pos(), Geometry.topLeft());
            QCOMPARE(W->size(), W->sizeHint());
            // A tenth of the expected width, in whole pixels, allows for differences between
            // fonts. LabelStep1 with 457 may be 412 to 502 wide, Label2 with 53 may be 48 to 58.
            QVERIFY(qAbs(W->width() - Geometry.width()) <= Geometry.width() / 10);
        } else {
            QCOMPARE(W->geometry(), Geometry);
        }
        QString Shown;
        if (auto* B = qobject_cast<QAbstractButton*>(W))
            Shown = B->text();
        else if (auto* L = qobject_cast<QLabel*>(W))
            Shown = L->text();
        else if (auto* G = qobject_cast<QGroupBox*>(W))
            Shown = G->title();
        else if (auto* E = qobject_cast<QLineEdit*>(W))
            Shown = E->text();
        // The text of Memo1 is long and is checked in FirstLook; the chain above has no branch for
        // a text editor.
        if (Name != QLatin1String("Memo1"))
            QCOMPARE(Shown, Text);
        // The digest fields in a fixed-pitch font, in which any 40 digits fit.
        const bool DigestField = Name == QLatin1String("Edit1") || Name == QLatin1String("EditWebHash");
        // This is the family that was asked for, not the one the system substitutes, so the test
        // also passes on a machine without these fonts.
        QCOMPARE(W->font().family(), DigestField ? QStringLiteral("Courier New") : QStringLiteral("Arial"));
        QCOMPARE(W->font().pixelSize(), PixelHeight);
        // QFontInfo reports the font really in use. The line before checks the requested size,
        // this one that the requested size was also delivered.
        QCOMPARE(QFontInfo(W->font()).pixelSize(), PixelHeight);
        QCOMPARE(W->font().bold(), Bold);
        if (auto* L = qobject_cast<QLabel*>(W))
            QCOMPARE(L->textFormat(), Qt::PlainText);
        // A default button would be pressed by Enter from another control.
        // EnterOnlyOnFocusedButtonEscapeNothing depends on there being none.
        if (auto* B = qobject_cast<QPushButton*>(W))
            QVERIFY(!B->isDefault());
    }

    void FirstLook()
    {
        QCOMPARE(Form->windowTitle(), QStringLiteral("Programm zum Ermitteln des Hash-Wertes einer Datei"));
        QCOMPARE(State(), Start());
        QVERIFY(Form->ButtonOpenEXE->isEnabled() && Form->ButtonClose->isEnabled() && Form->ButtonInfo->isEnabled());
        QVERIFY(Form->EditWebHash->text().isEmpty());
        QCOMPARE(Form->Memo1->palette().color(QPalette::Text), Silver);
        // Compared character by character, including the blanks before some of the line breaks, so
        // tidying up the text in the form breaks this test.
        QCOMPARE(Form->Memo1->toPlainText(),
                 QStringLiteral("Vergleichen Sie dazu den auf der Webseite der Zulassungskammer für diesen Dialer \n"
                                "angezeigten Hash-Wert mit dem Wert, den Sie im zweiten Schritt selbst ermittelt haben. Nur \n"
                                "dann, wenn beide Zeichenketten vollkommen identisch sind, handelt es sich um den\n"
                                "originalen zur Registrierung eingereichten Dialer.\n"
                                "\n"
                                "Sie können zum Vergleich den auf der Webseite der Zulassungskammer vorgefundenen \n"
                                "Hash-Wert auch über die Zwischenablage in das folgende Eingabefeld kopieren, und dann \n"
                                "die Übereinstimmung über die Schaltfläche »Vergleich« vom Programm ermitteln lassen."));
        QVERIFY(Form->Memo1->isReadOnly());
        QCOMPARE(Form->Memo1->frameShape(), QFrame::NoFrame);
        QCOMPARE(Form->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(Form->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QVERIFY(Form->Edit1->isReadOnly());
        // The read-only result field has the colour of the form's background and not that of an
        // input field. ColoursFollowTheSystem checks that this remains so after a change of
        // palette.
        QCOMPARE(Form->Edit1->palette().color(QPalette::Base), Form->palette().color(QPalette::Button));
        QVERIFY(!Form->EditWebHash->isReadOnly());
        // A QLineEdit stops at 32767 characters unless told otherwise, which would cut the
        // reference of a million characters in Compare.
        QCOMPARE(Form->EditWebHash->maxLength(), INT_MAX);
        QCOMPARE(Form->StaticTextEXE->frameShadow(), QFrame::Sunken);
        QCOMPARE(Form->backgroundRole(), QPalette::Button);
    }

    // The system's colours change while the window is open (Windows switching
    // to dark, another colour scheme on the desktop): in each state of the
    // window the looks, the explanation and the result field take the new
    // colours, and the old ones once more when the system goes back.
    void ColoursFollowTheSystem()
    {
        const QString Path = File(QStringLiteral("farben.exe"), "a");
        QVERIFY(ShowActive(Form));
        // Kept so that the application, which all tests share, can go back to its original
        // palette.
        const QPalette Light = QApplication::palette();
        // This constructor derives the remaining colours from the two given ones. Base and the
        // three text roles are then set explicitly, so that the dark palette has known values
        // where the test looks.
        QPalette Dark(QColor(0x3C, 0x3C, 0x3C), QColor(0x1E, 0x1E, 0x1E)); // button, window
        Dark.setColor(QPalette::Base, QColor(0x2D, 0x2D, 0x2D));
        for (const QPalette::ColorRole Role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            Dark.setColor(Role, Qt::white);
        // Applies the dark palette and then the light one, so each call leaves the application
        // light for the next step. Expected is the same for both, because State() measures the
        // colours against the current palette.
        const auto Follows = [&](const TWindowState& Expected) {
            for (const QPalette& System : {Dark, Light}) {
                // It reaches the top-level widget through its window, a moment later.
                QApplication::setPalette(System);
                // The wait is for the form to receive the new palette. Once it has, the looks and
                // the field colours must already be right, so the lines below compare without
                // waiting.
                QTRY_COMPARE(Form->palette().color(QPalette::Button), System.color(QPalette::Button));
                QCOMPARE(State(), Expected);
                QCOMPARE(Form->Edit1->palette().color(QPalette::Base), System.color(QPalette::Button));
                // Asked of the viewport, the widget on which the text area is really painted, and
                // not of the frame around it.
                QCOMPARE(Form->Memo1->viewport()->palette().color(QPalette::Base), System.color(QPalette::Base));
            }
        };
        Follows(Start());
        // A failing QCOMPARE inside the lambda leaves only the lambda. Without this check the test
        // would go on and report follow-up errors for the later states.
        if (QTest::currentTestFailed())
            return;
        Choose(Path);
        Follows(FileChosen(Path));
        if (QTest::currentTestFailed())
            return;
        Form->ButtonHash->click();
        QTRY_COMPARE(Form->Edit1->text(), DigestOfA);
        Follows(DigestShown(Path, DigestOfA));
        QApplication::setPalette(Light);
    }

    void OpensAtLaidOutPlace()
    {
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form));
        // Position and size include the window frame. The inner size depends on the platform's
        // frame, so it is compared with the outer one below and not with fixed numbers.
        QCOMPARE(Form->frameGeometry(), QRect(311, 218, 563, 524));
        QCOMPARE(OuterSize(Form), QSize(563, 524));
        // The offscreen platform reports a frame once the window is shown; the
        // inner size is what it leaves.
        const QRect Outer = Form->frameGeometry(), Inner = Form->geometry();
        QVERIFY(Outer != Inner);
        QVERIFY(Outer.contains(Inner));
        // At this size the controls must fit: GroupBox1 ends at 8 + 537 = 545 pixels from the left
        // and the bottom buttons at 448 + 25 = 473 from the top.
        QVERIFY(!Form->ScrollBox->horizontalScrollBar()->isVisible());
        QVERIFY(!Form->ScrollBox->verticalScrollBar()->isVisible());
    }

    void ScrollsOnlyWhenSmallerThanControls()
    {
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form));
        // Taken before the window is resized. Both are positions within the scrolled contents, so
        // scrolling does not change them and they can be compared again at the end.
        const QRect Group = Form->GroupBox1->geometry(), Close = Form->ButtonClose->geometry();
        // Smaller than the controls need in both directions, 545 by 473 pixels, so both scroll
        // bars must appear.
        Form->resize(400, 300);
        // The layout follows the resize a little later, so the first bar is waited for, and the
        // second is then checked at once.
        QTRY_VERIFY(Form->ScrollBox->horizontalScrollBar()->isVisible());
        QVERIFY(Form->ScrollBox->verticalScrollBar()->isVisible());
        Form->resize(900, 800);
        QTRY_VERIFY(!Form->ScrollBox->horizontalScrollBar()->isVisible());
        QVERIFY(!Form->ScrollBox->verticalScrollBar()->isVisible());
        // A larger window gives the controls no more room: they keep place and size and do not
        // stretch along.
        QCOMPARE(Form->GroupBox1->geometry(), Group);
        QCOMPARE(Form->ButtonClose->geometry(), Close);
    }

    void OuterSizeHelpers()
    {
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form));
        // The limit applies to the outer size: the 700 by 655 requested next must end as 600 by
        // 560.
        SetOuterMaximumSize(Form, {600, 560});
        SetOuterSize(Form, {700, 655});
        QCOMPARE(OuterSize(Form), QSize(600, 560));
        // Qt's largest widget size lifts the limit again, so the next request, 703 by 655, must
        // come through unchanged.
        SetOuterMaximumSize(Form, {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX});
        SetOuterSize(Form, {703, 655});
        QCOMPARE(OuterSize(Form), QSize(703, 655));
    }

    void HintsOnlyWhereGiven()
    {
        // The complete list of widgets with a hint. The count below is compared with its size, so
        // a hint added elsewhere fails here until it is listed.
        const std::vector<std::pair<QWidget*, QString>> WithHint{
            {Form->ButtonHash, QStringLiteral("Die Berechnung des Hash-Wertes starten")},
            {Form->Edit1, QStringLiteral("Hash-Wert des Dialers")},
            {Form->ButtonOpenEXE, QStringLiteral("Über diese Schaltfläche wählen Sie die zu untersuchende Datei über einen Datei öffnen-Dialog aus")},
            {Form->ButtonVergleich, QStringLiteral("Der berechnete Hash-Wert der ausgewählten Datei wird mit dem eingetragenen Hash-Wert von der Webseite verglichen")},
            {Form->ButtonClose, QStringLiteral("Programm beenden")},
        };
        int Hinted = 0;
        // The file dialog is a child of the form, so findChildren also returns its inner widgets;
        // their window is the dialog, which keeps them out of the count.
        for (QWidget* W : Form->findChildren<QWidget*>())
            if (W->window() == Form) // not the file dialog's own controls
                Hinted += W->toolTip().isEmpty() ? 0 : 1;
        QCOMPARE(Hinted, int(WithHint.size()));
        QVERIFY(Form->toolTip().isEmpty());

        Form->ButtonHash->setEnabled(true);
        Form->ButtonVergleich->setEnabled(true);
        QVERIFY(ShowActive(Form));
        for (const auto& [W, Hint] : WithHint) {
            QCOMPARE(W->toolTip(), Hint);
            // The style of the widget tells Qt how many milliseconds the pointer must rest before
            // the hint appears. Asking the style avoids measuring the time.
            QCOMPARE(W->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, W), 500);
            // The event that Qt sends after that delay is built and sent directly, so the test
            // neither moves the pointer nor waits.
            QHelpEvent Help(QEvent::ToolTip, W->rect().center(), W->mapToGlobal(W->rect().center()));
            QApplication::sendEvent(W, &Help);
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), Hint);
            // Waiting for the hint to vanish is done for one widget only, as it can take up to
            // four seconds.
            if (W == Form->ButtonOpenEXE) // Qt's own time for this text would be ten seconds
                QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 4000);
        }
    }

    // --- keyboard

    void TabOrder_data()
    {
        QTest::addColumn<bool>("StepsEnabled");
        QTest::addColumn<QStringList>("Cycle");
        // Starts and ends with the same control, which proves that the order closes into a ring.
        // The disabled ButtonHash and ButtonVergleich are skipped, so the first focus falls on
        // Edit1.
        QTest::newRow("first look") << false
            << QStringList{"Edit1", "ButtonOpenEXE", "EditWebHash", "ButtonClose", "ButtonInfo", "Edit1"};
        // With both buttons enabled the ring starts at ButtonHash and has seven stations.
        QTest::newRow("steps enabled") << true
            << QStringList{"ButtonHash", "Edit1", "ButtonOpenEXE", "EditWebHash", "ButtonVergleich", "ButtonClose", "ButtonInfo", "ButtonHash"};
    }

    void TabOrder()
    {
        QFETCH(bool, StepsEnabled);
        QFETCH(QStringList, Cycle);
        // Set before the window is shown, because the first focus depends on which controls are
        // enabled at that moment.
        Form->ButtonHash->setEnabled(StepsEnabled);
        Form->ButtonVergleich->setEnabled(StepsEnabled);
        QVERIFY(ShowActive(Form));
        // The starting focus is the first station, recorded without a key press. An empty name
        // stands in when nothing has the focus, so that the comparison fails readably.
        QStringList Visited{QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()};
        // Starts at 1 because the first station is already recorded: the six names of the first
        // row take five Tab presses.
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
        // A fixed wait, since there is no event to wait for when nothing is meant to happen. It is
        // long enough for a delayed click to show itself.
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
        // Comes last because Alt+S closes the window.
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
        // Set by the program, which also works on the read-only Edit1. Both fields thus hold text
        // that a stray key could alter.
        Edit->setText(DigestOfA);
        QVERIFY(ShowActive(Form));
        Edit->setFocus();
        QVERIFY(FocusArrives(Edit));
        QString Typed;
        for (char Letter = 'a'; Letter <= 'z'; ++Letter) {
            // Qt numbers the letter keys in sequence from Key_A, so 'c' gives Key_A + 2.
            const auto Key = Qt::Key(Qt::Key_A + (Letter - 'a'));
            const QString Before = Edit->text();
            // Sent to the window, so that it takes the normal way through shortcuts to the focused
            // widget. Each letter is tried as Alt with the small letter and as Alt+Shift with the
            // capital.
            QTest::sendKeyEvent(QTest::Click, Form->windowHandle(), Key, QString(QLatin1Char(Letter)), Qt::AltModifier);
            QTest::sendKeyEvent(QTest::Click, Form->windowHandle(), Key, QString(QLatin1Char(Letter)).toUpper(),
                                Qt::AltModifier | Qt::ShiftModifier);
            // Collecting the letters instead of stopping at the first makes a failure name all
            // those that got through.
            if (Edit->text() != Before)
                Typed += QLatin1Char(Letter);
        }
        QCOMPARE(Typed, QString());
        QCOMPARE(Edit->text(), DigestOfA);
        QVERIFY(Form->isVisible());
        QCOMPARE(Dialogs->Runs, 0);
        // Edit1 is read-only and takes no typing at all, so the counter-test with plain keys and
        // AltGr applies to EditWebHash alone.
        if (!Edit->isReadOnly()) {
            // Puts the cursor at the end and clears a selection, so that the typed characters are
            // appended to the digest and do not replace it.
            Edit->end(false);
            QTest::sendKeyEvent(QTest::Click, Form->windowHandle(), Qt::Key_V, QStringLiteral("v"), Qt::NoModifier);
            QCOMPARE(Edit->text(), DigestOfA + u'v');
            // Windows delivers AltGr as Ctrl+Alt: what it types must still arrive.
            const Qt::KeyboardModifiers AltGr = Qt::ControlModifier | Qt::AltModifier;
            // The keys Q, E and ß with AltGr give @, € and the backslash on a German keyboard. A
            // filter that dropped everything typed with Alt would lose them.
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
        // ButtonHash comes first in the tab order but is disabled until a file is chosen, so the
        // focus starts in Edit1.
        QCOMPARE(QApplication::focusWidget(), Form->Edit1);
        // Return, Enter and Escape are spread over both fields. Neither may press a button or
        // close the window, which the three checks below confirm.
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
        // Possible only now: the button was enabled by the file just chosen, and a disabled widget
        // cannot take the focus.
        Form->ButtonHash->setFocus();
        QTest::keyClick(Form->ButtonHash, Qt::Key_Enter);
        QCOMPARE(State(), DigestShown(Path, DigestOfA));
        Form->ButtonClose->setFocus();
        // Escape is tried even on ButtonClose. The window must stay open until Return presses that
        // button.
        QTest::keyClick(Form->ButtonClose, Qt::Key_Escape);
        QVERIFY(Form->isVisible());
        QTest::keyClick(Form->ButtonClose, Qt::Key_Return);
        QVERIFY(!Form->isVisible());
    }

    void CloseBoxClosesLikeSchliessen()
    {
        QVERIFY(ShowActive(Form));
        // close() sends the same close event as the box in the title bar and returns true when the
        // form accepts it.
        QVERIFY(Form->close());
        QVERIFY(!Form->isVisible());
    }

    // --- the About dialog

    // Each opening builds a dialog of its own, owned by the main window, and
    // releases it once it has closed; nothing of the first carries over.
    void AboutIsBuiltAnewForEachOpening()
    {
        QVERIFY(ShowActive(Form));
        const QRect Before = Form->frameGeometry();
        // What was true while a dialog was open, noted by the driver's callback. It is compared
        // after both openings, because a failing check inside the callback would leave the dialog
        // open.
        struct TSeen {
            QWidget* Parent;
            bool IsFormAbout;
            QPoint At;
            bool FocusOnClose;
        };
        std::vector<TSeen> Seen;
        TAboutDriver Driver([&](TFormAbout* Dialog) {
            Seen.push_back({Dialog->parentWidget(), FormAbout == Dialog, Dialog->frameGeometry().topLeft(),
                            FocusArrives(Dialog->ButtonClose)});
            Dialog->move(20, 30); // must not carry over to the next opening
            // Takes the focus away from ButtonClose before the dialog closes. If the second
            // opening reused anything of the first, the focus would not be on ButtonClose again.
            Dialog->Label4->setFocus();
            Dialog->ButtonClose->click();
        });
        // Returns when the dialog has closed, after the callback has clicked its ButtonClose, so
        // the checks below see a finished opening.
        Form->ButtonInfo->click();
        QCOMPARE(Driver.Opened.size(), std::size_t(1));
        QVERIFY(Driver.Opened[0]); // released, not yet destroyed
        QVERIFY(!Driver.Opened[0]->isVisible());
        Form->ButtonInfo->click();
        QCOMPARE(Driver.Opened.size(), std::size_t(2));
        // The first dialog still exists at this point, so two different addresses prove that the
        // second one is a new object.
        QVERIFY(Driver.Opened[0] != Driver.Opened[1]);
        QCOMPARE(FormAbout.data(), Driver.Opened[1].data());
        // Deferred deletions wait for the event loop, which is not running here. Delivering them
        // by hand makes the dialogs disappear at a known point.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Driver.Opened[0]);
        QVERIFY(!Driver.Opened[1]);
        QVERIFY(!FormAbout); // never left pointing at a destroyed dialog
        QVERIFY(!Driver.WatchdogFired);
        QVERIFY(Driver.Active);
        for (const TSeen& S : Seen) {
            QCOMPARE(S.Parent, Form);
            QVERIFY(S.IsFormAbout);
            // Holds for the second opening too, although the first dialog was moved to (20, 30)
            // before it closed.
            QCOMPARE(S.At, QPoint(429, 335));
            QVERIFY(S.FocusOnClose);
        }
        // Makes sure that the loop above has really compared two openings and did not pass because
        // the list was short.
        QCOMPARE(Seen.size(), std::size_t(2));
        QCOMPARE(Form->frameGeometry(), Before);
        QCOMPARE(State(), Start());
        QVERIFY(!QGuiApplication::modalWindow());
    }

    void AboutOpensAtItsPlaceWhereverTheMainWindowIs()
    {
        QVERIFY(ShowActive(Form));
        std::vector<QPoint> At;
        TAboutDriver Driver([&](TFormAbout* Dialog) {
            At.push_back(Dialog->frameGeometry().topLeft());
            QVERIFY(FocusArrives(Dialog->ButtonClose));
            Dialog->ButtonClose->click();
        });
        // Three different places of the main window, and the dialog must open at the same point of
        // the screen each time. A position relative to the parent would give three different
        // results.
        for (const QPoint MainAt : {QPoint(0, 0), QPoint(600, 40), QPoint(311, 218)}) {
            Form->move(MainAt);
            Form->ButtonInfo->click();
        }
        QCOMPARE(At, (std::vector<QPoint>(3, QPoint(429, 335))));
        QVERIFY(Driver.Active);
    }

    // While the dialog is open the main window takes no input; afterwards it is
    // as it was.
    void AboutBlocksTheMainWindow()
    {
        QVERIFY(ShowActive(Form));
        bool MainVisible = false, DialogStillOpen = false;
        TAboutDriver Driver([&](TFormAbout* Dialog) {
            QCOMPARE(QApplication::activeModalWidget(), Dialog);
            // Checked at both levels, widget and window, because Qt blocks mouse and key events
            // for other windows at the window level.
            QCOMPARE(QGuiApplication::modalWindow(), Dialog->windowHandle());
            QVERIFY(Dialog->isModal());
            // QApplication follows the platform's activation only as it handles events.
            QTRY_COMPARE(QApplication::activeWindow(), Dialog);
            DialogAnswers(QStringLiteral("/nonexistent")); // counts runs should Alt+A get through
            // Through the window system, where Qt applies the modal blocking.
            QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, {}, CentreInWindow(Form->ButtonClose));
            QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, {}, CentreInWindow(Form->ButtonOpenEXE));
            QTest::keyClick(Form->windowHandle(), Qt::Key_A, Qt::AltModifier);
            // Gives a mnemonic's delayed click time to take effect, so that the two values
            // recorded next mean something.
            QTest::qWait(300);
            // Recorded here and checked after the dialog has closed, because a failing check at
            // this point would skip the click that closes it.
            MainVisible = Form->isVisible();
            DialogStillOpen = Dialog->isVisible();
            Dialog->ButtonClose->click();
        });
        Form->ButtonInfo->click();
        QCOMPARE(Driver.Opened.size(), std::size_t(1));
        QVERIFY(Driver.Active);
        QVERIFY(MainVisible);
        QVERIFY(DialogStillOpen);
        QCOMPARE(Dialogs->Runs, 0);
        QCOMPARE(State(), Start());
        QVERIFY(!QApplication::activeModalWidget());
        // The same click reaches the main window again.
        QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, {}, CentreInWindow(Form->ButtonOpenEXE));
        QTRY_COMPARE(Dialogs->Runs, 1);
    }

    // Alt+I opens it.
    void AboutByAltI()
    {
        QVERIFY(ShowActive(Form));
        TAboutDriver Driver([&](TFormAbout* Dialog) { Dialog->ButtonClose->click(); });
        // The mnemonic clicks with a delay, so the dialog opens after this line has returned. Both
        // its opening and its closing have to be waited for.
        QTest::keyClick(Form, Qt::Key_I, Qt::AltModifier);
        QTRY_COMPARE(Driver.Opened.size(), std::size_t(1));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(!Driver.WatchdogFired);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Driver.Opened[0]);
        QVERIFY(Form->isVisible());
    }

    // Focus on "&Schließen"; Escape leaves the dialog open; Alt+S closes it.
    void AboutKeys()
    {
        QVERIFY(ShowActive(Form));
        bool OpenAfterEscape = false, FocusOnClose = false;
        TAboutDriver Driver([&](TFormAbout* Dialog) {
            FocusOnClose = FocusArrives(Dialog->ButtonClose);
            // Sent to the dialog itself and then to its focused button, since either could handle
            // the key.
            QTest::keyClick(Dialog, Qt::Key_Escape);
            QTest::keyClick(Dialog->ButtonClose, Qt::Key_Escape);
            QTest::qWait(50);
            // Noted before Alt+S is sent, as the dialog's visibility after the callback says
            // nothing about Escape any more.
            OpenAfterEscape = Dialog->isVisible();
            QTest::keyClick(Dialog, Qt::Key_S, Qt::AltModifier);
        });
        Form->ButtonInfo->click();
        QCOMPARE(Driver.Opened.size(), std::size_t(1));
        QVERIFY(Driver.Active);
        // Shows that Alt+S closed the dialog. If it had not, the watchdog would have done so and
        // the click above would have returned all the same.
        QVERIFY(!Driver.WatchdogFired);
        QVERIFY(FocusOnClose);
        QVERIFY(OpenAfterEscape);
        QVERIFY(Form->isVisible());
    }

    // --- step 1 and 2: the workflow states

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
        const QString Reference = QStringLiteral("Hash-Wert laut Webseite: ") + DigestOfA;
        // A label and a digest, as a user might paste them. No row may change this text, whatever
        // happens to the chosen file.
        Form->EditWebHash->setText(Reference);

        using TBoxes = std::vector<TBoxSeen>;
        // Returns an action to be run later, which keeps its own copy of Path, because the
        // argument is gone by the time the row runs.
        auto Choosing = [this](const QString& Path) { return [this, Path] { Choose(Path); return TBoxes(); }; };
        auto Hashing = [this] { return Click(Form->ButtonHash); };
        // The hook AfterRead throws in the middle of hashing, as a failing read would. It is
        // cleared afterwards, so that the next row can hash the same file successfully.
        auto ReadFailing = [this] {
            Form->AfterRead = [] { throw std::runtime_error("gestört"); };
            const TBoxes Boxes = Click(Form->ButtonHash);
            Form->AfterRead = nullptr;
            return Boxes;
        };
        // Used by two rows. The second removal finds no file and does nothing, so both rows try to
        // open a missing file.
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
        // The order is part of the test: each row starts from the window the previous one left.
        // The read failure, for instance, comes once after FileChosen(A) and once after
        // DigestShown(A), and both times must end in FileChosen(A).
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
            for (const TBoxSeen& Box : Boxes)
                Shown << Box.Caption + u'|' + Box.Text;
            // The comparison below reports the same source line for every row, so the name of the
            // action is printed first.
            if (State() != Row.After)
                qWarning("after \"%s\":", Row.Action);
            QCOMPARE(State(), Row.After);
            // Compares the complete list, so a row without an expected box also fails when one
            // appears.
            QCOMPARE(Shown, Row.Box.isEmpty() ? QStringList() : QStringList{Row.Box});
            QCOMPARE(Form->EditWebHash->text(), Reference);
        }
        // Nine of the rows open the file dialog, three cancelled and six with a file. Hashing must
        // not open one. A new row that chooses a file changes this number.
        QCOMPARE(Dialogs->Runs, 9);
    }

    void FileDialogConfiguration()
    {
        TOpenDialog* D = Form->OpenDialogEXE;
        QCOMPARE(D->parent(), Form);
        QCOMPARE(D->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(D->acceptMode(), QFileDialog::AcceptOpen);
        // "*" for both: the dialog's own filter lists the program files (tst_OpenDialog).
        QCOMPARE(D->nameFilters(), (QStringList{QStringLiteral("Programmdateien (*)"), QStringLiteral("Alle Dateien (*)")}));
        // Shown without its patterns. What selectedNameFilter() returns for a
        // hidden pattern differs between Qt versions (6.4: the shown text, 6.8:
        // the whole filter): the combo box is what the user reads.
        const auto* Types = D->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(Types);
        QCOMPARE(Types->currentText(), QStringLiteral("Programmdateien"));
        QCOMPARE(Types->itemText(1), QStringLiteral("Alle Dateien"));
        QVERIFY(D->defaultSuffix().isEmpty()); // Qt's own would append to every name without a dot
        QVERIFY(D->testOption(QFileDialog::DontUseNativeDialog));
        QVERIFY(D->isSizeGripEnabled());
        QVERIFY(D->testOption(QFileDialog::HideNameFilterDetails));
        const QFileDialog Plain; // no folder of our own: where any Qt file dialog starts
        QCOMPARE(D->directory(), Plain.directory());

        // The dialog offers the file chosen last when it opens again.
        const QString Path = File(QStringLiteral("remembered.exe"), "a");
        Choose(Path);
        QStringList OfferedAtOpen;
        // The selection is read at the moment the dialog opens, before an answer can change it.
        // After closing it could no longer be told what was offered.
        Dialogs->OnOpen = [&](QFileDialog* Dialog) { OfferedAtOpen = Dialog->selectedFiles(); };
        Form->ButtonOpenEXE->click();
        QCOMPARE(OfferedAtOpen, QStringList{Path});
        QCOMPARE(Dialogs->Runs, 2);
    }

    void ProgramFilesFilterIgnoresCase()
    {
        // A directory of its own, because the list is compared completely and the shared one holds
        // files of other tests.
        QTemporaryDir Files;
        for (const char* Name : {"lower.exe", "upper.EXE", "other.txt", "noextension"})
            WriteFile(Files.filePath(QString::fromLatin1(Name)), "x");
        TOpenDialog* D = Form->OpenDialogEXE;
        D->setDirectory(Files.path());
        D->show();
        auto* List = D->findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(List);
        // Reads the rows that the list view really shows after filtering, and sorts them, so that
        // the order in which the dialog lists files does not matter.
        auto Shown = [&] {
            QStringList Names;
            for (int Row = 0; Row < List->model()->rowCount(List->rootIndex()); ++Row)
                Names << List->model()->index(Row, 0, List->rootIndex()).data().toString();
            Names.sort();
            return Names;
        };
        // Qt's file dialog reads a directory in the background, so the names appear gradually and
        // the complete list has to be waited for.
        QTRY_COMPARE(Shown(), (QStringList{"lower.exe", "upper.EXE"}));
        D->selectNameFilter(D->nameFilters().at(1));
        QTRY_COMPARE(Shown(), (QStringList{"lower.exe", "noextension", "other.txt", "upper.EXE"}));
        D->hide();
    }

    // --- digests through the window

    void Digests_data()
    {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QByteArray>("Content");
        QTest::addColumn<QString>("Expected");
        // Filled with a repeating pattern instead of one value, so that bytes lost or swapped
        // would change the digest. The bytes are taken modulo 256: index 0 gives 3, 36 gives 255
        // and 37 gives 262 - 256 = 6.
        QByteArray Block(16384, Qt::Uninitialized);
        for (int I = 0; I < Block.size(); ++I)
            Block[I] = static_cast<char>(I * 7 + 3);
        QTest::newRow("letter a") << QStringLiteral("a.exe") << QByteArray("a") << DigestOfA;
        // An empty file is valid input and has a digest. The value is written out here, so this
        // row does not depend on the helper that computes the expected digests of the blocks.
        QTest::newRow("empty") << QStringLiteral("empty.exe") << QByteArray()
                               << QStringLiteral("9C1185A5C5E9FC54612808977EE8F548B2258D31");
        QTest::newRow("16384 bytes") << QStringLiteral("block.exe") << Block << OpenSslDigest(Block);
        // One byte more than the row before, so a last piece of a single byte must not be lost.
        QTest::newRow("16385 bytes") << QStringLiteral("block1.exe") << Block + 'x' << OpenSslDigest(Block + 'x');
        QTest::newRow("umlauts and blanks") << QStringLiteral("Prüfung äöü ß/Mein Dialer Ä.EXE") << QByteArray("abc")
                                            << QStringLiteral("8EB208F7E05D987A9B044A8E98C6B087F15A0BFC");
    }

    void Digests()
    {
        QFETCH(QString, Name);
        QFETCH(QByteArray, Content);
        QFETCH(QString, Expected);
        // One name contains a folder that has to be created first. For the plain names it is the
        // shared directory itself, and mkpath then just succeeds.
        QVERIFY(QDir(Dir.path()).mkpath(QFileInfo(Dir.filePath(Name)).path()));
        const QString Path = File(Name, Content);
        Choose(Path);
        QCOMPARE(Form->StaticTextEXE->text(), Path);
        // Taken after the file dialog has closed, so that the comparison below covers the hashing
        // alone: the file must be closed again.
        const QStringList Fds = OpenDescriptors();
        QVERIFY(Click(Form->ButtonHash).empty());
        QCOMPARE(Form->Edit1->text(), Expected);
        QCOMPARE(OpenDescriptors(), Fds);
        // The program locks the file while reading, so the lock has to be free again afterwards,
        // or other programs would be shut out.
        QVERIFY(LockIsFree(Path));
    }

    // Past 4 GiB nothing may wrap: marks just below and above 2^32 and at the end.
    void SparseFileBeyondFourGiB()
    {
        const QString Path = Dir.filePath(QStringLiteral("big.exe"));
        // 4294967296 + 5000 = 4294972296 bytes. A size or an offset kept in 32 bits would wrap to
        // 5000.
        const qint64 Size = (qint64(1) << 32) + 5000;
        {
            QFile F(Path);
            QVERIFY(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Sets the size without writing, so on a file system with sparse files the gaps read
            // as zeros and take no space.
            QVERIFY(F.resize(Size));
            // The second mark starts 3 bytes below 2^32 and its fourth byte lies exactly on it, so
            // it crosses the border. The last one ends with the last byte of the file.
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
        // Failures picks its set-up by these exact words, and a name it does not know falls into
        // the branch for reading errors. Names must be changed in both places together.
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
        // 1048576 + 1000 = 1049576 bytes.
        const int RegularSize = (1 << 20) + 1000; // more than the stream reads ahead
        WriteFile(Regular, QByteArray(RegularSize, 'r'));

        // Start from a shown digest, so that the failure has one to take away.
        const QString First = File(QStringLiteral("first.exe"), "a");
        Choose(First);
        QVERIFY(Click(Form->ButtonHash).empty());

        // The defaults suit the errors on opening, which carry the program's title. The errors on
        // reading replace the caption by "Fehler".
        QString Path = Regular, Caption = ApplicationTitle(), Text;
        // The descriptor that keeps the lock or the socket alive during the click, or -1 when the
        // case needs none.
        int Holder = -1;
        if (Case == "missing") {
            Path = Here.filePath(QStringLiteral("fehlt.exe"));
            Text = OpenError(Path, SystemText(ENOENT));
        } else if (Case == "path through a file") { // refused even for root
            Path = Regular + QStringLiteral("/inner.exe");
            Text = OpenError(Path, SystemText(ENOTDIR));
        } else if (Case == "locked") {
            // The lock belongs to this open file description. The program opens the file anew, so
            // the lock shuts it out although both are in the same process.
            Holder = ::open(QFile::encodeName(Regular).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(::flock(Holder, LOCK_EX) == 0);
            Text = OpenError(Path, QStringLiteral("Die Datei wird von einem anderen Programm verwendet"));
        } else if (Case == "directory") {
            Path = Here.path();
            Text = OpenError(Path, QStringLiteral("Es ist ein Verzeichnis und keine gewöhnliche Datei"));
        } else if (Case == "fifo without writer") {
            Path = Here.filePath(QStringLiteral("pipe.exe"));
            // Opening a pipe for reading normally waits until somebody opens it for writing.
            // Nobody does here, so a plain open would hang instead of reporting the error.
            QVERIFY(::mkfifo(QFile::encodeName(Path).constData(), 0600) == 0);
            Text = OpenError(Path, QStringLiteral("Es ist eine Pipe und keine gewöhnliche Datei"));
        } else if (Case == "device") {
            Path = QStringLiteral("/dev/zero");
            Text = OpenError(Path, QStringLiteral("Es ist ein Gerät und keine gewöhnliche Datei"));
        } else if (Case == "socket") {
            Path = Here.filePath(QStringLiteral("sock.exe"));
            Holder = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un Address{};
            Address.sun_family = AF_UNIX;
            // Limits the path to the small fixed field of the address and ends it with a null
            // byte.
            qstrncpy(Address.sun_path, QFile::encodeName(Path).constData(), sizeof Address.sun_path);
            // Binding creates the socket file at this path. Opening such a file like an ordinary
            // one is refused with ENXIO.
            QVERIFY(::bind(Holder, reinterpret_cast<sockaddr*>(&Address), sizeof Address) == 0);
            Text = OpenError(Path, SystemText(ENXIO));
        } else if (Case == "read fails at once") { // a regular file whose first read fails with EIO
            // Opening works, so the error comes from the read: offset 0 stands for the address 0
            // of the process, where nothing is mapped.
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
                // Sets both times far back, one billion seconds after the start of 1970. A file
                // written a moment ago could otherwise have the same time before and after the
                // change.
                const timespec Old[2] = {{1000000000, 0}, {1000000000, 0}};
                QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(Regular).constData(), Old, 0) == 0);
            }
            // Called after each read, but acts on the first one only; Reads is kept in the lambda
            // itself, hence mutable. With a file of over a megabyte there is still something to
            // read after the change.
            Form->AfterRead = [Case, Regular, RegularSize, Here = Here.path(), Reads = 0]() mutable {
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
                    // Writing at offset 1049576, just past the last byte, makes the file one byte
                    // longer. Writing at 0 replaces an 'r' by a 'w' and keeps the size.
                    const off_t At = Case == "grows while read" ? RegularSize : 0;
                    if (::pwrite(Writer, "w", 1, At) != 1)
                        qFatal("cannot change the file");
                    ::close(Writer);
                }
            };
        }

        Form->SetChosenPath(Path); // as if chosen before it changed
        // Taken after the set-up, so that Holder is in both lists and only a descriptor left open
        // by the program makes a difference.
        const QStringList Fds = OpenDescriptors();
        const std::vector<TBoxSeen> Boxes = Click(Form->ButtonHash);
        const QStringList FdsAfter = OpenDescriptors();
        // Released before the checks: a failing check leaves the function at once, and LockIsFree
        // below needs the test's own lock gone.
        if (Holder >= 0)
            ::close(Holder);

        QCOMPARE(Boxes.size(), std::size_t(1));
        QCOMPARE(Boxes[0].Caption, Caption);
        QCOMPARE(Boxes[0].Icon, QMessageBox::Critical);
        QCOMPARE(Boxes[0].Text, Text);
        QCOMPARE(Boxes[0].Buttons, QStringList{QStringLiteral("OK")});
        // The path stays, so that the user can try again, and only step 2 is open.
        QCOMPARE(State(), FileChosen(Path)); // the earlier digest is gone
        QCOMPARE(FdsAfter, Fds);
        QVERIFY(LockIsFree(Regular));
    }

    // --- message boxes and the default exception display

    void MessageBoxKinds_data()
    {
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
        TBoxCloser Closer;
        // The tags and the blank at the end must arrive unchanged in the box: a message can
        // contain a file name with such characters.
        const QString Text = QStringLiteral("Text <b>wie</b> er ist ");
        // Returns when the closer has sent Escape, so the box is already recorded in the next
        // line.
        ShowMessageBox(Form, static_cast<TMessageKind>(Kind), Text);
        QCOMPARE(Closer.Seen.size(), std::size_t(1));
        const TBoxSeen& S = Closer.Seen[0];
        QCOMPARE(S.Caption, Caption);
        QCOMPARE(int(S.Icon), Icon);
        QCOMPARE(S.Text, Text);
        QCOMPARE(S.Buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(S.OkIsDefault);
        QVERIFY(S.OkIsEscape);
        // Application-modal, so that the whole program waits for the answer and not just the
        // parent window.
        QCOMPARE(S.Modality, Qt::ApplicationModal);
        QVERIFY(S.Centred);
    }

    void FullStopRule_data()
    {
        QTest::addColumn<QString>("Message");
        QTest::addColumn<QString>("Shown");
        // The rows describe one rule: a message gets a full stop unless it is empty or already
        // ends in a punctuation mark or a blank. The slash is the exception among the signs, as a
        // path may end with it.
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("full stop") << QStringLiteral("Schon zu Ende.") << QStringLiteral("Schon zu Ende.");
        QTest::newRow("exclamation mark") << QStringLiteral("Achtung!") << QStringLiteral("Achtung!");
        QTest::newRow("blank") << QStringLiteral("Blank ") << QStringLiteral("Blank ");
        QTest::newRow("comma") << QStringLiteral("Komma,") << QStringLiteral("Komma,");
        QTest::newRow("slash") << QStringLiteral("Pfad /") << QStringLiteral("Pfad /.");
        QTest::newRow("letter") << QStringLiteral("Fehler") << QStringLiteral("Fehler.");
        QTest::newRow("digit") << QStringLiteral("Code 0") << QStringLiteral("Code 0.");
        QTest::newRow("umlaut") << QStringLiteral("Größe") << QStringLiteral("Größe.");
    }

    void FullStopRule()
    {
        QFETCH(QString, Message);
        QFETCH(QString, Shown);
        TBoxCloser Closer;
        bool After = false;
        // The message goes through std::string and back, so the umlaut row also checks that
        // nothing is lost in the encoding.
        RunHandler(Form, [&] { throw Exception(Message.toStdString()); });
        // Reached only if RunHandler has caught the exception; one that escaped would end the test
        // function here.
        After = true; // the caller goes on
        QVERIFY(After);
        QCOMPARE(Closer.Seen.size(), std::size_t(1));
        QCOMPARE(Closer.Seen[0].Caption, QStringLiteral("Wertspiegel"));
        QCOMPARE(Closer.Seen[0].Icon, QMessageBox::Critical);
        QCOMPARE(Closer.Seen[0].Text, Shown);
        QCOMPARE(Closer.Seen[0].Buttons, QStringList{QStringLiteral("OK")});
    }

    // A handler connected with ConnectClick ends at the throw; the event loop goes on.
    void ExceptionLeavesClickHandler()
    {
        QPushButton Button;
        // A plain receiver without a window, which shows that ConnectClick also handles exceptions
        // for objects other than the main form.
        struct TReceiver : QObject {
            int Steps = 0;
            void Handler(QObject*)
            {
                ++Steps;
                throw std::runtime_error("Abbruch");
                // Must not be reached: after one click Steps is 1, and 2 would mean that the
                // handler had gone on after the throw.
                ++Steps;
            }
        } Receiver;
        ConnectClick(&Button, &Receiver, &TReceiver::Handler);
        TBoxCloser Closer;
        Button.click();
        QCOMPARE(Receiver.Steps, 1);
        QCOMPARE(Closer.Seen.size(), std::size_t(1));
        QCOMPARE(Closer.Seen[0].Text, QStringLiteral("Abbruch."));
        // This click comes from the running event loop and not from the test directly, which
        // proves that the loop still works after the first exception.
        QTimer::singleShot(0, &Button, [&] { Button.click(); });
        QTRY_COMPARE(Receiver.Steps, 2);
        QCOMPARE(Closer.Seen.size(), std::size_t(2));
    }

    // --- step 3: comparing

    void Compare_data()
    {
        QTest::addColumn<QString>("Reference");
        QTest::addColumn<bool>("Identical");
        const QString D = DigestOfA;
        // The digest split by a blank after every two and every four digits. The last piece also
        // gets one, which trimmed() removes below.
        QString Pairs, Quads;
        for (int I = 0; I < D.size(); I += 2)
            Pairs += D.mid(I, 2) + u' ';
        for (int I = 0; I < D.size(); I += 4)
            Quads += D.mid(I, 4) + u' ';
        QTest::newRow("equal") << D << true;
        QTest::newRow("lower case") << D.toLower() << true;
        QTest::newRow("mixed case") << D.left(20).toLower() + D.mid(20) << true;
        QTest::newRow("blanks around") << QStringLiteral("   ") + D + QStringLiteral("  ") << true;
        QTest::newRow("label in front") << QStringLiteral("Hash-Wert: ") + D << true;
        // Only the digest as a number of its own: no hexadecimal digit adjoins it.
        QTest::newRow("further digits") << D + QStringLiteral("0123") << false;
        QTest::newRow("41 digits") << QStringLiteral("0") + D << false;
        QTest::newRow("80 digits holding it") << D.mid(20) + D + D.left(20) << false;
        QTest::newRow("twice in a row") << D + D << false;
        // The last letter of "Code" is a hexadecimal digit, so the digest would run on from it to
        // 41 digits.
        QTest::newRow("word ending in a hex letter") << QStringLiteral("Code") + D << false;
        QTest::newRow("at the start") << D + QStringLiteral(" ist der Wert") << true;
        QTest::newRow("at the end") << QStringLiteral("Der Wert ist ") + D << true;
        QTest::newRow("inside a sentence") << QStringLiteral("Der Hash-Wert ") + D.toLower() + QStringLiteral(" wurde registriert.") << true;
        QTest::newRow("after Hash-Wert:") << QStringLiteral("Hash-Wert:") + D << true;
        QTest::newRow("between line breaks") << QStringLiteral("Hash-Wert\n") + D + QStringLiteral("\n") << true;
        QTest::newRow("full stop after") << QStringLiteral("Wert: ") + D + u'.' << true;
        // Accepted because 'x' is no hexadecimal digit, so the digest stands alone after it.
        QTest::newRow("0x in front") << QStringLiteral("0x") + D << true;
        QTest::newRow("lower case among digits") << QStringLiteral("1") + D.toLower() << false;
        // The first occurrence has a digit in front and does not count. The search must go on
        // behind it and find the second one.
        QTest::newRow("second occurrence alone") << QStringLiteral("0") + D + QStringLiteral(" oder ") + D << true;
        QTest::newRow("blank every two") << Pairs.trimmed() << false;
        QTest::newRow("blank every four") << Quads.trimmed() << false;
        QTest::newRow("colons") << QString(Pairs.trimmed()).replace(u' ', u':') << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("first 39 digits") << D.left(39) << false;
        // Relies on DigestOfA not ending in F; otherwise the reference would be the correct
        // digest.
        QTest::newRow("one digit wrong") << D.left(39) + u'F' << false;
        // Unicode upper-casing would turn the ligature into "FF" and so into a match.
        QTest::newRow("ligature ff") << D.toLower().replace(QStringLiteral("ff"), QStringLiteral("\uFB00")) << false;
        QTest::newRow("dotless i") << QStringLiteral("\u0131") << false;
        // 500000 + 40 + 499960 characters. The letters x and y are no hexadecimal digits, so the
        // digest in the middle counts as a number of its own.
        QTest::newRow("a million characters") << QString(500000, u'x') + D.toLower() + QString(500000 - D.size(), u'y') << true;
    }

    void Compare()
    {
        QFETCH(QString, Reference);
        QFETCH(bool, Identical);
        // Every row hashes the same small file through the window, so the digest compared is the
        // one the program itself has computed.
        Choose(File(QStringLiteral("compare.exe"), "a"));
        QVERIFY(Click(Form->ButtonHash).empty());
        Form->EditWebHash->setText(Reference);
        QCOMPARE(Form->EditWebHash->text(), Reference); // no length limit
        // Comparing must leave no trace: state and reference are checked against their earlier
        // values after the box has closed.
        const TWindowState Before = State();
        const std::vector<TBoxSeen> Boxes = Click(Form->ButtonVergleich);
        QCOMPARE(Boxes.size(), std::size_t(1));
        if (Identical) {
            QCOMPARE(Boxes[0].Caption, QStringLiteral("Informationen"));
            QCOMPARE(Boxes[0].Icon, QMessageBox::Information);
            QCOMPARE(Boxes[0].Text, QStringLiteral("Die Hash-Werte sind identisch."));
        } else {
            QCOMPARE(Boxes[0].Caption, QStringLiteral("Warnung"));
            QCOMPARE(Boxes[0].Icon, QMessageBox::Warning);
            QCOMPARE(Boxes[0].Text, QStringLiteral("Die Hash-Werte sind nicht identisch!"));
        }
        QCOMPARE(Form->EditWebHash->text(), Reference);
        QCOMPARE(State(), Before);
    }

    // Another file chosen after a digest: the earlier digest can no longer be
    // taken for a verdict on it, neither by the button nor by the handler.
    void NoVerdictOnAFileNotHashed()
    {
        Choose(File(QStringLiteral("shown.exe"), "a"));
        QVERIFY(Click(Form->ButtonHash).empty());
        // Choosing the second file clears the digest, although the reference entered next still
        // fits the first file.
        Choose(File(QStringLiteral("other.exe"), "abc"));
        Form->EditWebHash->setText(DigestOfA.toLower());
        QVERIFY(Click(Form->ButtonVergleich).empty());
        TBoxCloser Closer;
        // Calls the handler directly, past the disabled button. The digest field is empty now, and
        // an empty digest must not count as contained in the reference.
        Form->ButtonVergleichClick(Form->ButtonVergleich);
        QCOMPARE(Closer.Seen.size(), std::size_t(1));
        QCOMPARE(Closer.Seen[0].Text, QStringLiteral("Die Hash-Werte sind nicht identisch!"));
    }

    // Choosing another file takes "Vergleich" away; the keyboard must not land
    // on "Schließen", where Space would end the program.
    void FocusLeftOnVergleichGoesToBerechnen()
    {
        Choose(File(QStringLiteral("first.exe"), "a"));
        QVERIFY(Click(Form->ButtonHash).empty());
        QVERIFY(ShowActive(Form)); // offscreen activates nothing after a dialog
        Form->ButtonVergleich->setFocus();
        QVERIFY(Form->ButtonVergleich->hasFocus());
        // ButtonVergleich has the focus when it is disabled here. Qt would then pass the focus
        // along the tab order, in which ButtonClose comes next.
        Choose(File(QStringLiteral("second.exe"), "b"));
        QVERIFY(!Form->ButtonVergleich->isEnabled());
        // Asks the form for its own focus widget, which is known even while the window is not
        // active. The cast gives both sides the same type, as QCOMPARE requires.
        QCOMPARE(Form->focusWidget(), static_cast<QWidget*>(Form->ButtonHash));
        QVERIFY(ShowActive(Form));
        TBoxCloser Closer;
        // Space presses the focused button, so the digest of "b" appearing below proves that
        // ButtonHash had the focus.
        QTest::keyClick(Form->windowHandle(), Qt::Key_Space); // as from the keyboard
        QVERIFY(Form->isVisible());
        QCOMPARE(Form->Edit1->text(), OpenSslDigest("b"));
    }
};

// As the program's own main: the windows scale themselves, Qt's scaling is off.
int main(int argc, char* argv[])
{
    // Must come before QApplication is created, because Qt settles its scaling while the
    // application object is being built.
    ScreenDensity::DisableToolkitScaling();
    QApplication App(argc, argv);
    TFormMainTest Test;
    // Returns the number of failed tests, so the exit code is 0 only when all have passed. Test is
    // declared after App and so is destroyed before it.
    return QTest::qExec(&Test, argc, argv);
}
#include "tst_FormMain.moc"
