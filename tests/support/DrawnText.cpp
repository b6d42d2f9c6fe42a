/*
 * Measures texts in a grabbed picture by their pixels. CheckTexts drives this for areas that
 * AreaIn has worked out beforehand from the control's style: InkIn finds background and ink in
 * each area, and their contrast is held against the floors. FrameOf uses InkIn too, for the
 * colours on both sides of a field's edge. Nothing is kept between calls. Widget coordinates serve
 * as picture pixels unscaled, so the picture needs a device pixel ratio of 1.
 */
#include "DrawnText.h"

#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// Undoes the sRGB curve for a channel of 0 to 255. Channel 10 (0.039) still lies on the straight
// part, channel 11 (0.043) takes the power.
double Linear(int Channel)
{
    const double C = Channel / 255.0;
    return C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white 1; alpha is ignored.
double Luminance(QRgb C)
{
    return 0.2126 * Linear(qRed(C)) + 0.7152 * Linear(qGreen(C)) + 0.0722 * Linear(qBlue(C));
}

} // namespace

double Contrast(QRgb A, QRgb B)
{
    const double La = Luminance(A), Lb = Luminance(B);
    // Lighter over darker, so the order of the arguments does not matter. Black on white gives
    // 1.05 / 0.05 = 21, equal colours 1.
    return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

int Distance(QRgb A, QRgb B)
{
    return std::max({std::abs(qRed(A) - qRed(B)), std::abs(qGreen(A) - qGreen(B)), std::abs(qBlue(A) - qBlue(B))});
}

QRgb Over(const QColor& Colour, QRgb Background)
{
    const double A = Colour.alphaF();
    // Rounds to the nearest value: black with alpha 128 over white gives 127 in each channel.
    const auto Mix = [A](int Front, int Back) { return int(std::lround(A * Front + (1 - A) * Back)); };
    return qRgb(Mix(Colour.red(), qRed(Background)), Mix(Colour.green(), qGreen(Background)),
                Mix(Colour.blue(), qBlue(Background)));
}

QString Name(QRgb C)
{
    return QColor(C).name();
}

// Area must lie inside Picture. An empty one counts nothing and returns equal colours with no
// strokes.
TInk InkIn(const QImage& Picture, const QRect& Area)
{
    TInk Result;
    QHash<QRgb, int> Count;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            ++Count[Picture.pixel(X, Y)];
    int Most = 0;
    // Equally common colours are settled by hash order, which is arbitrary, so the background
    // should clearly outnumber the ink.
    for (auto It = Count.cbegin(); It != Count.cend(); ++It)
        if (It.value() > Most) {
            Most = It.value();
            Result.Background = It.key();
        }
    const double Back = Luminance(Result.Background);
    Result.Ink = Result.Background; // where nothing stands out
    double Far = 0;
    for (auto It = Count.cbegin(); It != Count.cend(); ++It)
        if (std::abs(Luminance(It.key()) - Back) > Far) {
            Far = std::abs(Luminance(It.key()) - Back);
            Result.Ink = It.key();
        }
    // In an area of one colour the threshold below would be 0 and every pixel would count as a
    // stroke.
    if (Far == 0)
        return Result;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y) {
        bool InStroke = false;
        for (int X = Area.left(); X <= Area.right(); ++X) {
            // Half the distance leaves out the faint edges of smoothed glyphs: for black on white,
            // greys up to 187 count and 188 does not.
            const bool Stroke = std::abs(Luminance(Picture.pixel(X, Y)) - Back) >= Far / 2;
            if (Stroke) {
                ++Result.Strokes;
                // A run is counted at its first pixel. Strokes in columns 2, 3 and 7 of a row make
                // 3 strokes in 2 runs, a thickness of 1.5.
                Result.Runs += InStroke ? 0 : 1;
                const int Column = X - Area.left();
                Result.Left = Result.Left < 0 ? Column : std::min(Result.Left, Column);
                Result.Right = std::max(Result.Right, Column);
            }
            InStroke = Stroke;
        }
    }
    return Result;
}

