#include "WertspiegelFrmMain.h"

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QProxyStyle>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolTip>

#include <array>
#include <cstdint>
#include <vector>

#include "AppShell.h"
#include "FileStream.h"
#include "HashRun.h"
#include "OpenWith.h"
#include "ScreenDensity.h"
#include "WertspiegelFrmAbout.h"

TFormMain* FormMain = nullptr;

namespace {

// The layout's text height: the digit 0 in the window font at 96 pixels per
// inch. The layout stores the outer size, which the density layer leaves to
// AdjustToScreenDensity.
constexpr ScreenDensity::TLayoutMetrics Layout{16, false};

constexpr int HintWakeUpMs = 500;
constexpr int HintDurationMs = 2500;

// Hints appear after HintWakeUpMs; Qt reads that delay from the style of the
// widget under the pointer.
class THintStyle : public QProxyStyle {
public:
    THintStyle() : QProxyStyle(QApplication::style()->name()) {}

    int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                  QStyleHintReturn* ReturnData) const override
    {
        if (Hint == QStyle::SH_ToolTip_WakeUpDelay)
            return HintWakeUpMs;
        return QProxyStyle::styleHint(Hint, Option, Widget, ReturnData);
    }
};

// Shows a control's hint for HintDurationMs instead of Qt's length-dependent time.
class THintDuration : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::ToolTip) {
            auto* Widget = static_cast<QWidget*>(Watched);
            const auto* Help = static_cast<QHelpEvent*>(Event);
            QToolTip::showText(Help->globalPos(), Widget->toolTip(), Widget, QRect(), HintDurationMs);
            return true;
        }
        return QObject::eventFilter(Watched, Event);
    }
};

QString UpperAscii(QString Text)
{
    for (QChar& C : Text)
        if (C >= QLatin1Char('a') && C <= QLatin1Char('z'))
            C = QChar(C.unicode() - ('a' - 'A'));
    return Text;
}

} // namespace

TFormMain::TFormMain(QWidget* Parent) : QWidget(Parent)
{
    setupUi(this);
    ScreenDensity::ApplyLayoutFonts(this);
    ScreenDensity::ScaleToScreenDensity(this, Layout, ScreenDensity::ScreenPixelsPerInch());
    ApplyLayoutExtras();

    OpenDialogEXE = new TOpenDialog(this);

    ConnectClick(ButtonHash, this, &TFormMain::ButtonHashClick);
    ConnectClick(ButtonInfo, this, &TFormMain::ButtonInfoClick);
    ConnectClick(ButtonClose, this, &TFormMain::ButtonCloseClick);
    ConnectClick(ButtonOpenEXE, this, &TFormMain::ButtonOpenEXEClick);
    ConnectClick(ButtonVergleich, this, &TFormMain::ButtonVergleichClick);

    // A local file dropped on the window is chosen as by "Auswählen".
    AcceptFileDrops(this, [this](const QString& Path) { ChooseFile(Path); });

    move(DesignPosition);
    SetOuterSize(this, DesignOuterSize);
    FormCreate(this);
}

TFormMain::~TFormMain() = default;

// What the .ui cannot hold besides the pixel font heights (applied with the
// density scaling): the system colours and the hint timing. Labels are sized
// to their text only now, in their scaled fonts.
void TFormMain::ApplyLayoutExtras()
{
    // Labels size themselves to their text, here and whenever their look changes.
    for (QLabel* Label : findChildren<QLabel*>())
        if (Label != StaticTextEXE)
            Label->adjustSize();

    // The button-face colour behind everything, also behind the read-only result.
    for (QWidget* Widget : {static_cast<QWidget*>(this), ScrollBox->viewport(), ScrollContents}) {
        Widget->setBackgroundRole(QPalette::Button);
        Widget->setAutoFillBackground(true);
    }
    QPalette ResultPalette = Edit1->palette();
    ResultPalette.setColor(QPalette::Base, ResultPalette.color(QPalette::Button));
    Edit1->setPalette(ResultPalette);

    auto* HintStyle = new THintStyle;
    HintStyle->setParent(this);
    auto* HintFilter = new THintDuration(this);
    for (QWidget* Widget : std::initializer_list<QWidget*>{ButtonHash, Edit1, ButtonOpenEXE,
                                                           ButtonVergleich, ButtonClose}) {
        Widget->setStyle(HintStyle);
        Widget->installEventFilter(HintFilter);
    }
}

namespace {

// A look sets only the font's style and colour; family and height stay.
void SetLook(QLabel* Label, bool Bold, const QColor& Colour)
{
    QFont Font = Label->font();
    Font.setBold(Bold);
    Label->setFont(Font);
    QPalette Palette = Label->palette();
    Palette.setColor(QPalette::WindowText, Colour);
    Label->setPalette(Palette);
    Label->adjustSize();
}

} // namespace

