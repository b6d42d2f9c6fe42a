// Step 3 through the window: "Vergleich" answers with the box of its kind and
// changes nothing. The rule itself, row by row, is tested without the window
// (tests/hash/DigestTextTest.cpp); these rows show that the window applies it
// to the fields as they are, of any length, and to a wrapped value as Ctrl+V
// pastes it. No verdict on a file not hashed, and the focus once "Vergleich"
// is taken away.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <vector>

#include "FormMainTest.h"

class TFormMainCompareTest : public TFormMainTest {
    Q_OBJECT

private slots:
    void Compare_data()
    {
        QTest::addColumn<QString>("Reference");
        QTest::addColumn<bool>("Identical");
        const QString D = DigestOfA;
        QTest::newRow("equal") << D << true;
        QTest::newRow("lower case") << D.toLower() << true;
        // Only the digest as a number of its own: no hexadecimal digit adjoins it.
        QTest::newRow("further digits") << D + QStringLiteral("0123") << false;
        QTest::newRow("empty") << QString() << false;
        // Unicode upper-casing would turn the ligature into "FF" and so into a match.
        QTest::newRow("ligature ff") << D.toLower().replace(QStringLiteral("ff"), QStringLiteral("\uFB00")) << false;
        QTest::newRow("a million characters") << QString(500000, u'x') + D.toLower() + QString(500000 - D.size(), u'y') << true;
    }

    void Compare()
    {
        QFETCH(QString, Reference);
        QFETCH(bool, Identical);
        Choose(File(QStringLiteral("compare.exe"), "a"));
        QVERIFY(Click(Form->ButtonHash).empty());
        Form->EditWebHash->setText(Reference);
        QCOMPARE(Form->EditWebHash->text(), Reference); // no length limit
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

    // A value copied from a narrow column, wrapped between its groups, pasted
    // with Ctrl+V: the one-line field keeps the line breaks in its text but
    // draws them as blanks, so the user sees the value grouped by blanks, and
    // the rule takes it so.
    void PastedWrappedValueAgrees()
    {
        Choose(File(QStringLiteral("wrapped.exe"), "a"));
        QVERIFY(Click(Form->ButtonHash).empty());
        QVERIFY(ShowActive(Form));
        const QString D = DigestOfA;
        const QString Wrapped = D.left(8) + u' ' + D.mid(8, 8) + QStringLiteral("\r\n") + D.mid(16, 8) + u' '
            + D.mid(24, 8) + u'\n' + D.mid(32);
        QApplication::clipboard()->setText(Wrapped);
        Form->EditWebHash->setFocus();
        QTest::keyClick(Form->EditWebHash, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Form->EditWebHash->text(), Wrapped);
        // As drawn, the same as the value with a blank for each CR and LF
        // (without focus, so that no blinking cursor differs; the cursor stays
        // at the end, and with it what the field shows of the value).
        Form->EditWebHash->clearFocus();
        const QImage Pasted = Form->EditWebHash->grab().toImage();
        Form->EditWebHash->setText(QString(Wrapped).replace(u'\r', u' ').replace(u'\n', u' '));
        const QImage Blanks = Form->EditWebHash->grab().toImage();
        QCOMPARE(Pasted, Blanks);
        Form->EditWebHash->setText(Wrapped);
        const std::vector<TBoxSeen> Boxes = Click(Form->ButtonVergleich);
        QCOMPARE(Boxes.size(), std::size_t(1));
        QCOMPARE(Boxes[0].Text, QStringLiteral("Die Hash-Werte sind identisch."));
    }

    // Another file chosen after a digest: the earlier digest can no longer be
    // taken for a verdict on it, neither by the button nor by the handler.
    void NoVerdictOnAFileNotHashed()
    {
        Choose(File(QStringLiteral("shown.exe"), "a"));
        QVERIFY(Click(Form->ButtonHash).empty());
        Choose(File(QStringLiteral("other.exe"), "abc"));
        Form->EditWebHash->setText(DigestOfA.toLower());
        QVERIFY(Click(Form->ButtonVergleich).empty());
        TBoxRecorder Closer;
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
        Choose(File(QStringLiteral("second.exe"), "b"));
        QVERIFY(!Form->ButtonVergleich->isEnabled());
        QCOMPARE(Form->focusWidget(), static_cast<QWidget*>(Form->ButtonHash));
        QVERIFY(ShowActive(Form));
        TBoxRecorder Closer;
        QTest::keyClick(Form->windowHandle(), Qt::Key_Space); // as from the keyboard
        QVERIFY(Form->isVisible());
        QCOMPARE(Form->Edit1->text(), OpenSslDigest("b"));
    }
};

int main(int argc, char* argv[])
{
    return RunWindowTest<TFormMainCompareTest>(argc, argv);
}
#include "tst_FormMainCompare.moc"
