#include "ScreenDensity.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QGuiApplication>
#include <QLayout>
#include <QList>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QVariant>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace ScreenDensity {

int MulDiv(int Number, int Numerator, int Denominator)
{
    if (Denominator == 0)
        return -1;
    const std::int64_t Product = static_cast<std::int64_t>(Number) * Numerator;
    const std::int64_t Magnitude = std::llabs(Product);
    const std::int64_t Divisor = std::llabs(static_cast<std::int64_t>(Denominator));
    std::int64_t Quotient = (Magnitude + Divisor / 2) / Divisor;
    if ((Product < 0) != (Denominator < 0))
        Quotient = -Quotient;
    if (Quotient > std::numeric_limits<int>::max() || Quotient < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(Quotient);
}

int ScreenPixelsPerInch()
{
    const QScreen* Screen = QGuiApplication::primaryScreen();
    if (!Screen)
        return LayoutDensity;
    return static_cast<int>(std::lround(Screen->logicalDotsPerInchY()));
}

void DisableToolkitScaling()
{
    // With Qt's scaling on, a 144 dpi screen would get a device pixel ratio of
    // 1.5 on top of the layer's own scaling.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

namespace {

// Widgets that Qt places: a layout's items and the content widget that a
// QScrollArea sizes itself. Scaling their geometry would fight Qt.
bool PlacedByQt(const QWidget* Widget)
{
    const QWidget* Parent = Widget->parentWidget();
    if (!Parent)
        return false;
    if (Parent->layout() && Parent->layout()->indexOf(Widget) >= 0)
        return true;
    const auto* Area = qobject_cast<const QScrollArea*>(Parent->parentWidget());
    return Area && Area->viewport() == Parent && Area->widget() == Widget;
}

// The window's controls, parents before their children. A scroll area's
// viewport and scroll bars are left to Qt (a QPlainTextEdit's viewport would
// otherwise be scaled twice, with the edit and on its own); of a QScrollArea
// only the content widget and what it holds count.
QList<QWidget*> ControlsOf(QWidget* Window)
{
    QList<QWidget*> Controls;
    QList<QWidget*> Pending{Window};
    while (!Pending.isEmpty()) {
        QWidget* Parent = Pending.takeFirst();
        if (const auto* Area = qobject_cast<const QAbstractScrollArea*>(Parent)) {
            const auto* Scroll = qobject_cast<const QScrollArea*>(Area);
            if (Scroll && Scroll->widget()) {
                Controls.append(Scroll->widget());
                Pending.append(Scroll->widget());
            }
            continue;
        }
        for (QObject* Child : Parent->children()) {
            auto* Widget = qobject_cast<QWidget*>(Child);
            if (Widget && !Widget->isWindow()) {
                Controls.append(Widget);
                Pending.append(Widget);
            }
        }
    }
    return Controls;
}

bool HasOwnFont(const QWidget* Widget)
{
    return Widget->property(FontPixelHeightProperty).isValid();
}

int StoredFontHeight(const QWidget* Widget)
{
    return Widget->property(FontPixelHeightProperty).toInt();
}

void SetFontHeight(QWidget* Widget, int Pixels)
{
    const int Height = Pixels < 1 ? 1 : Pixels;
    Widget->setProperty(FontPixelHeightProperty, Height);
    QFont Font = Widget->font();
    Font.setPixelSize(Height);
    Widget->setFont(Font);
}

// Scales the control's edges rather than its size, so that controls that
// touch or fill their parent still do after rounding.
QRect ScaledGeometry(const QRect& R, int Numerator, int Denominator)
{
    const int Left = MulDiv(R.x(), Numerator, Denominator);
    const int Top = MulDiv(R.y(), Numerator, Denominator);
    const int Right = MulDiv(R.x() + R.width(), Numerator, Denominator);
    const int Bottom = MulDiv(R.y() + R.height(), Numerator, Denominator);
    return {Left, Top, Right - Left, Bottom - Top};
}

}  // namespace

void ApplyLayoutFonts(QWidget* Window)
{
    if (HasOwnFont(Window))
        SetFontHeight(Window, StoredFontHeight(Window));
    for (QWidget* Control : ControlsOf(Window)) {
        if (HasOwnFont(Control))
            SetFontHeight(Control, StoredFontHeight(Control));
    }
}

TScaleOutcome ScaleToScreenDensity(QWidget* Window, const TLayoutMetrics& Layout, int Density)
{
    TScaleOutcome Outcome;
    Outcome.Density = Density;
    if (Density == LayoutDensity)
        return Outcome;

    // A font given in points has been converted with the screen's density by
    // Qt already; only pixel heights are scaled here.
    if (const int Pixels = Window->font().pixelSize(); Pixels > 0)
        SetFontHeight(Window, MulDiv(Pixels, Density, LayoutDensity));
    SetWindowPixelsPerInch(Window, Density);

    const int Numerator = Density;
    const int Denominator = LayoutDensity;
    for (QWidget* Control : ControlsOf(Window)) {
        if (PlacedByQt(Control)) {
            // The content's extent, which decides when scroll bars appear,
            // grows with the controls in it.
            const QSize Least = Control->minimumSize();
            Control->setMinimumSize(MulDiv(Least.width(), Numerator, Denominator),
                                    MulDiv(Least.height(), Numerator, Denominator));
        } else {
            Control->setGeometry(ScaledGeometry(Control->geometry(), Numerator, Denominator));
        }
        // Controls without a font of their own follow their parent's, already scaled.
        if (HasOwnFont(Control))
            SetFontHeight(Control, MulDiv(StoredFontHeight(Control), Numerator, Denominator));
    }
    if (Layout.StoresInnerSize) {
        Window->resize(MulDiv(Window->width(), Numerator, Denominator),
                       MulDiv(Window->height(), Numerator, Denominator));
    }
    Outcome.ControlsScaled = true;
    return Outcome;
}

int WindowPixelsPerInch(const QWidget* Window)
{
    const int Own = Window->property(PixelsPerInchProperty).toInt();
    return Own != 0 ? Own : ScreenPixelsPerInch();
}

void SetWindowPixelsPerInch(QWidget* Window, int PixelsPerInch)
{
    if (PixelsPerInch != WindowPixelsPerInch(Window) && (PixelsPerInch == 0 || PixelsPerInch >= 36))
        Window->setProperty(PixelsPerInchProperty, PixelsPerInch);
}

}  // namespace ScreenDensity
