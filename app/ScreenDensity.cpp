#include "ScreenDensity.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QFontMetrics>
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

int mulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const std::int64_t magnitude = std::llabs(product);
    const std::int64_t divisor = std::llabs(static_cast<std::int64_t>(denominator));
    std::int64_t quotient = (magnitude + divisor / 2) / divisor;
    if ((product < 0) != (denominator < 0))
        quotient = -quotient;
    if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(quotient);
}

int screenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return LayoutDensity;
    return static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
}

void disableToolkitScaling()
{
    // With Qt's scaling on, a 144 dpi screen would get a device pixel ratio of
    // 1.5 on top of the layer's own scaling.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

int textHeight(const QFont& font)
{
    // ascent + descent: the height GetTextExtent-style measuring gives for any
    // single line, "0" included.
    return QFontMetrics(font).height();
}

namespace {

// Widgets that Qt places: a layout's items and the content widget that a
// QScrollArea sizes itself. Scaling their geometry would fight Qt.
bool placedByQt(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    if (!parent)
        return false;
    if (parent->layout() && parent->layout()->indexOf(widget) >= 0)
        return true;
    const auto* area = qobject_cast<const QScrollArea*>(parent->parentWidget());
    return area && area->viewport() == parent && area->widget() == widget;
}

// The window's controls, parents before their children. A scroll area's
// viewport and scroll bars are left to Qt (a QPlainTextEdit's viewport would
// otherwise be scaled twice, with the edit and on its own); of a QScrollArea
// only the content widget and what it holds count.
QList<QWidget*> controlsOf(QWidget* window)
{
    QList<QWidget*> controls;
    QList<QWidget*> pending{window};
    while (!pending.isEmpty()) {
        QWidget* parent = pending.takeFirst();
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(parent)) {
            const auto* scroll = qobject_cast<const QScrollArea*>(area);
            if (scroll && scroll->widget()) {
                controls.append(scroll->widget());
                pending.append(scroll->widget());
            }
            continue;
        }
        for (QObject* child : parent->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget && !widget->isWindow()) {
                controls.append(widget);
                pending.append(widget);
            }
        }
    }
    return controls;
}

bool hasOwnFont(const QWidget* widget)
{
    return widget->property(FontPixelHeightProperty).isValid();
}

int storedFontHeight(const QWidget* widget)
{
    return widget->property(FontPixelHeightProperty).toInt();
}

void setFontHeight(QWidget* widget, int pixels)
{
    const int height = pixels < 1 ? 1 : pixels;
    widget->setProperty(FontPixelHeightProperty, height);
    QFont font = widget->font();
    font.setPixelSize(height);
    widget->setFont(font);
}

// Scales the control's edges rather than its size, so that controls that
// touch or fill their parent still do after rounding.
QRect scaledGeometry(const QRect& r, int numerator, int denominator)
{
    const int left = mulDiv(r.x(), numerator, denominator);
    const int top = mulDiv(r.y(), numerator, denominator);
    const int right = mulDiv(r.x() + r.width(), numerator, denominator);
    const int bottom = mulDiv(r.y() + r.height(), numerator, denominator);
    return {left, top, right - left, bottom - top};
}

}  // namespace

void applyLayoutFonts(QWidget* window)
{
    if (hasOwnFont(window))
        setFontHeight(window, storedFontHeight(window));
    for (QWidget* control : controlsOf(window)) {
        if (hasOwnFont(control))
            setFontHeight(control, storedFontHeight(control));
    }
}

ScaleOutcome scaleToScreenDensity(QWidget* window, const LayoutMetrics& layout, int density)
{
    ScaleOutcome outcome;
    outcome.density = density;
    if (density == LayoutDensity) {
        outcome.textHeight = textHeight(window->font());
        return outcome;
    }

    // A font given in points has been converted with the screen's density by
    // Qt already; only pixel heights are scaled here.
    if (const int pixels = window->font().pixelSize(); pixels > 0)
        setFontHeight(window, mulDiv(pixels, density, LayoutDensity));
    setWindowPixelsPerInch(window, density);
    outcome.textHeight = textHeight(window->font());
    if (outcome.textHeight == layout.textHeight)
        return outcome;

    const int numerator = outcome.textHeight;
    const int denominator = layout.textHeight;
    for (QWidget* control : controlsOf(window)) {
        if (placedByQt(control)) {
            // The content's extent, which decides when scroll bars appear,
            // grows with the controls in it.
            const QSize least = control->minimumSize();
            control->setMinimumSize(mulDiv(least.width(), numerator, denominator),
                                    mulDiv(least.height(), numerator, denominator));
        } else {
            control->setGeometry(scaledGeometry(control->geometry(), numerator, denominator));
        }
        // Controls without a font of their own follow their parent's, already scaled.
        if (hasOwnFont(control))
            setFontHeight(control, mulDiv(storedFontHeight(control), numerator, denominator));
    }
    if (layout.storesInnerSize) {
        window->resize(mulDiv(window->width(), numerator, denominator),
                       mulDiv(window->height(), numerator, denominator));
    }
    outcome.controlsScaled = true;
    return outcome;
}

int windowPixelsPerInch(const QWidget* window)
{
    const int own = window->property(PixelsPerInchProperty).toInt();
    return own != 0 ? own : screenPixelsPerInch();
}

void setWindowPixelsPerInch(QWidget* window, int pixelsPerInch)
{
    if (pixelsPerInch != windowPixelsPerInch(window) && (pixelsPerInch == 0 || pixelsPerInch >= 36))
        window->setProperty(PixelsPerInchProperty, pixelsPerInch);
}

}  // namespace ScreenDensity
