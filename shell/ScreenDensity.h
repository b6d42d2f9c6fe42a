// Scaling of a window built from its .ui layout to the screen's density.
//
// The layouts are drawn in pixels at 96 pixels per inch, with fonts given as
// pixel heights. Qt's own high-DPI scaling is switched off for the program
// (DisableToolkitScaling before the QApplication exists), so a window is
// scaled exactly once, by ScaleToScreenDensity, right after setupUi:
//
//   1. the window font's pixel height by density / 96;
//   2. every control's position, size and own font by the same density / 96,
//      and the window's inner size when the layout stores one. Widgets that
//      Qt places (a layout's items, a scroll area's viewport, scroll bars and
//      content widget) keep their geometry; only a minimum size set on them is
//      scaled, so a scroll area's content extent follows its controls.
//
// Controls grow exactly as the window's outer size does, so they fill it in
// the proportions of the layout. They are not scaled by the growth of a line
// height: the original system's figure (the digit 0 of 13 px Arial, 16 px
// high) does not hold for the fonts that stand in for Arial here, whose line
// height grows unevenly with the pixel size, and a line height that grows
// less than the text's advance leaves texts wider than their controls. The
// fonts' pixel heights are rounded, so a text may grow up to a pixel's worth
// more than its control; the layouts leave room for that.
//
// Each scaling starts from the layout as it was before the first one (kept by
// ApplyLayoutFonts), so that a window can be scaled again, when it moves to a
// screen of another density or its screen's density changes
// (FollowScreenDensity), without building on the scaling before.
//
// All rounding goes through MulDiv (halves away from zero).
#pragma once

#include <QtGlobal>

#include <functional>

class QPoint;
class QScreen;
class QWidget;

namespace ScreenDensity {

// Qt 6.4 only (Debian 12): once a window has changed to a screen of another
// density, Qt 6.4 takes every widget's font as set on it and hands no new font
// on to its children; Qt 6.8 hands it on.
constexpr bool QtHandsFontsOnAfterScreenChange = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);

// The density every layout of the program is drawn for.
inline constexpr int LayoutDensity = 96;

// Dynamic property that a layout sets on the window and on every control with
// a font of its own: the font's height in pixels at LayoutDensity. Controls
// without it use their parent's font.
inline constexpr char FontPixelHeightProperty[] = "fontPixelHeight";

// Dynamic property holding a window's pixels per inch (see WindowPixelsPerInch).
inline constexpr char PixelsPerInchProperty[] = "pixelsPerInch";

struct TLayoutMetrics {
    bool StoresInnerSize;  // the layout's window size is its inner (client) size
};

// number * numerator / denominator with a 64-bit intermediate, rounded to the
// nearest integer with halves away from zero; -1 when denominator is 0 or the
// result does not fit an int.
int MulDiv(int Number, int Numerator, int Denominator);

// The logical pixels per inch (vertical, rounded) of `Screen`, by default of
// the primary screen; needs a QGuiApplication.
int ScreenPixelsPerInch(const QScreen* Screen = nullptr);

// The screen that holds `Place`, or the primary screen where none does.
QScreen* ScreenAt(QPoint Place);

// Turns Qt's own high-DPI scaling off; must run before the QApplication is
// constructed. Leaves QT_ENABLE_HIGHDPI_SCALING alone if it is already set.
void DisableToolkitScaling();

// Applies the FontPixelHeightProperty of the window and of its controls,
// parents before children, and keeps the layout's geometry and fonts for
// every later scaling. Run once, right after setupUi.
void ApplyLayoutFonts(QWidget* Window);

// Scales `Window` from its layout, at LayoutDensity, to `Density` (steps 1
// and 2 above) and records `Density` as the window's pixels per inch. Does
// nothing at LayoutDensity to a window that was never scaled to another.
void ScaleToScreenDensity(QWidget* Window, const TLayoutMetrics& Layout, int Density);

// Calls `Rescale` with the density of the window's screen whenever that
// density or the window's device pixel ratio differs from the last it was
// told of, starting from `BuiltFor` and the ratio the window has now: when
// the window moves to another screen or its screen's density changes. Called
// after the event that changed it has been handled, so that a size set there
// is not undone by the system's own resizing of the window.
void FollowScreenDensity(QWidget* Window, int BuiltFor, std::function<void(int Density)> Rescale);

// The window's own pixels per inch, or the screen's while it holds 0.
int WindowPixelsPerInch(const QWidget* Window);

// Stores `PixelsPerInch` as the window's own value, only if it differs from
// the current value and is 0 or at least 36; rescales nothing.
void SetWindowPixelsPerInch(QWidget* Window, int PixelsPerInch);

}  // namespace ScreenDensity
