/*
 * Builds a small dialog that shows how far the reading of a file has come, and turns raw byte
 * counts and seconds into its texts. The constructor creates the controls and the layout first,
 * then runs ScaleTo, which uses all of them and runs again when the screen density changes.
 * ShowProgress receives running totals rather than increments, so calls may be skipped without
 * upsetting the figures. Cancelling only rejects the dialog; no computation is stopped here.
 */
#include "WertspiegelFrmProgress.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "AppShell.h"
#include "AppTexts.h"
#include "ScreenDensity.h"

namespace {

// The bar counts in tenths of a per cent, so that a large file moves it smoothly.
constexpr int BarSteps = 1000;

} // namespace

TFormProgress::TFormProgress(QWidget* Parent, const QString& Path) : QDialog(Parent)
{
    setObjectName(QStringLiteral("FormProgress"));
    setWindowTitle(ProgressTitle);
    // A title and a close box (which cancels), no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    LabelFile = new QLabel(this);
    LabelFile->setObjectName(QStringLiteral("LabelFile"));
    // With Qt's automatic format, a file name containing markup would be rendered as rich text.
    LabelFile->setTextFormat(Qt::PlainText);
    LabelFile->setToolTip(Path);
    // Kept whole because ScaleTo shortens it afresh for each density; the label's own text may
    // already have lost its middle.
    FileName = QFileInfo(Path).fileName();

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, BarSteps);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(true);
    ProgressBar->setFormat(QStringLiteral("0\u00A0%"));

    LabelSpeed = new QLabel(SpeedUnknownText, this);
    LabelSpeed->setObjectName(QStringLiteral("LabelSpeed"));
    LabelTimeLeft = new QLabel(TimeLeftUnknownText, this);
    LabelTimeLeft->setObjectName(QStringLiteral("LabelTimeLeft"));

    ButtonCancel = new QPushButton(CancelText, this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setDefault(true);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    Column = new QVBoxLayout(this);
    Column->addWidget(LabelFile);
    Column->addWidget(ProgressBar);
    Column->addWidget(LabelSpeed);
    Column->addWidget(LabelTimeLeft);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(ButtonCancel);
    Column->addLayout(Buttons);
    // Ties the window to the layout's size hint, so it resizes itself after ScaleTo and the user
    // cannot drag it to another size.
    Column->setSizeConstraint(QLayout::SetFixedSize);
    KeepFromMaximising(this);

    // It opens centred on the window that runs the computation.
    const int Density = ScreenDensity::ScreenPixelsPerInch(Parent ? Parent->screen() : nullptr);
    ScaleTo(Density);
    ScreenDensity::FollowScreenDensity(this, Density, [this](int Now) { ScaleTo(Now); });
}

void TFormProgress::ScaleTo(int Density)
{
    const auto Px = [Density](int Pixels) { return ScreenDensity::MulDiv(Pixels, Density, ScreenDensity::LayoutDensity); };
    QFont Font(QStringLiteral("Arial"));
    Font.setPixelSize(Px(13));
    setFont(Font);
    // Qt 6.4 only (Debian 12): given to each control as well.
    if constexpr (!ScreenDensity::QtHandsFontsOnAfterScreenChange)
        for (QWidget* Control : std::initializer_list<QWidget*>{LabelFile, ProgressBar, LabelSpeed, LabelTimeLeft, ButtonCancel})
            Control->setFont(Font);
    // Must follow the font change, since the name is measured with the label's current font. The
    // 360 units limit the name alone; the text before it comes on top.
    LabelFile->setText(ProgressFileText + LabelFile->fontMetrics().elidedText(FileName, Qt::ElideMiddle, Px(360)));
    ProgressBar->setMinimumWidth(Px(360));
    ButtonCancel->setMinimumSize(Px(75), Px(25));
    Column->setContentsMargins(Px(11), Px(11), Px(11), Px(11));
    Column->setSpacing(Px(6));
    ScreenDensity::SetWindowPixelsPerInch(this, Density);
}

QString TFormProgress::SpeedText(double BytesPerSecond)
{
    // Qt's file dialog writes sizes with binary prefixes (QLocale::formattedDataSize:
    // "KiB", "MiB", each 1024 of the one before); the speed follows it.
    constexpr double MiB = 1024.0 * 1024.0;
    return SpeedFormat.arg(QLocale(QLocale::German).toString(BytesPerSecond / MiB, 'f', 1));
}

QString TFormProgress::TimeLeftText(double Seconds)
{
    // Rounded up before the unit is chosen, so 59.2 seconds becomes 60 and reads as 1 minute 0
    // seconds. From an hour on, seconds are dropped: 3725 gives 1 hour 2 minutes.
    const auto Whole = static_cast<long long>(std::ceil(Seconds));
    QString Text;
    if (Whole < 60)
        Text = SecondsText.arg(Whole);
    else if (Whole < 3600)
        Text = MinutesSecondsText.arg(Whole / 60).arg(Whole % 60);
    else
        Text = HoursMinutesText.arg(Whole / 3600).arg(Whole / 60 % 60);
    return TimeLeftPrefix + Text;
}

// Speed is the average since the start. For 256 of 1024 MiB after 2 seconds, the bar stands at
// 250, the text at 25 %, the speed at 128 MiB/s and the time left at 6 seconds.
void TFormProgress::ShowProgress(std::uint64_t Done, std::uint64_t Total, double Seconds)
{
    // A file that grew while read counts as nearly done; the job reports the change.
    const double Share = Total == 0 ? 1.0 : std::min(1.0, static_cast<double>(Done) / static_cast<double>(Total));
    ProgressBar->setValue(static_cast<int>(Share * BarSteps));
    // Truncated, not rounded: 999 of 1000 bytes still shows 99 %.
    ProgressBar->setFormat(QStringLiteral("%1\u00A0%").arg(static_cast<int>(Share * 100)));
    // Without time or bytes there is no speed to divide by; both labels keep their previous texts.
    if (Seconds <= 0 || Done == 0)
        return;
    const double Speed = static_cast<double>(Done) / Seconds;
    LabelSpeed->setText(SpeedText(Speed));
    // The comparison keeps the unsigned subtraction from wrapping round when Done exceeds Total.
    const double Left = Total > Done ? static_cast<double>(Total - Done) / Speed : 0.0;
    LabelTimeLeft->setText(TimeLeftText(Left));
}
