#include "SchemeColours.h"

#include "ColourSchemePortal.h"

#include <QApplication>
#include <QStyleHints>

#include <algorithm>
#include <cmath>

namespace SchemeColours {

namespace {

const QColor White(255, 255, 255);

// A scheme's own colour is kept where it reaches the floor with some room,
// since the soft edges of drawn text stand out a little less than the colour;
// one the program makes reaches a little more.
constexpr double KeptFrom = SubduedContrast + 0.3;
constexpr double MadeTo = SubduedContrast + 0.5;

double Linear(double Channel)
{
    return Channel <= 0.04045 ? Channel / 12.92 : std::pow((Channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& C)
{
    return 0.2126 * Linear(C.redF()) + 0.7152 * Linear(C.greenF()) + 0.0722 * Linear(C.blueF());
}

QColor Mix(const QColor& From, const QColor& To, double T)
{
    const auto Channel = [T](int A, int B) { return int(std::lround(A + T * (B - A))); };
    return QColor(Channel(From.red(), To.red()), Channel(From.green(), To.green()), Channel(From.blue(), To.blue()));
}

// Where the fixed colour reaches Kept on a light background it stays; on a
// dark one, or where it falls short, it is carried over: as far from the
// background as it is from white, and at least Made.
QColor CarriedOver(const QColor& Fixed, const QColor& Background, const QColor& Text, double Kept, double Made)
{
    if (!IsDarkBehind(Background, Text) && Contrast(Fixed, Background) >= Kept)
        return Fixed;
    return Towards(Background, Text, std::max(Contrast(Fixed, White), Made));
}

} // namespace

double Contrast(const QColor& A, const QColor& B)
{
    const double La = Luminance(A), Lb = Luminance(B);
    return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

bool IsDarkBehind(const QColor& Background, const QColor& Text)
{
    return Luminance(Background) < Luminance(Text);
}

bool IsDark(const QPalette& Palette)
{
    return IsDarkBehind(Palette.color(QPalette::Window), Palette.color(QPalette::WindowText));
}

QColor Towards(const QColor& Background, const QColor& Text, double Ratio)
{
    if (Contrast(Text, Background) <= Ratio)
        return Text;
    double Low = 0, High = 1;
    for (int Step = 0; Step < 24; ++Step) {
        const double Middle = (Low + High) / 2;
        (Contrast(Mix(Background, Text, Middle), Background) < Ratio ? Low : High) = Middle;
    }
    return Mix(Background, Text, High);
}

// The steps lie on the window's button face.
QColor SubduedStep(const QPalette& Palette)
{
    return CarriedOver(QColor::fromRgb(Grey), Palette.color(QPalette::Active, QPalette::Button),
                       Palette.color(QPalette::Active, QPalette::WindowText), KeptFrom, MadeTo);
}

// The explanation lies on the window colour (Qt's base); faded on purpose
// before its step, it has no floor: on a light background it stays silver.
QColor SubduedExplanation(const QPalette& Palette)
{
    return CarriedOver(QColor::fromRgb(Silver), Palette.color(QPalette::Active, QPalette::Base),
                       Palette.color(QPalette::Active, QPalette::WindowText), 1.0, 1.0);
}

// Styles draw a button's face lighter than the palette's button colour on a
// dark scheme (Fusion's gradient, up to a quarter less contrast): a caption
// measured against the palette's colour needs that much more.
QColor DisabledCaption(const QPalette& Palette)
{
    constexpr double CaptionKept = 4.0, CaptionMade = 4.5;
    const QColor Face = Palette.color(QPalette::Disabled, QPalette::Button);
    const QColor Caption = Palette.color(QPalette::Disabled, QPalette::ButtonText);
    if (Contrast(Caption, Face) >= CaptionKept)
        return Caption;
    return Towards(Face, Palette.color(QPalette::Active, QPalette::ButtonText), CaptionMade);
}

QPalette AdwaitaDarkPalette()
{
    // Adwaita's dark window, view, header and accent colours; the text white,
    // dimmed where disabled, as GTK draws it at half over its lighter buttons.
    const QColor Window(0x22, 0x22, 0x26), View(0x1d, 0x1d, 0x20), Face(0x2e, 0x2e, 0x32), Text(0xff, 0xff, 0xff);
    const QColor Dimmed = Mix(Window, Text, 0.6), Accent(0x35, 0x84, 0xe4);
    QPalette Palette(Text, Face, Face.lighter(150), Face.darker(150), Face.darker(120), Text, Text, View, Window);
    Palette.setColor(QPalette::Shadow, Qt::black);
    Palette.setColor(QPalette::AlternateBase, Mix(View, Window, 0.5));
    Palette.setColor(QPalette::ToolTipBase, View);
    Palette.setColor(QPalette::ToolTipText, Text);
    Palette.setColor(QPalette::PlaceholderText, Dimmed);
    Palette.setColor(QPalette::Highlight, Accent);
    Palette.setColor(QPalette::HighlightedText, Text);
    Palette.setColor(QPalette::Link, QColor(0x78, 0xae, 0xed));
    Palette.setColor(QPalette::LinkVisited, QColor(0xc0, 0x61, 0xcb));
    for (const QPalette::ColorRole Role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        Palette.setColor(QPalette::Disabled, Role, Dimmed);
    Palette.setColor(QPalette::Disabled, QPalette::Highlight, Mix(Window, Accent, 0.5));
    return Palette;
}

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// Qt's colour-scheme hint, where Qt has one. Qt 6.4 only (Debian 12): Qt
// tells neither the desktop's scheme nor a change of it.
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
bool QtSaysDark()
{
    return QGuiApplication::styleHints()->colorScheme() == Qt::ColorScheme::Dark;
}

template <typename Call> void WhenQtSchemeChanges(QApplication& App, Call Then)
{
    QObject::connect(App.styleHints(), &QStyleHints::colorSchemeChanged, &App, Then);
}
#else
bool QtSaysDark()
{
    return false;
}

template <typename Call> void WhenQtSchemeChanges(QApplication&, Call) {}
#endif

// Set while the program's own dark palette stands in for the theme's.
bool OwnDark = false;
TDesktopScheme FromPortal = TDesktopScheme::None;

// The settings portal's word first: Qt's GNOME theme (Qt 6.8 as Qt 6.4)
// hears nothing of GNOME's choice, only Qt's own Adwaita title bar reads it.
bool DesktopWantsDark()
{
    if (FromPortal != TDesktopScheme::None)
        return FromPortal == TDesktopScheme::Dark;
    return QtSaysDark();
}

// Where the palette stays light though the desktop asks for dark (GNOME), the
// program's own dark one stands in.
void MatchColourScheme()
{
    const bool Dark = DesktopWantsDark();
    if (Dark && !OwnDark && !IsDark(QApplication::palette())) {
        OwnDark = true;
        QApplication::setPalette(AdwaitaDarkPalette());
    } else if (!Dark && OwnDark) {
        OwnDark = false;
        QApplication::setPalette(QPalette()); // the theme's again
    }
}
#endif

} // namespace

// Windows is left to its styles: Windows 10's stays light on purpose.
void FollowColourScheme([[maybe_unused]] QApplication& App)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Plasma's platform theme gives the scheme's palette itself and is left
    // alone, also while its portal's notice of a new scheme comes before the
    // theme's new palette: nothing to ask or to watch there.
    if (qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':')).contains(QLatin1String("KDE")))
        return;
    FromPortal = PortalColourScheme();
    MatchColourScheme();
    WatchPortalColourScheme(&App, [](TDesktopScheme Scheme) {
        FromPortal = Scheme;
        MatchColourScheme();
    });
    WhenQtSchemeChanges(App, [] { MatchColourScheme(); });
#endif
}

} // namespace SchemeColours
