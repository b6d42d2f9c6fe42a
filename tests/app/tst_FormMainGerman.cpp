// What the user reads and hears besides the program's own texts: Qt's context
// menus in German, the system's error text in the user's language, the names a
// screen reader gives the fields, what it is told of the steps, and the chosen
// path when it is long or holds a line break.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <memory>

#include "AppShell.h"
#include "FormMainTest.h"
#include "ScreenDensity.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "WertspiegelFrmMain.h"

namespace {

QtMessageHandler PreviousHandler = nullptr;
QStringList Logged;

void RecordingHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (IsOffscreenWarning(Message))
        return;
    Logged << Message;
    PreviousHandler(Type, Context, Message);
}

// Right-clicks Widget through its window and returns the texts of the menu that
// opens (separators left out), closing it with Escape.
QStringList ContextMenuOf(QWidget* Widget)
{
    QStringList Texts;
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, [&] {
        auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!Menu || !Menu->isVisible() || !Texts.isEmpty())
            return;
        for (QAction* Action : Menu->actions())
            if (!Action->isSeparator())
                Texts << Action->text();
        QTest::keyClick(Menu, Qt::Key_Escape);
    });
    Poll.start(5);
    const QPoint At = Widget->mapTo(Widget->window(), Widget->rect().center());
    QTest::mouseClick(Widget->window()->windowHandle(), Qt::RightButton, {}, At);
    QTest::qWait(0);
    // Qt opens the menu on the press's context-menu event; wait until it has gone.
    [[maybe_unused]] const bool Closed =
        QTest::qWaitFor([&] { return !Texts.isEmpty() && !QApplication::activePopupWidget(); }, 5000);
    return Texts;
}

} // namespace

class TFormMainGermanTest : public TFormMainTest {
    Q_OBJECT

    // What Qt and the program log, recorded for each test function.
    void SetUpCase() override { PreviousHandler = qInstallMessageHandler(RecordingHandler); }

    void SetUp() override
    {
        TFormMainTest::SetUp();
        Logged.clear();
    }

    // Picks Name in Dir from the real dialog's list and confirms with Enter, as a
    // name that cannot be typed (a line break) is chosen.
    void PickFromList(const QString& Name)
    {
        Dialogs->OnOpen = [this, Name](QFileDialog* Dialog) {
            Dialog->setDirectory(Dir.path());
            Dialog->selectNameFilter(Dialog->nameFilters().at(1));
            QAbstractItemView* View = nullptr;
            for (auto* V : Dialog->findChildren<QAbstractItemView*>())
                if ((V->objectName() == QLatin1String("listView") || V->objectName() == QLatin1String("treeView")) && V->isVisible())
                    View = V;
            QVERIFY(View);
            QModelIndex Found;
            QTRY_VERIFY([&] {
                for (int Row = 0; Row < View->model()->rowCount(View->rootIndex()); ++Row)
                    if (View->model()->index(Row, 0, View->rootIndex()).data().toString() == Name)
                        Found = View->model()->index(Row, 0, View->rootIndex());
                return Found.isValid();
            }());
            View->scrollTo(Found);
            QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, View->visualRect(Found).center());
            QTest::keyClick(Dialog->windowHandle(), Qt::Key_Return);
        };
        Form->ButtonOpenEXE->click();
        Dialogs->OnOpen = nullptr;
    }

