#include "WertspiegelFrmMain.h"

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QProxyStyle>
#include <QScrollBar>
#include <QToolTip>

#include <array>
#include <cstdint>
#include <vector>

#include "AppShell.h"
#include "FileStream.h"

TFormMain* FormMain = nullptr;

namespace {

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
    ApplyLayoutExtras();

    OpenDialogEXE = new TOpenDialog(this);

    ConnectClick(ButtonHash, this, &TFormMain::ButtonHashClick);
    ConnectClick(ButtonClose, this, &TFormMain::ButtonCloseClick);
    ConnectClick(ButtonOpenEXE, this, &TFormMain::ButtonOpenEXEClick);
    ConnectClick(ButtonVergleich, this, &TFormMain::ButtonVergleichClick);

    move(DesignPosition);
    SetOuterSize(this, DesignOuterSize);
}

TFormMain::~TFormMain() = default;

// What the .ui cannot hold: pixel font heights (kept there as the dynamic property
// "fontPixelHeight"), the system colours, and the hint timing.
void TFormMain::ApplyLayoutExtras()
{
    std::vector<QWidget*> Sized{this};
    for (QWidget* Child : findChildren<QWidget*>())
        Sized.push_back(Child);
    for (QWidget* Widget : Sized) {
        const QVariant Height = Widget->property("fontPixelHeight");
        if (Height.isValid()) {
            QFont Font = Widget->font();
            Font.setPixelSize(Height.toInt());
            Widget->setFont(Font);
        }
    }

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

void TFormMain::SetEmphasisedLook(QLabel* Label)
{
    QFont Font = Label->font();
    Font.setBold(true);
    Label->setFont(Font);
    QPalette Palette = Label->palette();
    Palette.setColor(QPalette::WindowText, QApplication::palette(Label).color(QPalette::WindowText));
    Label->setPalette(Palette);
    Label->adjustSize();
}

void TFormMain::SetSubduedLook(QLabel* Label)
{
    QFont Font = Label->font();
    Font.setBold(false);
    Label->setFont(Font);
    QPalette Palette = Label->palette();
    Palette.setColor(QPalette::WindowText, QColor::fromRgb(SubduedColour));
    Label->setPalette(Palette);
    Label->adjustSize();
}

void TFormMain::ButtonOpenEXEClick(QObject*)
{
    if (!OpenDialogEXE->Execute())
        return;
    StaticTextEXE->setText(OpenDialogEXE->FileName);
    SetSubduedLook(LabelStep1);
    SetEmphasisedLook(LabelStep2);
    ButtonHash->setEnabled(true);
}

void TFormMain::ButtonHashClick(QObject*)
{
    DCP_ripemd1601.Init();
    const QString Path = StaticTextEXE->text();
    std::array<std::uint8_t, ReadBlockSize> Buffer{};
    // Outside the guarded work: an open error goes to the default exception display.
    TFileStream Stream(QFile::encodeName(Path).toStdString(), Path.toStdString());
    try {
        HashFileStream(Stream, DCP_ripemd1601, Buffer, AfterRead);
        Stream.Release();
        const auto Length = static_cast<std::size_t>(DCP_ripemd1601.HashSize() / 8);
        std::vector<std::uint8_t> Digest(Length);
        DCP_ripemd1601.Final(Digest.data());
        static constexpr char Digits[] = "0123456789ABCDEF";
        QString Text;
        for (const std::uint8_t Byte : Digest) {
            Text += QLatin1Char(Digits[Byte >> 4]);
            Text += QLatin1Char(Digits[Byte & 15]);
        }

        Edit1->setText(Text);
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
