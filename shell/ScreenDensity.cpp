#include "ScreenDensity.h"
#include "AttachedHelper.h"
#include "CoalescedCall.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QList>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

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

int ScreenPixelsPerInch(const QScreen* Screen)
{
    if (!Screen)
        Screen = QGuiApplication::primaryScreen();
    if (!Screen)
        return LayoutDensity;
    return static_cast<int>(std::lround(Screen->logicalDotsPerInchY()));
}

QScreen* ScreenAt(QPoint Place)
{
    QScreen* Screen = QGuiApplication::screenAt(Place);
    return Screen ? Screen : QGuiApplication::primaryScreen();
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
    QFont Font = Widget->font();
    Font.setPixelSize(Pixels < 1 ? 1 : Pixels);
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

// The window as its layout built it, before any scaling: what every scaling
// starts from. A child of the window, found by its name.
class TLayoutRecord : public QObject {
public:
    struct TControl {
        QPointer<QWidget> Widget;
        QRect Geometry;
        QSize Minimum;
        int FontHeight = 0;  // 0: the parent's font
    };

    explicit TLayoutRecord(QWidget* Window) : QObject(Window)
    {
        setObjectName(QStringLiteral("LayoutRecord"));
        WindowFont = Window->font().pixelSize();
        WindowSize = Window->size();
        for (QWidget* Control : ControlsOf(Window))
            Controls.push_back({Control, Control->geometry(), Control->minimumSize(),
                                HasOwnFont(Control) ? StoredFontHeight(Control) : 0});
    }

    static TLayoutRecord* Of(QWidget* Window)
    {
        return AttachedHelper<TLayoutRecord>(Window, [Window] { return new TLayoutRecord(Window); });
    }

    // The layout's font height of `Widget`, its own or the nearest parent's
    // in pixels; 0 for a font in points.
    int FontHeightOf(const QWidget* Widget) const
    {
        for (; Widget; Widget = Widget->parentWidget()) {
            if (Widget == parent())
                return WindowFont;
            for (const TControl& Control : Controls)
                if (Control.Widget == Widget && Control.FontHeight > 0)
                    return Control.FontHeight;
        }
        return WindowFont;
    }

    int WindowFont = 0;  // pixels; 0 for a font in points
    QSize WindowSize;
    std::vector<TControl> Controls;
    bool ScaledAway = false;  // last scaled to another density than the layout's
};

// Tells a window of the density of the screen it is on (FollowScreenDensity).
class TDensityFollower : public QObject {
public:
    TDensityFollower(QWidget* Window, int BuiltFor, std::function<void(int)> Rescale_)
        : QObject(Window), Target(Window), Told(BuiltFor), ToldRatio(Window->devicePixelRatioF()),
          Rescale(std::move(Rescale_))
    {
        Window->installEventFilter(this);
        Hook();
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        // The window's handle, and with it its screen, comes with its first showing.
        if (Watched == Target && (Event->type() == QEvent::Show || Event->type() == QEvent::WinIdChange))
            Hook();
        return QObject::eventFilter(Watched, Event);
    }

private:
    void Hook()
    {
        QWindow* Handle = Target->windowHandle();
        if (!Handle || Handle == Hooked)
            return;
        if (Hooked)
            disconnect(Hooked, nullptr, this, nullptr);
        Hooked = Handle;
        connect(Handle, &QWindow::screenChanged, this, &TDensityFollower::Watch);
        Watch(Handle->screen());
    }

    void Watch(QScreen* Screen)
    {
        disconnect(ScreenWatch);
        if (Screen)
            ScreenWatch = connect(Screen, &QScreen::logicalDotsPerInchChanged, this, &TDensityFollower::CheckLater);
        CheckLater();
    }

    void CheckLater() { DensityCheck.Request(); }

    void CheckDensity()
    {
        if (!Target || !Hooked)
            return;
        const int Density = ScreenPixelsPerInch(Hooked->screen());
        const qreal Ratio = Target->devicePixelRatioF();
        if (Density == Told && Ratio == ToldRatio)
            return;
        Told = Density;
        ToldRatio = Ratio;
        Rescale(Density);
    }

    QPointer<QWidget> Target;
    QPointer<QWindow> Hooked;
    QMetaObject::Connection ScreenWatch;
    int Told;
    qreal ToldRatio;
    std::function<void(int)> Rescale;
    TCoalescedCall DensityCheck{this, [this] { CheckDensity(); }};
};

}  // namespace

void ApplyLayoutFonts(QWidget* Window)
{
    if (HasOwnFont(Window))
        SetFontHeight(Window, StoredFontHeight(Window));
    for (QWidget* Control : ControlsOf(Window)) {
        if (HasOwnFont(Control))
            SetFontHeight(Control, StoredFontHeight(Control));
    }
    TLayoutRecord::Of(Window);
}

void ScaleToScreenDensity(QWidget* Window, const TLayoutMetrics& Layout, int Density)
{
    TLayoutRecord* Record = TLayoutRecord::Of(Window);
    if (Density == LayoutDensity && !Record->ScaledAway)
        return;

    // A font given in points has been converted with the screen's density by
    // Qt already; only pixel heights are scaled here.
    if (Record->WindowFont > 0)
        SetFontHeight(Window, MulDiv(Record->WindowFont, Density, LayoutDensity));
    SetWindowPixelsPerInch(Window, Density);

    const int Numerator = Density;
    const int Denominator = LayoutDensity;
    for (const TLayoutRecord::TControl& Control : Record->Controls) {
        if (!Control.Widget)
            continue;
        if (PlacedByQt(Control.Widget)) {
            // The content's extent, which decides when scroll bars appear,
            // grows with the controls in it.
            Control.Widget->setMinimumSize(MulDiv(Control.Minimum.width(), Numerator, Denominator),
                                           MulDiv(Control.Minimum.height(), Numerator, Denominator));
        } else {
            Control.Widget->setGeometry(ScaledGeometry(Control.Geometry, Numerator, Denominator));
        }
    }
    // Controls with a font of their own get theirs scaled; the others, Qt's
    // parts of controls among them, take their parent's.
    for (QWidget* Widget : Window->findChildren<QWidget*>()) {
        if (Widget->window() != Window)
            continue;
        // Qt 6.4 only (Debian 12): those without a font of their own are given
        // their parent's too.
        if (QtHandsFontsOnAfterScreenChange && !HasOwnFont(Widget))
            continue;
        if (const int Height = Record->FontHeightOf(Widget); Height > 0)
            SetFontHeight(Widget, MulDiv(Height, Numerator, Denominator));
    }
    // A label that never had a text keeps the size hint of the font it had
    // before (Qt 6.4 and 6.8 renew it on a font change only for text labels);
    // setting its word wrap anew renews it.
    for (QLabel* Label : Window->findChildren<QLabel*>())
        Label->setWordWrap(Label->wordWrap());
    if (Layout.StoresInnerSize) {
        Window->resize(MulDiv(Record->WindowSize.width(), Numerator, Denominator),
                       MulDiv(Record->WindowSize.height(), Numerator, Denominator));
    }
    Record->ScaledAway = Density != LayoutDensity;
}

void FollowScreenDensity(QWidget* Window, int BuiltFor, std::function<void(int Density)> Rescale)
{
    new TDensityFollower(Window, BuiltFor, std::move(Rescale));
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
