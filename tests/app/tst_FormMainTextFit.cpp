// Every text of both windows inside its control, on a 1600 x 1200 screen of
// the density that QT_FONT_DPI gives the offscreen platform (CTest runs this
// at 72, 96, 120, 144, 168 and 192): one table of texts, each measured in its
// control's font against the room inside the control, and the controls'
// extent against the window's inner size. The table goes to the log.
#include <QApplication>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTextDocument>

#include <vector>

#include "AppShell.h"
#include "WindowTestSupport.h"
#include "ScreenDensity.h"
#include "WertspiegelFrmAbout.h"
#include "WertspiegelFrmMain.h"

namespace {

// The widest digest: 40 times the widest hex digit.
const QString WidestDigest(40, QLatin1Char('D'));

struct TRow {
    QString What;
    double Text;  // advance of the text in the control's font, frame margins included
    double Room;  // what the control offers it
};

double Advance(const QWidget* Control, const QString& Text)
{
    return QFontMetricsF(Control->font()).horizontalAdvance(Text);
}

// An edit's text area: its contents rectangle less QLineEdit's own margin of
// 2 pixels on each side. Room to spare: one more digit.
TRow EditRow(const QLineEdit* Edit)
{
    QStyleOptionFrame Option;
    Option.initFrom(Edit);
    Option.lineWidth = Edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &Option, Edit);
    const QRect Contents = Edit->style()->subElementRect(QStyle::SE_LineEditContents, &Option, Edit);
    return {Edit->objectName() + QStringLiteral(" 40 D + one to spare"),
            Advance(Edit, WidestDigest + QLatin1Char('D')), double(Contents.width() - 2 * 2)};
}

// A caption inside the button's contents rectangle (within its bevel), clear
// of it by 2 pixels at 96 pixels per inch on either side.
TRow ButtonRow(const QPushButton* Button, int Density)
{
    const int Margin = ScreenDensity::MulDiv(2, Density, ScreenDensity::LayoutDensity);
    QStyleOptionButton Option;
    Option.initFrom(Button);
    const QRect Contents = Button->style()->subElementRect(QStyle::SE_PushButtonContents, &Option, Button);
    const QString Caption = QString(Button->text()).remove(QLatin1Char('&'));
    return {Button->objectName() + QStringLiteral(" \"") + Caption + QLatin1Char('"'),
            Advance(Button, Caption) + 2 * Margin, double(Contents.width())};
}

// A label sized to its text, which lies wholly inside its parent's inner area.
std::vector<TRow> LabelRows(const QLabel* Label)
{
    const QRect Inner = Label->parentWidget()->contentsRect();
    return {{Label->objectName() + QStringLiteral(" text"), Advance(Label, Label->text()), double(Label->width())},
            {Label->objectName() + QStringLiteral(" right edge in ") + Label->parentWidget()->objectName(),
             double(Label->geometry().right() + 1), double(Inner.right() + 1)},
            {Label->objectName() + QStringLiteral(" bottom edge in ") + Label->parentWidget()->objectName(),
             double(Label->geometry().bottom() + 1), double(Inner.bottom() + 1)}};
}

} // namespace

class TFormMainTextFitTest : public QObject {
    Q_OBJECT

    int Density = 0;

    void Check(const char* Window, const std::vector<TRow>& Rows)
    {
        bool Fits = true;
        for (const TRow& Row : Rows) {
            const bool Fit = Row.Text <= Row.Room;
            qInfo("%d dpi %s: %-52s %7.1f in %5.0f%s", Density, Window, qPrintable(Row.What), Row.Text, Row.Room,
                  Fit ? "" : "  DOES NOT FIT");
            Fits = Fits && Fit;
        }
        QVERIFY(Fits);
    }

private slots:
    void initTestCase()
    {
        SetUpApplication();
        Density = ScreenDensity::ScreenPixelsPerInch();
        const int Injected =
            qEnvironmentVariableIsSet("QT_FONT_DPI") ? qEnvironmentVariableIntValue("QT_FONT_DPI") : 96;
        QCOMPARE(Density, Injected);
    }

    void cleanup()
    {
        VerifyNothingLeft();
    }

