// The main window's layout and first look on the offscreen platform: every
// control at its laid-out place, with its text and font; the first look of the
// workflow, the laid-out outer size, scrolling only when smaller than the
// controls, and the hints.
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QToolTip>

#include <climits>
#include <utility>
#include <vector>

#include "AppShell.h"
#include "FormMainTest.h"

// Compares the main window with literal expected values: geometry, texts, fonts, colours, scroll
// bars, outer size and hints. The functions share Form and the expected states from the base
// class, and State() condenses the window into a value that one comparison can check.
// ControlsAsLaidOut runs once per row of its table; the others each walk through one topic. Checks
// on plain properties work on the hidden window, while those on frame, scroll bars or hints show
// it first. ColoursFollowTheSystem changes the palette of the whole application, not just of Form,
// and so ends by setting the first one again.
class TFormMainLayoutTest : public TFormMainTest {
    Q_OBJECT

private slots:
    // Qt Test pairs this with ControlsAsLaidOut by the _data suffix and runs that function once
    // for each row added here.
    void ControlsAsLaidOut_data()
    {
        // Names and types of the columns must match the QFETCH lines below, and their order must
        // match the values streamed in Row.
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QString>("Parent");
        QTest::addColumn<QRect>("Geometry");
        QTest::addColumn<QString>("Text");
        QTest::addColumn<int>("PixelHeight");
        QTest::addColumn<bool>("Bold");
        const QString Group = QStringLiteral("GroupBox1");
        const QString Window = QStringLiteral("ScrollContents");
        // The object name doubles as the row's tag, so a failure report names the control
        // concerned.
        auto Row = [](const char* Name, const QString& Parent, QRect R, const QString& Text, int Px, bool Bold) {
            QTest::newRow(Name) << QString::fromLatin1(Name) << Parent << R << Text << Px << Bold;
        };
        // The blanks at both ends of the caption belong to the compared text.
        Row("GroupBox1", Window, {8, 8, 537, 425}, QStringLiteral(" Hash-Wert (digitaler Fingerabdruck) einer Datei ermitteln und vergleichen "), 13, false);
        // The only bold row: the table describes the window at its start, with step 1 as the
        // current one. Rectangles are relative to the parent named in the row, not to the window.
        Row("LabelStep1", Group, {8, 24, 457, 16}, QStringLiteral("Schritt 1: Die Programmdatei des Anwählprogramms (Dialer) auswählen"), 13, true);
        Row("LabelStep2", Group, {8, 109, 339, 16}, QStringLiteral("Schritt 2: Den Hash-Wert der ausgewählten Datei ermitteln"), 13, false);
        Row("Label2", Group, {105, 139, 53, 15}, QStringLiteral("Ergebnis:"), 12, false);
        Row("LabelStep3", Group, {8, 195, 336, 16}, QStringLiteral("Schritt 3: Prüfen, ob der ermittelte Hash-Wert identisch ist"), 13, false);
        Row("Label1", Group, {8, 360, 225, 15}, QStringLiteral("Auf der Webseite angezeigter Hash-Wert:"), 12, false);
        // The ampersand marks the accelerator letter and is part of what text() returns, so a lost
        // accelerator fails the row too.
        Row("ButtonHash", Group, {10, 135, 75, 25}, QStringLiteral("&Berechnen"), 13, false);
        Row("StaticTextEXE", Group, {90, 50, 433, 20}, QString(), 13, false);
        Row("Edit1", Group, {168, 135, 353, 24}, QString(), 13, false);
        // The text stays empty here because it isn't compared for Memo1; FirstLook checks it in
        // full.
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
        auto* W = Form->findChild<QWidget*>(Name);
        QVERIFY(W);
        // findChild searches the whole tree, so a control in the wrong container would still be
        // found; its parent needs a check of its own.
        QCOMPARE(W->parentWidget()->objectName(), Parent);
        // A label's size depends on the font's metrics, so only its position must match exactly.
        // The width may differ from the table by a tenth in integer division: for Label2, 53 / 10
        // is 5, which allows 48 to 58 pixels.
        if (qobject_cast<QLabel*>(W) && W != Form->StaticTextEXE) { // sized to the text
            QCOMPARE(W->pos(), Geometry.topLeft());
            QCOMPARE(W->size(), W->sizeHint());
            QVERIFY(qAbs(W->width() - Geometry.width()) <= Geometry.width() / 10);
        } else {
            QCOMPARE(W->geometry(), Geometry);
        }
        QString Shown;
        // A control that fits none of these casts leaves Shown null; Qt treats a null and an empty
        // string as equal in comparisons.
        if (auto* B = qobject_cast<QAbstractButton*>(W))
            Shown = B->text();
        else if (auto* L = qobject_cast<QLabel*>(W))
            Shown = L->text();
        else if (auto* G = qobject_cast<QGroupBox*>(W))
            Shown = G->title();
        else if (auto* E = qobject_cast<QLineEdit*>(W))
            Shown = E->text();
        if (Name != QLatin1String("Memo1"))
            QCOMPARE(Shown, Text);
        // The digest fields in a fixed-pitch font, in which any 40 digits fit.
        const bool DigestField = Name == QLatin1String("Edit1") || Name == QLatin1String("EditWebHash");
        QCOMPARE(W->font().family(), DigestField ? QStringLiteral("Courier New") : QStringLiteral("Arial"));
        QCOMPARE(W->font().pixelSize(), PixelHeight);
        // font() gives the size that was asked for, QFontInfo the size of the font actually
        // matched. Both must agree, or the pixel layout would not fit the text drawn.
        QCOMPARE(QFontInfo(W->font()).pixelSize(), PixelHeight);
        QCOMPARE(W->font().bold(), Bold);
        // With Qt's default format a label would render text that looks like markup instead of
        // showing it literally.
        if (auto* L = qobject_cast<QLabel*>(W))
            QCOMPARE(L->textFormat(), Qt::PlainText);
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
        // Line breaks and the blanks before some of them are compared as well, so an edit to the
        // wrapping of this text shows up here.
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
        QCOMPARE(Form->Edit1->palette().color(QPalette::Base), Form->palette().color(QPalette::Button));
        QVERIFY(!Form->EditWebHash->isReadOnly());
        // QLineEdit's own limit is 32767 characters, beyond which it cuts text off; this value
        // lifts it.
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
        // Taken before the first change, as it serves both as the second system in Follows and as
        // the palette set at the end.
        const QPalette Light = QApplication::palette();
        QPalette Dark(QColor(0x3C, 0x3C, 0x3C), QColor(0x1E, 0x1E, 0x1E)); // button, window
        Dark.setColor(QPalette::Base, QColor(0x2D, 0x2D, 0x2D));
        for (const QPalette::ColorRole Role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            Dark.setColor(Role, Qt::white);
        // Goes to dark and back to light, so each call leaves the window in the colours it started
        // with and the next step can be taken from there.
        const auto Follows = [&](const TWindowState& Expected) {
            for (const QPalette& System : {Dark, Light}) {
                // It reaches the top-level widget through its window, a moment later.
                QApplication::setPalette(System);
                // Only this check waits. Once the form has the new button colour, the checks after
                // it expect everything else to have followed.
                QTRY_COMPARE(Form->palette().color(QPalette::Button), System.color(QPalette::Button));
                QCOMPARE(State(), Expected);
                QCOMPARE(Form->Edit1->palette().color(QPalette::Base), System.color(QPalette::Button));
                // The viewport is the widget that paints the area behind the text, so its palette
                // is the one that counts.
                QCOMPARE(Form->Memo1->viewport()->palette().color(QPalette::Base), System.color(QPalette::Base));
            }
        };
        Follows(Start());
        // A failing QCOMPARE inside the lambda returns from the lambda only; without this query
        // the test would carry on to the next state.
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
        // Position and size in one comparison, frame included.
        QCOMPARE(Form->frameGeometry(), QRect(311, 218, 563, 524));
        QCOMPARE(OuterSize(Form), QSize(563, 524));
        // The offscreen platform reports a frame once the window is shown; the
        // inner size is what it leaves.
        const QRect Outer = Form->frameGeometry(), Inner = Form->geometry();
        // Makes sure there is a frame at all; without one the outer size would equal the inner
        // size and the checks above could not tell them apart.
        QVERIFY(Outer != Inner);
        QVERIFY(Outer.contains(Inner));
        QVERIFY(!Form->ScrollBox->horizontalScrollBar()->isVisible());
        QVERIFY(!Form->ScrollBox->verticalScrollBar()->isVisible());
    }

    void ScrollsOnlyWhenSmallerThanControls()
    {
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form));
        const QRect Group = Form->GroupBox1->geometry(), Close = Form->ButtonClose->geometry();
        // Too small both ways: GroupBox1 reaches 8 + 537 = 545 pixels across and the lower buttons
        // 448 + 25 = 473 down, so both bars must appear.
        Form->resize(400, 300);
        QTRY_VERIFY(Form->ScrollBox->horizontalScrollBar()->isVisible());
        QVERIFY(Form->ScrollBox->verticalScrollBar()->isVisible());
        Form->resize(900, 800);
        QTRY_VERIFY(!Form->ScrollBox->horizontalScrollBar()->isVisible());
        QVERIFY(!Form->ScrollBox->verticalScrollBar()->isVisible());
        // The controls neither move nor stretch with the window; they keep their places after
        // shrinking and growing.
        QCOMPARE(Form->GroupBox1->geometry(), Group);
        QCOMPARE(Form->ButtonClose->geometry(), Close);
    }

    void OuterSizeHelpers()
    {
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form));
        SetOuterMaximumSize(Form, {600, 560});
        // Beyond the maximum both ways, so 700 by 655 ends as 600 by 560.
        SetOuterSize(Form, {700, 655});
        QCOMPARE(OuterSize(Form), QSize(600, 560));
        // QWIDGETSIZE_MAX is Qt's value for no limit; without lifting the maximum, the next
        // request would be cut down as well.
        SetOuterMaximumSize(Form, {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX});
        SetOuterSize(Form, {703, 655});
        QCOMPARE(OuterSize(Form), QSize(703, 655));
    }

    void HintsOnlyWhereGiven()
    {
        const std::vector<std::pair<QWidget*, QString>> WithHint{
            {Form->ButtonHash, QStringLiteral("Die Berechnung des Hash-Wertes starten")},
            {Form->Edit1, QStringLiteral("Hash-Wert des Dialers")},
            {Form->ButtonOpenEXE, QStringLiteral("Über diese Schaltfläche wählen Sie die zu untersuchende Datei über einen Datei öffnen-Dialog aus")},
            {Form->ButtonVergleich, QStringLiteral("Der berechnete Hash-Wert der ausgewählten Datei wird mit dem eingetragenen Hash-Wert von der Webseite verglichen")},
            {Form->ButtonClose, QStringLiteral("Programm beenden")},
        };
        int Hinted = 0;
        for (QWidget* W : Form->findChildren<QWidget*>())
            if (W->window() == Form) // not the file dialog's own controls
                Hinted += W->toolTip().isEmpty() ? 0 : 1;
        // The total matches the list, and the loop below finds each listed hint in place, so no
        // other control can carry one. findChildren leaves out the form itself, hence the separate
        // check after it.
        QCOMPARE(Hinted, int(WithHint.size()));
        QVERIFY(Form->toolTip().isEmpty());

        Form->ButtonHash->setEnabled(true);
        Form->ButtonVergleich->setEnabled(true);
        QVERIFY(ShowActive(Form));
        for (const auto& [W, Hint] : WithHint) {
            QCOMPARE(W->toolTip(), Hint);
            QCOMPARE(W->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, W), 500);
            // The event is sent straight to the control, so the hint appears without a mouse
            // pointer and without the wake-up delay, which is checked as a style value instead.
            QHelpEvent Help(QEvent::ToolTip, W->rect().center(), W->mapToGlobal(W->rect().center()));
            QApplication::sendEvent(W, &Help);
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), Hint);
            // A limit of four seconds passes only if the hint's display time has been shortened.
            if (W == Form->ButtonOpenEXE) // Qt's own time for this text would be ten seconds
                QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 4000);
        }
    }
};

int main(int argc, char* argv[])
{
    // The class is declared in a source file, so its moc output has to be included after it, at
    // the end.
    return RunWindowTest<TFormMainLayoutTest>(argc, argv);
}
#include "tst_FormMainLayout.moc"