private slots:
    // Runs under C.UTF-8: the menus are German by the program, not by the locale.
    void ContextMenusInGerman()
    {
        QVERIFY(ShowActive(Form));
        Form->EditWebHash->setText(QStringLiteral("abc"));
        // Each entry with its shortcut, whose key names are German too ("Strg");
        // which keys the platform binds may differ.
        const auto Entries = [](const QStringList& Texts) {
            QStringList Names;
            for (const QString& Text : Texts) {
                Names << Text.section(u'\t', 0, 0);
                const QString Keys = Text.section(u'\t', 1);
                if (!Keys.isEmpty() && !Keys.startsWith(QLatin1String("Strg+")))
                    Names << QStringLiteral("not German: ") + Keys;
            }
            return Names;
        };
        QCOMPARE(Entries(ContextMenuOf(Form->EditWebHash)),
                 (QStringList{"&Rückgängig", "Wieder&herstellen", "&Ausschneiden", "&Kopieren", "Einf&ügen",
                              "Löschen", "Alles auswählen"}));
        QCOMPARE(Entries(ContextMenuOf(Form->Edit1)), (QStringList{"&Kopieren", "Alles auswählen"}));
    }

    // Without Qt's translations the program runs on in Qt's English, and says nothing.
    void MissingTranslationsAreNoError()
    {
        QTemporaryDir Empty;
        QVERIFY(!InstallToolkitTranslations(*qApp, Empty.path()));
        QVERIFY2(Logged.isEmpty(), qPrintable(Logged.join(u"\n")));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Open"), QStringLiteral("Öffnen")); // the earlier one stays
    }

    // The system's description follows the user's LC_MESSAGES. ctest runs this
    // once more as app.FormMainGerman.UserLocale under de_DE.UTF-8.
    void OpenErrorInUsersLanguage()
    {
        const QByteArray Wanted = qgetenv("LC_ALL");
        const QString Messages = QString::fromLatin1(std::setlocale(LC_MESSAGES, nullptr));
        QString Why;
        if (Messages.startsWith(QLatin1String("de_DE")))
            Why = QStringLiteral("Datei oder Verzeichnis nicht gefunden");
        else if (Wanted.startsWith("de_DE"))
            QSKIP("the locale de_DE.UTF-8 is not generated on this machine (scripts/deps.sh generates it as root)");
        else if (Messages == QLatin1String("C") || Messages.startsWith(QLatin1String("C.")))
            Why = QStringLiteral("No such file or directory");
        else
            QSKIP(qPrintable(QStringLiteral("no expected text for LC_MESSAGES=") + Messages));

        const QString Missing = Dir.filePath(QStringLiteral("fehlt.exe"));
        Form->SetChosenPath(Missing);
        TBoxRecorder Boxes;
        Form->ButtonHash->setEnabled(true);
        Form->ButtonHash->click();
        QCOMPARE(Boxes.Texts(), QStringList{QStringLiteral("Datei %1 kann nicht geöffnet werden. %2.").arg(Missing, Why)});
    }

    // A screen reader names each field as its label does, and hears the result
    // field as read-only, also in the first window of a process (CTest runs
    // this function alone too).
    void AccessibleNames()
    {
        const QString File = Dir.filePath(QStringLiteral("a.exe"));
        WriteFile(File, "a");
        Choose(File);
        Form->ButtonHash->click();
        QCOMPARE(Form->Edit1->text(), DigestOfA);

        struct TName {
            QWidget* Widget;
            QString Name;
        };
        for (const TName& Expected : {TName{Form->Edit1, QStringLiteral("Ergebnis:")},
                                      TName{Form->EditWebHash, QStringLiteral("Auf der Webseite angezeigter Hash-Wert:")},
                                      TName{Form->StaticTextEXE, QStringLiteral("Ausgewählte Datei: ") + File},
                                      TName{Form->Memo1, QStringLiteral("Erläuterung")}}) {
            QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(Expected.Widget);
            QVERIFY(Accessible);
            QCOMPARE(Accessible->text(QAccessible::Name), Expected.Name);
        }
        // The labels still read as laid out, with no accelerator added.
        QCOMPARE(Form->Label2->text(), QStringLiteral("Ergebnis:"));
        QCOMPARE(Form->Label1->text(), QStringLiteral("Auf der Webseite angezeigter Hash-Wert:"));

        QAccessibleInterface* Result = QAccessible::queryAccessibleInterface(Form->Edit1);
        QVERIFY(Result->state().readOnly);
        QVERIFY(!Result->state().editable);
        QCOMPARE(Result->text(QAccessible::Value), DigestOfA);
        QAccessibleTextInterface* Text = Result->textInterface();
        QVERIFY(Text);
        QCOMPARE(Text->characterCount(), 40);
        QCOMPARE(Text->text(0, 40), DigestOfA);
        for (int I = 0; I < 40; ++I) // as a screen reader reads it character by character
            QCOMPARE(Text->text(I, I + 1), DigestOfA.mid(I, 1));
        QVERIFY(!Result->editableTextInterface());

        QAccessibleInterface* Reference = QAccessible::queryAccessibleInterface(Form->EditWebHash);
        QVERIFY(Reference->state().editable);
        QVERIFY(!Reference->state().readOnly);
        QVERIFY(Reference->editableTextInterface());
        QCOMPARE(QAccessible::queryAccessibleInterface(Form->StaticTextEXE)->text(QAccessible::Description), File);
    }

    // Which step is due, in the step labels' descriptions, and what was done and
    // what comes next in the description of the control that has the focus
    // then: the first step on the result field, the chosen file on
    // "Berechnen", the digest, spelled in groups, on the reference field.
    void StepsToldToScreenReaders()
    {
        const auto Description = [](QWidget* Widget) {
            return QAccessible::queryAccessibleInterface(Widget)->text(QAccessible::Description);
        };
        const auto Due = [&] {
            QList<int> Steps;
            int Step = 0;
            for (QLabel* Label : {Form->LabelStep1, Form->LabelStep2, Form->LabelStep3}) {
                ++Step;
                if (!Description(Label).isEmpty())
                    Steps << Step;
            }
            return Steps;
        };
        const QString Due1 = QStringLiteral("Dieser Schritt ist an der Reihe.");
        QVERIFY(ShowActive(Form));
        QCOMPARE(Due(), QList<int>{1});
        QCOMPARE(Description(Form->LabelStep1), Due1);
        QCOMPARE(QApplication::focusWidget(), Form->Edit1);
        QCOMPARE(Description(Form->Edit1), QStringLiteral("Hash-Wert des Dialers. Schritt 1: Die Programmdatei des "
                                                          "Anwählprogramms (Dialer) auswählen."));

        const QString File = Dir.filePath(QStringLiteral("a.exe"));
        WriteFile(File, "a");
        Choose(File);
        QCOMPARE(Due(), QList<int>{2});
        QCOMPARE(Form->focusWidget(), Form->ButtonHash);
        QCOMPARE(Description(Form->ButtonHash),
                 QStringLiteral("Schritt 2: Den Hash-Wert der ausgewählten Datei ermitteln. Ausgewählte Datei: %1. "
                                "Die Berechnung des Hash-Wertes starten.").arg(File));
        QCOMPARE(Description(Form->Edit1), QStringLiteral("Hash-Wert des Dialers"));
        QCOMPARE(Form->ButtonHash->toolTip(), QStringLiteral("Die Berechnung des Hash-Wertes starten"));

        Form->ButtonHash->click();
        QCOMPARE(Due(), QList<int>{3});
        QCOMPARE(Form->focusWidget(), Form->EditWebHash);
        const QString Spelled = QStringLiteral("0 B D C, 9 D 2 D, 2 5 6 B, 3 E E 9, D A A E, 3 4 7 B, E 6 F 4, D C 8 3, "
                                               "5 A 4 6, 7 F F E");
        QCOMPARE(Description(Form->EditWebHash),
                 QStringLiteral("Schritt 3: Prüfen, ob der ermittelte Hash-Wert identisch ist. Ermittelter Hash-Wert: ")
                     + Spelled + u'.');
        QCOMPARE(Description(Form->Edit1), QStringLiteral("Hash-Wert des Dialers: ") + Spelled + u'.');
        QCOMPARE(Description(Form->ButtonHash), QStringLiteral("Die Berechnung des Hash-Wertes starten"));
        QCOMPARE(Form->Edit1->toolTip(), QStringLiteral("Hash-Wert des Dialers"));

        // Another file: step 2 again, and the digest is no longer told.
        Choose(File);
        QCOMPARE(Due(), QList<int>{2});
        QCOMPARE(Description(Form->EditWebHash), QString());
        QCOMPARE(Form->focusWidget(), Form->ButtonHash);
    }

    // A path longer than the control: shortened in the middle, so that the file's
    // name stays in sight; whole in its hint, in a copy (keys or menu) and in its
    // accessible description; the accessible name holds what is shown. Tab still
    // passes the control by.
    void LongPathHintAndCopy()
    {
        QString Folder = Dir.path();
        for (int I = 0; I < 8; ++I) // some 330 characters
            Folder += QStringLiteral("/ein recht langer Ordnername Nummer %1").arg(I);
        QVERIFY(QDir().mkpath(Folder));
        const QString Name = QStringLiteral("Dialer <Setup> & Co.exe");
        const QString Path = Folder + u'/' + Name;
        WriteFile(Path, "a");
        QVERIFY(ShowActive(Form));
        Choose(Path);
        QCOMPARE(Form->ChosenPath(), Path);
        QLabel* Shown = Form->StaticTextEXE;
        const QString Text = Shown->text();
        QVERIFY2(Text.endsWith(u'/' + Name), qPrintable(Text));
        QVERIFY2(Text.startsWith(Dir.path()), qPrintable(Text));
        QVERIFY(Text.contains(QChar(0x2026))); // "…"
        QVERIFY(Shown->fontMetrics().horizontalAdvance(Path) > Shown->width());
        QVERIFY(Shown->sizeHint().width() <= Shown->width()); // all of the text is drawn
        QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(Shown);
        QCOMPARE(Accessible->text(QAccessible::Name), QStringLiteral("Ausgewählte Datei: ") + Text);
        QCOMPARE(Accessible->text(QAccessible::Description), Path);
        // What is drawn is the shortened text: the file's name at the right end.
        const QImage Drawn = Shown->grab().toImage();
        QLabel Reference(Shown->parentWidget());
        Reference.setStyle(Shown->style());
        Reference.setFont(Shown->font());
        Reference.setPalette(Shown->palette());
        Reference.setForegroundRole(Shown->foregroundRole());
        Reference.setBackgroundRole(Shown->backgroundRole());
        Reference.setFrameStyle(Shown->frameStyle());
        Reference.setAlignment(Shown->alignment());
        Reference.setTextFormat(Qt::PlainText);
        Reference.setTextInteractionFlags(Shown->textInteractionFlags()); // drawn as a document then
        Reference.setText(Text);
        Reference.setGeometry(Shown->geometry());
        // The text colours differ by a shade, whatever the reason; the glyphs must not.
        const QImage Wanted = Reference.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage Got = Drawn.convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(Got.size(), Wanted.size());
        int Differing = 0;
        for (int Y = 0; Y < Got.height(); ++Y)
            for (int X = 0; X < Got.width(); ++X) {
                const QRgb A = Got.pixel(X, Y), B = Wanted.pixel(X, Y);
                if (qAbs(qRed(A) - qRed(B)) + qAbs(qGreen(A) - qGreen(B)) + qAbs(qBlue(A) - qBlue(B)) > 48)
                    ++Differing;
            }
        QCOMPARE(Differing, 0);

        QVERIFY(ShowActive(Form)); // the offscreen platform activates nothing after the dialog
        QHelpEvent Help(QEvent::ToolTip, Shown->rect().center(), Shown->mapToGlobal(Shown->rect().center()));
        QApplication::sendEvent(Shown, &Help);
        QTRY_VERIFY(QToolTip::isVisible());
        QTextDocument Hint;
        Hint.setHtml(QToolTip::text());
        const QStringList HintLines = Hint.toPlainText().replace(QChar::LineSeparator, u'\n').split(u'\n');
        QCOMPARE(HintLines.join(QString()), Path); // "<Setup>" as it is, not as markup
        QVERIFY(HintLines.size() > 1);
        for (const QString& Line : HintLines.first(HintLines.size() - 1)) // broken after a "/"
            QVERIFY2(Line.endsWith(u'/') && Line.size() <= 80, qPrintable(Line));

        QTest::mouseClick(Shown, Qt::LeftButton, {}, Shown->rect().center());
        QCOMPARE(QApplication::focusWidget(), Shown);
        QTest::keyClick(Shown, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(Shown->selectedText(), Text);
        QApplication::clipboard()->clear();
        QTest::keyClick(Shown, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), Path);
        QCOMPARE(Shown->focusPolicy(), Qt::ClickFocus); // never reached with Tab

        // The context menu: German, and its "Kopieren" copies the whole path too.
        QApplication::clipboard()->clear();
        QStringList Entries;
        QTimer Poll;
        connect(&Poll, &QTimer::timeout, [&] {
            auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!Menu || !Menu->isVisible() || !Entries.isEmpty())
                return;
            for (QAction* Action : Menu->actions())
                Entries << Action->text().section(u'\t', 0, 0);
            Menu->actions().constFirst()->trigger();
            Menu->close();
        });
        Poll.start(5);
        QTest::mouseClick(Form->windowHandle(), Qt::RightButton, {}, Shown->mapTo(Form, Shown->rect().center()));
        QTRY_VERIFY(!Entries.isEmpty() && !QApplication::activePopupWidget());
        QCOMPARE(Entries, (QStringList{QStringLiteral("&Kopieren"), QStringLiteral("Alles auswählen")}));
        QCOMPARE(QApplication::clipboard()->text(), Path);
    }

    // A line break in the name shows as a symbol on one line; the file opened is
    // the one with the break.
    void LineBreakInName()
    {
        const QString Name = QStringLiteral("zwei\nZeilen.exe");
        const QString Path = Dir.filePath(Name);
        WriteFile(Path, "a");
        WriteFile(Dir.filePath(QStringLiteral("zweiZeilen.exe")), "b"); // what dropping the break would open
        PickFromList(Name);
        QCOMPARE(Form->ChosenPath(), Path);
        QCOMPARE(Form->StaticTextEXE->text(), Dir.filePath(QStringLiteral("zwei\u21B5Zeilen.exe")));
        QVERIFY(!Form->StaticTextEXE->wordWrap());
        QVERIFY(Form->StaticTextEXE->sizeHint().height() < 2 * Form->StaticTextEXE->fontMetrics().lineSpacing());
        Form->ButtonHash->click();
        QCOMPARE(Form->Edit1->text(), DigestOfA);
    }
};

int main(int argc, char* argv[])
{
    return RunWindowTest<TFormMainGermanTest>(argc, argv);
}
#include "tst_FormMainGerman.moc"