void TFormMain::SetEmphasisedLook(QLabel* Label)
{
    SetLook(Label, true, QApplication::palette(Label).color(QPalette::WindowText));
}

void TFormMain::SetSubduedLook(QLabel* Label)
{
    SetLook(Label, false, QColor::fromRgb(SubduedColour));
}

void TFormMain::ButtonOpenEXEClick(QObject*)
{
    if (!OpenDialogEXE->Execute())
        return;
    ChooseFile(OpenDialogEXE->FileName);
}

void TFormMain::ChooseFile(const QString& Path)
{
    OpenDialogEXE->FileName = Path; // offered again by the next dialog
    StaticTextEXE->setText(Path);
    SetSubduedLook(LabelStep1);
    SetEmphasisedLook(LabelStep2);
    ButtonHash->setEnabled(true);
}

void TFormMain::ButtonHashClick(QObject*)
{
    DCP_ripemd1601.Init();
    const QString Path = StaticTextEXE->text();
    // Outside the guarded work: an open error goes to the default exception display.
    TFileStream Stream(QFile::encodeName(Path).toStdString(), Path.toStdString());
    // The worker reads, feeds the engine and finishes while this thread keeps the
    // window alive. Cancelled, the window stays as it was before the click.
    const THashRunResult Run = RunHashJob(this, Stream, DCP_ripemd1601, Path, AfterRead);
    if (Run.Outcome == THashJob::TOutcome::Cancelled)
        return;
    try {
        if (Run.Error)
            std::rethrow_exception(Run.Error);
        const std::vector<std::uint8_t>& Digest = Run.Digest;
        static constexpr char Digits[] = "0123456789ABCDEF";
        QString Text;
        for (const std::uint8_t Byte : Digest) {
            Text += QLatin1Char(Digits[Byte >> 4]);
            Text += QLatin1Char(Digits[Byte & 15]);
        }

        Edit1->setText(Text);
        // Where the field is narrower than the digest (away from 96 dpi), its
        // beginning shows, as in an edit control given a new text.
        Edit1->setCursorPosition(0);
        SetSubduedLook(LabelStep2);
        SetEmphasisedLook(LabelStep3);
        QPalette Palette = Memo1->palette();
        Palette.setColor(QPalette::Text, QApplication::palette(Memo1).color(QPalette::WindowText));
        Memo1->setPalette(Palette);
        ButtonVergleich->setEnabled(true);
    } catch (...) {
        Stream.Release();
        ShowMessageBox(TMessageKind::Error, QStringLiteral("Fehler beim Ermitteln des Hash-Wertes."));
    }
}

void TFormMain::ButtonInfoClick(QObject*)
{
    // Should building the dialog fail, FormAbout still names the previous one.
    FormAbout = new TFormAbout(this);
    const QPointer<TFormAbout> Dialog = FormAbout;
    try {
        Dialog->exec();
    } catch (...) {
        if (Dialog)
            Dialog->deleteLater();
        throw; // on to the default exception display
    }
    if (Dialog)
        Dialog->deleteLater();
}

void TFormMain::FormCreate(QObject*)
{
    ScalePending = true;
    DesignDensity = ScreenDensity::LayoutDensity;
}

void TFormMain::FormShow(QObject*)
{
    AdjustToScreenDensity();
}

void TFormMain::showEvent(QShowEvent* Event)
{
    // Qt sends this before the window is mapped, also for the first showing.
    if (!Event->spontaneous())
        FormShow(this);
    QWidget::showEvent(Event);
}

// The density layer scaled the controls but kept the stored outer size; the
// first showing brings the outer size to the screen's density and caps it
// 50 pixels beyond.
void TFormMain::AdjustToScreenDensity()
{
    if (!ScalePending)
        return;
    ScreenDensity::SetWindowPixelsPerInch(this, ScreenDensity::ScreenPixelsPerInch());
    const std::int32_t P = ScreenDensity::WindowPixelsPerInch(this);
    if (P != DesignDensity) {
        const QSize Current = OuterSize(this);
        // 32-bit product, division truncating toward zero.
        const std::int32_t W = P * std::int32_t{Current.width()} / DesignDensity;
        const std::int32_t H = P * std::int32_t{Current.height()} / DesignDensity;
        SetOuterMaximumSize(this, {W + 50, H + 50});
        SetOuterSize(this, {W, H});
    }
    ScalePending = false;
}

void TFormMain::ButtonCloseClick(QObject*)
{
    close();
}

void TFormMain::ButtonVergleichClick(QObject*)
{
    const QString Computed = UpperAscii(Edit1->text());
    const QString Reference = UpperAscii(EditWebHash->text());
    if (!Computed.isEmpty() && Reference.contains(Computed))
        ShowMessageBox(TMessageKind::Information, QStringLiteral("Die Hash-Werte sind identisch."));
    else
        ShowMessageBox(TMessageKind::Warning, QStringLiteral("Die Hash-Werte sind nicht identisch!"));
}
