#pragma once
// Colours that read in the desktop's scheme, light or dark (SchemeColours.cpp):
// the contrast of two colours, the program's fixed grey and silver carried over
// to a dark scheme, disabled captions kept legible, and a dark palette where
// the desktop asks for dark but Qt's platform theme gives a light one.
#include <QColor>
#include <QPalette>

class QApplication;

namespace SchemeColours {

// The looks' fixed colours, chosen for a light window: a step not yet due in
// grey, the explanation before its digest in silver.
constexpr QRgb Grey = qRgb(128, 128, 128);
constexpr QRgb Silver = qRgb(192, 192, 192);

// Contrast floors, text to background: what a user must read, and what is
// subdued on purpose (a step not yet due, a disabled caption).
constexpr double ReadContrast = 7.0;
constexpr double SubduedContrast = 3.0;

// The contrast ratio of the Web's accessibility guidelines, 1 to 21.
double Contrast(const QColor& A, const QColor& B);
// Darker than the text drawn on it.
bool IsDarkBehind(const QColor& Background, const QColor& Text);
bool IsDark(const QPalette& Palette);

// The colour on the way from Background to Text that stands out from
// Background by Ratio; Text itself where even that stands out less.
QColor Towards(const QColor& Background, const QColor& Text, double Ratio);

// The look of a step not yet due (grey 128) and of the explanation before the
// digest (silver), on the backgrounds they lie on in Palette: the fixed colour
// on a light background where it keeps its floor; on a dark one the colour
// that stands out from that background as much as the fixed one does from
// white, between the background and the text.
QColor SubduedStep(const QPalette& Palette);
QColor SubduedExplanation(const QPalette& Palette);
// A disabled button's caption: the scheme's own where it keeps the floor,
// otherwise moved towards the enabled caption until it does.
QColor DisabledCaption(const QPalette& Palette);

// GNOME's dark look (Adwaita's dark colours), for Qt's platform themes that
// report a dark scheme but give a light palette.
QPalette AdwaitaDarkPalette();

// Follows the desktop's light or dark choice, as the settings portal announces
// it (or Qt 6.5 and later hear of it), where the platform theme does not give a
// palette that matches it; also when the desktop switches while the program
// runs. Linux only. Before the first window.
void FollowColourScheme(QApplication& App);

} // namespace SchemeColours
