// Scaling of a window built from its .ui layout to the screen's density.
//
// The layouts are drawn in pixels at 96 pixels per inch, with fonts given as
// pixel heights. Qt's own high-DPI scaling is switched off for the program
// (disableToolkitScaling before the QApplication exists), so a window is
// scaled exactly once, by scaleToScreenDensity, right after setupUi:
//
//   1. the window font's pixel height by density / 96;
//   2. if the height of the digit 0 in that font then differs from the
//      layout's stored text height, every control's position, size and own
//      font by new height / stored height, and the window's inner size when
//      the layout stores one. Widgets that Qt places (a layout's items, a
//      scroll area's viewport, scroll bars and content widget) keep their
//      geometry; only a minimum size set on them is scaled, so a scroll
//      area's content extent follows its controls.
//
// All rounding goes through mulDiv (halves away from zero).
#pragma once

class QFont;
class QWidget;

namespace ScreenDensity {

// The density every layout of the program is drawn for.
inline constexpr int LayoutDensity = 96;

// Dynamic property that a layout sets on the window and on every control with
// a font of its own: the font's height in pixels at LayoutDensity. Controls
// without it use their parent's font.
inline constexpr char FontPixelHeightProperty[] = "fontPixelHeight";

// Dynamic property holding a window's pixels per inch (see windowPixelsPerInch).
inline constexpr char PixelsPerInchProperty[] = "pixelsPerInch";

struct LayoutMetrics {
    int textHeight;        // height of the digit 0 in the window font at LayoutDensity
    bool storesInnerSize;  // the layout's window size is its inner (client) size
};

struct ScaleOutcome {
    int density = LayoutDensity;  // the density the window was built for
    int textHeight = 0;           // height of the digit 0 in the scaled window font
    bool controlsScaled = false;  // step 2 ran
};

// number * numerator / denominator with a 64-bit intermediate, rounded to the
// nearest integer with halves away from zero; -1 when denominator is 0 or the
// result does not fit an int.
int mulDiv(int number, int numerator, int denominator);

// The screen's logical pixels per inch (vertical, rounded); needs a
// QGuiApplication.
int screenPixelsPerInch();

// Turns Qt's own high-DPI scaling off; must run before the QApplication is
// constructed. Leaves QT_ENABLE_HIGHDPI_SCALING alone if it is already set.
void disableToolkitScaling();

// Height of the digit 0 in `font`: the height of a single line of text, as
// the text extent of "0" reports it.
int textHeight(const QFont& font);

// Applies the FontPixelHeightProperty of the window and of its controls,
// parents before children. Run once, right after setupUi.
void applyLayoutFonts(QWidget* window);

// Scales the freshly built `window` from LayoutDensity to `density` (steps 1
// and 2 above) and records `density` as the window's pixels per inch. Does
// nothing at LayoutDensity.
ScaleOutcome scaleToScreenDensity(QWidget* window, const LayoutMetrics& layout, int density);

// The window's own pixels per inch, or the screen's while it holds 0.
int windowPixelsPerInch(const QWidget* window);

// Stores `pixelsPerInch` as the window's own value, only if it differs from
// the current value and is 0 or at least 36; rescales nothing.
void setWindowPixelsPerInch(QWidget* window, int pixelsPerInch);

}  // namespace ScreenDensity
