#pragma once
// Reading texts from a window as drawn (QWidget::grab()): what lies in an
// area of the picture (its background, the ink that stands out most, the
// strokes), where each control draws its text, and the check that every text
// stands out from what lies behind it as it is meant to. The look tests of
// each system share them.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

// The contrast ratio of the Web's accessibility guidelines, 1 to 21.
double Contrast(QRgb A, QRgb B);
// The largest difference in any channel.
int Distance(QRgb A, QRgb B);
// A colour as it shows over Background: Windows 11's palettes hold partly
// transparent ones.
QRgb Over(const QColor& Colour, QRgb Background);
QString Name(QRgb C);

// What an area of a picture shows: its commonest colour as the background, the
// pixel that stands out most from it as the ink, and the strokes: the pixels
// at least half as far from the background as the ink.
struct TInk {
    QRgb Background = 0, Ink = 0;
    int Strokes = 0;
    int Runs = 0;              // unbroken rows of stroke pixels
    int Left = -1, Right = -1; // the columns the strokes span, in the area
    double Contrast() const { return ::Contrast(Ink, Background); }
    // How wide the strokes lie, across: bold ones wider.
    double Thickness() const { return Runs == 0 ? 0 : double(Strokes) / Runs; }
};
TInk InkIn(const QImage& Picture, const QRect& Area);

// How plainly a field's frame shows: on each of its four sides, the pixel of
// its outer band that stands out most from both the window around the field
// and the field's own colour; the weakest side counts (1 for no frame at all).
double FrameOf(const QImage& Picture, const QRect& Field);

// Where a control draws its text, in its own coordinates: inside the frame,
// bevel or margins that the style draws around it.
QRect TextArea(const QWidget* Control);

enum class TMeant { Read, Faded };

// One text of a window: where it lies in the window, what it is meant to be,
// and the colour it is meant to be drawn in where the window fixes one (over
// the background drawn).
struct TText {
    QString Name;
    QRect Area;
    TMeant Meant;
    std::optional<QColor> Colour;
};
QRect AreaIn(const QWidget* Window, const QWidget* Control);
TText Text(const QWidget* Window, const QWidget* Control, TMeant Meant, std::optional<QColor> Colour = std::nullopt);

// How far the strokes must stand out, and how far, in any channel, a colour
// drawn may lie from the one meant: the cores of the strokes of small text
// are not always wholly covered.
struct TFloors {
    double Read = 0, Faded = 0;
    int InkTolerance = 20;
};

// Measures every text in one picture of its window and checks that each can
// be read as it is meant to; the figures go to the log.
void CheckTexts(const QString& What, const QImage& Picture, const std::vector<TText>& Texts, const TFloors& Floors);