    void MainWindowTextsFitTheirControls()
    {
        TFormMain Form;
        Form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Form));
        // Texts as they stand once a digest is shown and compared: step 3 bold.
        Form.Edit1->setText(WidestDigest);
        Form.EditWebHash->setText(WidestDigest);
        TFormMain::SetSubduedLook(Form.LabelStep1);
        TFormMain::SetEmphasisedLook(Form.LabelStep2);
        TFormMain::SetEmphasisedLook(Form.LabelStep3);

        std::vector<TRow> Rows{EditRow(Form.Edit1), EditRow(Form.EditWebHash)};
        for (const QPushButton* Button : {Form.ButtonOpenEXE, Form.ButtonHash, Form.ButtonVergleich,
                                          Form.ButtonClose, Form.ButtonInfo})
            Rows.push_back(ButtonRow(Button, Density));
        for (const QLabel* Label : {Form.LabelStep1, Form.LabelStep2, Form.LabelStep3, Form.Label1, Form.Label2})
            for (const TRow& Row : LabelRows(Label))
                Rows.push_back(Row);

        QStyleOptionGroupBox Option;
        Option.initFrom(Form.GroupBox1);
        Option.text = Form.GroupBox1->title();
        Option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect Title = Form.GroupBox1->style()->subControlRect(QStyle::CC_GroupBox, &Option,
                                                                    QStyle::SC_GroupBoxLabel, Form.GroupBox1);
        Rows.push_back({QStringLiteral("GroupBox1 title's right end"),
                        Title.left() + Advance(Form.GroupBox1, Form.GroupBox1->title()),
                        double(Form.GroupBox1->contentsRect().right() + 1)});

        // The explanation text, wrapped at the memo's width, wholly in view.
        const QTextDocument* Text = Form.Memo1->document();
        Rows.push_back({QStringLiteral("Memo1 text height"),
                        Text->size().height() * QFontMetricsF(Form.Memo1->font()).lineSpacing()
                            + 2 * Text->documentMargin(),
                        double(Form.Memo1->viewport()->height())});

        // The controls within the window, filling it in the proportions of the
        // layout at 96: 545 x 473 of 563 x 524.
        QTest::qWait(20);
        QRect Extent;
        for (const QWidget* Control : Form.ScrollContents->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            Extent |= Control->geometry();
        const QSize Inner = Form.size(), Outer = OuterSize(&Form);
        Rows.push_back({QStringLiteral("controls' width in the window's inner width"), double(Extent.right() + 1),
                        double(Inner.width())});
        Rows.push_back({QStringLiteral("controls' height in the window's inner height"),
                        double(Extent.bottom() + 1), double(Inner.height())});
        Check("main", Rows);
        QVERIFY(!Form.ScrollBox->horizontalScrollBar()->isVisible());
        QVERIFY(!Form.ScrollBox->verticalScrollBar()->isVisible());
        QVERIFY(qAbs(double(Extent.right() + 1) / Outer.width() - 545.0 / 563) < 0.01);
        QVERIFY(qAbs(double(Extent.bottom() + 1) / Outer.height() - 473.0 / 524) < 0.01);
    }

    void AboutTextsFitTheirControls()
    {
        TFormAbout Dialog;
        Dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Dialog));
        std::vector<TRow> Rows{ButtonRow(Dialog.ButtonClose, Density)};
        for (const QLabel* Label : {Dialog.Label2, Dialog.Label3, Dialog.Label4})
            for (const TRow& Row : LabelRows(Label))
                Rows.push_back(Row);
        const QSize Picture = Dialog.Image1->pixmap().size();
        Rows.push_back({QStringLiteral("Image1 picture width"), double(Picture.width()),
                        double(Dialog.Image1->width())});
        Rows.push_back({QStringLiteral("Image1 picture height"), double(Picture.height()),
                        double(Dialog.Image1->height())});
        for (const QWidget* Control : {static_cast<QWidget*>(Dialog.ButtonClose), static_cast<QWidget*>(Dialog.Panel1)}) {
            Rows.push_back({Control->objectName() + QStringLiteral(" right edge in the dialog"),
                            double(Control->geometry().right() + 1), double(Dialog.width())});
            Rows.push_back({Control->objectName() + QStringLiteral(" bottom edge in the dialog"),
                            double(Control->geometry().bottom() + 1), double(Dialog.height())});
        }
        Check("about", Rows);
    }
};

int main(int argc, char* argv[])
{
    return RunWindowTest<TFormMainTextFitTest>(argc, argv);
}
#include "tst_FormMainTextFit.moc"