double FrameOf(const QImage& Picture, const QRect& Field)
{
    // Read near the right end, clear of the text, which starts beyond the
    // band on the left.
    constexpr int Band = 3, Clear = 8;
    // Reads the rows 3 and 2 pixels above the field, so the picture must reach that far.
    const QRgb Around = InkIn(Picture, QRect(Field.left(), Field.top() - 3, Field.width(), 2)).Background;
    const QRgb Inside = InkIn(Picture, QRect(Field.right() - 2 * Clear, Field.top() + Clear, Clear, 2)).Background;
    const auto Stands = [&](int X, int Y) {
        const QRgb P = Picture.pixel(X, Y);
        // The smaller contrast counts, so a mere change from the window's colour to the field's is
        // no frame.
        return std::min(Contrast(P, Around), Contrast(P, Inside));
    };
    double Left = 1, Right = 1, Top = 1, Bottom = 1;
    const int Middle = Field.center().y(), Column = Field.right() - Clear;
    for (int I = 0; I < Band; ++I) {
        Left = std::max(Left, Stands(Field.left() + I, Middle));
        Right = std::max(Right, Stands(Field.right() - I, Middle));
        Top = std::max(Top, Stands(Column, Field.top() + I));
        Bottom = std::max(Bottom, Stands(Column, Field.bottom() - I));
    }
    return std::min({Left, Right, Top, Bottom});
}

QRect TextArea(const QWidget* Control)
{
    QStyle* Style = Control->style();
    if (const auto* Button = qobject_cast<const QPushButton*>(Control)) {
        QStyleOptionButton Option;
        Option.initFrom(Button);
        Option.text = Button->text();
        const QRect Contents = Style->subElementRect(QStyle::SE_PushButtonContents, &Option, Button);
        const QSize Text = Button->fontMetrics().size(Qt::TextShowMnemonic, Button->text());
        // Clipped, so a text wider than the button does not take in its bevel.
        return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, Text, Contents) & Contents;
    }
    if (const auto* Edit = qobject_cast<const QLineEdit*>(Control)) {
        QStyleOptionFrame Option;
        Option.initFrom(Edit);
        Option.lineWidth = Style->pixelMetric(QStyle::PM_DefaultFrameWidth, &Option, Edit);
        // One pixel further in on each side, as a leftover frame pixel could pass for the ink.
        return Style->subElementRect(QStyle::SE_LineEditContents, &Option, Edit).adjusted(1, 1, -1, -1);
    }
    if (const auto* Memo = qobject_cast<const QPlainTextEdit*>(Control))
        return Memo->viewport()->geometry();
    if (const auto* Box = qobject_cast<const QGroupBox*>(Control)) {
        QStyleOptionGroupBox Option;
        Option.initFrom(Box);
        Option.text = Box->title();
        Option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        return Style->subControlRect(QStyle::CC_GroupBox, &Option, QStyle::SC_GroupBoxLabel, Box);
    }
    return Control->contentsRect();
}

QRect AreaIn(const QWidget* Window, const QWidget* Control)
{
    const QRect Local = TextArea(Control);
    // Window must be an ancestor of Control, or mapTo has no path to follow.
    return QRect(Control->mapTo(Window, Local.topLeft()), Local.size());
}

TText Text(const QWidget* Window, const QWidget* Control, TMeant Meant, std::optional<QColor> Colour)
{
    return {Control->objectName(), AreaIn(Window, Control), Meant, Colour};
}

// QVERIFY2 returns from this function at the first failure, so later texts go unmeasured and the
// caller runs on.
void CheckTexts(const QString& What, const QImage& Picture, const std::vector<TText>& Texts, const TFloors& Floors)
{
    for (const TText& Text : Texts) {
        QVERIFY2(!Text.Area.isEmpty(), qPrintable(What + QLatin1Char(' ') + Text.Name));
        const TInk Ink = InkIn(Picture, Text.Area);
        const QString Line = QStringLiteral("%1 %2: ink %3 on %4, contrast %5, strokes %6 wide")
                                 .arg(What, Text.Name, Name(Ink.Ink), Name(Ink.Background))
                                 .arg(Ink.Contrast(), 0, 'f', 2)
                                 .arg(Ink.Thickness(), 0, 'f', 2);
        qInfo("%s", qPrintable(Line));
        QVERIFY2(Ink.Contrast() >= (Text.Meant == TMeant::Read ? Floors.Read : Floors.Faded), qPrintable(Line));
        if (Text.Colour) {
            // A partly transparent colour is compared as it shows over the background measured,
            // not as given.
            const QRgb Meant = Over(*Text.Colour, Ink.Background);
            QVERIFY2(Distance(Ink.Ink, Meant) <= Floors.InkTolerance,
                     qPrintable(Line + QStringLiteral(", meant ") + Name(Meant)));
        }
    }
}
