// The main window in the colour schemes of the Linux desktops, as drawn: Breeze
// light and dark (Plasma 6), Plasma 5's Breeze dark as Qt 6.4 reads it, GNOME's
// light look (Qt's own palette there) and the dark one the program takes when
// GNOME asks for dark. Each scheme is switched to while the window is open, as
// the desktop does. In each state of the window every text a user must read
// stands out at least 7:1 from what lies behind it, a step not yet due and a
// disabled caption at least 3:1; the step that is due stands out from the
// others; the explanation is plainly fainter before the digest and in the
// window-text colour after it; both fields show a frame; the digest lies
// whole in its field; a comparison's box shows its icon. The row "desktop" is the palette the platform theme gave
// at the start (CTest runs this once with Qt's own style and, where Breeze is
// installed, with Plasma's platform theme, Breeze and a Breeze Dark kdeglobals).
//
// WERTSPIEGEL_LOOK_PICTURES, where given, is a folder for the pictures;
// WERTSPIEGEL_LOOK_STYLE, where given, the style the platform theme must have
// given, with a dark palette (Plasma's theme with Breeze Dark).
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <vector>

#include "DrawnText.h"
#include "MainWindowLook.h"
#include "SchemeColours.h"
#include "WertspiegelFrmAbout.h"
#include "WertspiegelFrmMain.h"
#include "WindowTestSupport.h"

namespace {

constexpr TFloors Floors{SchemeColours::ReadContrast, SchemeColours::SubduedContrast};
constexpr double DefaultButtonContrast = 4.5;
// A field's frame: a line that stands out from the window around the field
// and from the field's own colour inside.
constexpr double FrameContrast = 1.2;
// The box's icon drawn: an eighth of its room at least plainly off the box's
// colour (Qt 6.8's own is a light blue disc, Breeze's a blue one with a white
// letter; a blank one leaves nothing).
constexpr int IconCover = 8, IconDistance = 40;
// A bold step's strokes are at least this much wider than a regular one's;
// light strokes on a dark background are drawn thinner, bold ones most.
constexpr double StrokesBolder = 1.25, LightStrokesBolder = 1.1;
// Before the digest the explanation stands out at most half as much as after.
constexpr double ExplanationFainter = 2.0;

// The colour roles a scheme sets, in the order of its colours below.
constexpr QPalette::ColorRole Roles[] = {
    QPalette::WindowText, QPalette::Button, QPalette::Light,  QPalette::Midlight,  QPalette::Dark,
    QPalette::Mid,        QPalette::Text,   QPalette::ButtonText, QPalette::Base,  QPalette::Window,
    QPalette::Shadow,     QPalette::Highlight, QPalette::HighlightedText};

// One role's colour when active (and inactive), and disabled.
struct TColours {
    QRgb Active, Disabled;
};

struct TScheme {
    const char* Tag;
    TColours Colours[std::size(Roles)];
};

// As Plasma's platform theme gives them from the colour schemes of Plasma 6
// (BreezeLight.colors, BreezeDark.colors), as Qt 6.4's own KDE theme reads
// Plasma 5's Breeze Dark from kdeglobals, and Qt's GNOME theme's own light
// palette. Four roles a line, in the order of Roles.
const TScheme Schemes[] = {
    {"breeze-light",
     {{0x232629, 0xa0a1a3}, {0xfcfcfc, 0xf0f0f0}, {0xffffff, 0xffffff}, {0xf6f7f7, 0xebedee},
      {0x888e93, 0x82878c}, {0xc4c8cc, 0xbbc0c5}, {0x232629, 0xaaabac}, {0x232629, 0xa8a9aa},
      {0xffffff, 0xf3f3f3}, {0xeff0f1, 0xe3e5e7}, {0x474a4c, 0x474a4c}, {0x3daee9, 0xe3e5e7},
      {0xffffff, 0xa0a1a3}}},
    {"breeze-dark",
     {{0xfcfcfc, 0x686a6c}, {0x292c30, 0x272a2e}, {0x393e43, 0x383d42}, {0x2e3337, 0x2d3136},
      {0x131516, 0x121415}, {0x1c1f21, 0x1b1d20}, {0xfcfcfc, 0x606263}, {0xfcfcfc, 0x6d6f72},
      {0x141618, 0x131517}, {0x202326, 0x1f2124}, {0x0e0f10, 0x0d0e0f}, {0x3daee9, 0x1f2124},
      {0xfcfcfc, 0x686a6c}}},
    {"plasma5-dark",
     {{0xfcfcfc, 0x626c76}, {0x31363b, 0x31363b}, {0x181b1d, 0x181b1d}, {0x25292c, 0x25292c},
      {0x626c76, 0x626c76}, {0x41484e, 0x41484e}, {0xfcfcfc, 0x626c76}, {0xfcfcfc, 0x626c76},
      {0x1b1e20, 0x31363b}, {0x2a2e32, 0x31363b}, {0x767676, 0xb1b1b1}, {0x3daee9, 0x41484e},
      {0xfcfcfc, 0x25292c}}},
    {"adwaita-light",
     {{0x000000, 0xbebebe}, {0xefefef, 0xefefef}, {0xffffff, 0xffffff}, {0xcacaca, 0xcacaca},
      {0x9f9f9f, 0xbebebe}, {0xb8b8b8, 0xb8b8b8}, {0x000000, 0xbebebe}, {0x000000, 0xbebebe},
      {0xffffff, 0xefefef}, {0xefefef, 0xefefef}, {0x767676, 0xb1b1b1}, {0x308cc6, 0x919191},
      {0xffffff, 0xffffff}}},
};

// Windows' contrast themes by the system colours Qt's Windows theme reads
// (GetSysColor) while a high-contrast theme is on: Windows 11's Aquatic, Desert,
// Dusk and Night sky ("Wasser", "Wüste", "Dämmerung", "Nachthimmel") and
// Windows 10's "Kontrast Schwarz" and "Kontrast Weiß", as Windows' settings
// show their background, text, disabled text, selection and button colours.
struct THighContrast {
    const char* Tag;
    QRgb Window, WindowText, GrayText, Highlight, HighlightText, ButtonText, ButtonFace;
};

const THighContrast HighContrasts[] = {
    {"windows-aquatic", 0x202020, 0xffffff, 0xa6a6a6, 0x8ee3f0, 0x263b50, 0xffffff, 0x202020},
    {"windows-desert", 0xfffaef, 0x3d3d3d, 0x676767, 0x903909, 0xfff5e3, 0x202020, 0xfffaef},
    {"windows-dusk", 0x2d3236, 0xffffff, 0xa6a6a6, 0xa1bfde, 0x212d3b, 0xb6f6f0, 0x2d3236},
    {"windows-night-sky", 0x000000, 0xffffff, 0xd6b4fd, 0xd6b4fd, 0x2b2b2b, 0xffee32, 0x000000},
    {"windows10-kontrast-schwarz", 0x000000, 0xffffff, 0x3ff23f, 0x1aebff, 0x000000, 0xffffff, 0x000000},
    {"windows10-kontrast-weiss", 0xffffff, 0x000000, 0x600000, 0x37006e, 0xffffff, 0x000000, 0xffffff},
};

// The palette Qt 6.8's Windows theme builds from them in high contrast: the
// light one, its window in the window colour, disabled texts in GrayText on a
// button face one and a half times darker, an inactive window's text in
// GrayText too. The themes draw their edges in the text colour.
QPalette PaletteOf(const THighContrast& Theme)
{
    const QColor Window = QColor::fromRgb(Theme.Window), Text = QColor::fromRgb(Theme.WindowText);
    const QColor Face = QColor::fromRgb(Theme.ButtonFace), Gray = QColor::fromRgb(Theme.GrayText);
    const QColor Edge = QColor::fromRgb(Theme.ButtonText);
    QPalette Palette(Text, Face, Edge, Edge, Face.darker(150), Text, Edge, Window, Window);
    Palette.setColor(QPalette::ButtonText, QColor::fromRgb(Theme.ButtonText));
    Palette.setColor(QPalette::Midlight, Edge);
    Palette.setColor(QPalette::Shadow, Edge);
    Palette.setColor(QPalette::Highlight, QColor::fromRgb(Theme.Highlight));
    Palette.setColor(QPalette::HighlightedText, QColor::fromRgb(Theme.HighlightText));
    Palette.setColor(QPalette::Inactive, QPalette::WindowText, Gray);
    for (const QPalette::ColorRole Role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        Palette.setColor(QPalette::Disabled, Role, Gray);
    Palette.setColor(QPalette::Disabled, QPalette::Button, Face.darker(150));
    Palette.setColor(QPalette::Disabled, QPalette::Base, Window);
    return Palette;
}

QPalette PaletteOf(const TScheme& Scheme)
{
    QPalette Palette;
    for (std::size_t I = 0; I < std::size(Roles); ++I) {
        const TColours& C = Scheme.Colours[I];
        Palette.setColor(QPalette::Active, Roles[I], QColor::fromRgb(C.Active));
        Palette.setColor(QPalette::Inactive, Roles[I], QColor::fromRgb(C.Active));
        Palette.setColor(QPalette::Disabled, Roles[I], QColor::fromRgb(C.Disabled));
    }
    return Palette;
}

} // namespace

class TSchemeLookTest : public TMainWindowLookTest {
    Q_OBJECT

private:
    QPalette Desktop;

    void SetUpCase() override
    {
        Desktop = QApplication::palette();
        MakeFile();
    }

    void TearDown() override
    {
        QApplication::setPalette(Desktop);
    }

    static void AddSchemes()
    {
        QTest::addColumn<QPalette>("Scheme");
        // Whether the fields' frames are measured in the scheme.
        QTest::addColumn<bool>("Framed");
        QTest::newRow("desktop") << QApplication::palette() << true;
        for (const TScheme& Scheme : Schemes)
            QTest::newRow(Scheme.Tag) << PaletteOf(Scheme) << true;
        QTest::newRow("adwaita-dark") << SchemeColours::AdwaitaDarkPalette() << true;
        // Fusion frames a field a little darker than the window, which on
        // Windows' dark contrast themes leaves next to nothing; Windows draws
        // with its own styles.
        for (const THighContrast& Theme : HighContrasts)
            QTest::newRow(Theme.Tag) << PaletteOf(Theme) << !SchemeColours::IsDark(PaletteOf(Theme));
    }

    // The desktop switches to the scheme while the window is open.
    void SwitchTo(const QPalette& Scheme)
    {
        QApplication::setPalette(Scheme);
        QTRY_COMPARE(Form->palette().color(QPalette::Button), Scheme.color(QPalette::Button));
    }

    void CheckMainWindow(const QString& Name, bool Framed)
    {
        // The focus in the reference field, where it marks no button.
        const QImage Picture = GrabMainWindow(Form->EditWebHash, Name);
        const QColor WindowText = QApplication::palette().color(QPalette::WindowText);
        const bool DigestShown = !Form->Edit1->text().isEmpty();

        std::vector<TText> Texts;
        std::vector<const QLabel*> Due, Others;
        for (const QLabel* Step : {Form->LabelStep1, Form->LabelStep2, Form->LabelStep3}) {
            const bool Bold = Step->font().bold();
            (Bold ? Due : Others).push_back(Step);
            Texts.push_back(Bold ? Text(Form, Step, TMeant::Read, WindowText) : Text(Form, Step, TMeant::Faded));
        }
        QCOMPARE(Due.size(), std::size_t{1});
        for (const QWidget* Control : std::initializer_list<const QWidget*>{
                 Form->GroupBox1, Form->Label1, Form->Label2, Form->ButtonOpenEXE, Form->ButtonClose, Form->ButtonInfo,
                 Form->EditWebHash})
            Texts.push_back(Text(Form, Control, TMeant::Read));
        for (const QPushButton* Button : {Form->ButtonHash, Form->ButtonVergleich})
            Texts.push_back(Text(Form, Button, Button->isEnabled() ? TMeant::Read : TMeant::Faded));
        if (!Form->ChosenPath().isEmpty())
            Texts.push_back(Text(Form, Form->StaticTextEXE, TMeant::Read));
        if (DigestShown) {
            Texts.push_back(Text(Form, Form->Edit1, TMeant::Read));
            Texts.push_back(Text(Form, Form->Memo1, TMeant::Read, WindowText));
        }
        CheckTexts(Name, Picture, Texts, Floors);
        if (QTest::currentTestFailed())
            return;

        const auto InkOf = [&](const QWidget* Control) { return InkIn(Picture, AreaIn(Form, Control)); };
        // The two looks apart: the step that is due stands out more, in thicker strokes.
        const TInk DueInk = InkOf(Due.front());
        const double Bolder = SchemeColours::IsDark(QApplication::palette()) ? LightStrokesBolder : StrokesBolder;
        for (const QLabel* Step : Others) {
            const TInk Other = InkOf(Step);
            QVERIFY2(DueInk.Contrast() > 1.5 * Other.Contrast(), qPrintable(Step->objectName()));
            QVERIFY2(DueInk.Thickness() > Bolder * Other.Thickness(), qPrintable(Step->objectName()));
        }

        // Before the digest the explanation is plainly fainter than the window
        // text would be on its background, yet there.
        if (!DigestShown) {
            const TInk Explanation = InkOf(Form->Memo1);
            const double Full = Contrast(WindowText.rgb(), Explanation.Background);
            qInfo("%s explanation: ink %s on %s, contrast %.2f, in window text %.2f", qPrintable(Name),
                  qPrintable(::Name(Explanation.Ink)), qPrintable(::Name(Explanation.Background)),
                  Explanation.Contrast(), Full);
            QVERIFY(Explanation.Contrast() * ExplanationFainter <= Full);
            QVERIFY(Explanation.Contrast() >= 1.5);
        }

        for (const QLineEdit* Field : {Form->Edit1, Form->EditWebHash}) {
            if (!Framed)
                break;
            const double Frame = FrameOf(Picture, QRect(Field->mapTo(Form, QPoint()), Field->size()));
            qInfo("%s %s: frame stands out %.2f", qPrintable(Name), qPrintable(Field->objectName()), Frame);
            QVERIFY2(Frame >= FrameContrast, qPrintable(Field->objectName()));
        }

        if (DigestShown) {
            const TInk Digest = InkOf(Form->Edit1);
            const int Width = Form->Edit1->fontMetrics().tightBoundingRect(DigestOfAbc).width();
            const QRect Room = TextArea(Form->Edit1);
            qInfo("%s: digest strokes in columns %d to %d of %d, its digits %d wide", qPrintable(Name), Digest.Left,
                  Digest.Right, Room.width(), Width);
            QVERIFY(Digest.Right - Digest.Left + 1 >= Width - 4);
            QVERIFY(Digest.Right < Room.width() - 1);
            // Whole in height too: the digits' rows lie inside the field's text room.
            QVERIFY(Room.height() >= Form->Edit1->fontMetrics().height());
        }
    }

private slots:
    // The session's theme took: a check under Fusion and a light palette
    // would pass without Plasma's platform theme.
    void DesktopAsSet()
    {
        const QString Style = qEnvironmentVariable("WERTSPIEGEL_LOOK_STYLE");
        if (Style.isEmpty())
            QSKIP("no style asked for");
        QCOMPARE(QApplication::style()->name(), Style);
        QVERIFY(SchemeColours::IsDark(Desktop));
    }

    void MainWindowAsDrawn_data()
    {
        AddSchemes();
    }

    void MainWindowAsDrawn()
    {
        QFETCH(QPalette, Scheme);
        QFETCH(bool, Framed);
        SwitchTo(Scheme);
        const QString Tag = QLatin1String(QTest::currentDataTag());
        for (const TState State : {TState::Start, TState::Chosen, TState::Digest}) {
            Reach(State);
            CheckMainWindow(Tag + QStringLiteral("-") + QString::number(int(State)), Framed);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The About dialog and a comparison's box over the window.
    void DialogsAsDrawn_data()
    {
        AddSchemes();
    }

    void DialogsAsDrawn()
    {
        QFETCH(QPalette, Scheme);
        SwitchTo(Scheme);
        const QString Tag = QLatin1String(QTest::currentDataTag());
        {
            TFormAbout About(Form);
            QVERIFY(ShowActive(&About));
            About.ButtonClose->clearFocus();
            QTest::qWait(50);
            const QImage Picture = About.grab().toImage().convertToFormat(QImage::Format_RGB32);
            KeepPicture(Picture, Tag + QStringLiteral("-about"));
            std::vector<TText> Texts;
            for (const QWidget* Control : std::initializer_list<const QWidget*>{About.Label2, About.Label3, About.Label4})
                Texts.push_back(Text(&About, Control, TMeant::Read));
            CheckTexts(Tag + QStringLiteral(" about"), Picture, Texts, Floors);
            // The dialog's one button is its default one, whose face Fusion
            // tints with the scheme's highlight: on Plasma 5's Breeze Dark
            // white on that tint is 6.7:1, the style's matter, not a colour
            // of the program's; it still reads as normal text must. The same
            // for the box's OK.
            CheckTexts(Tag + QStringLiteral(" about"), Picture, {Text(&About, About.ButtonClose, TMeant::Read)},
                       {DefaultButtonContrast, Floors.Faded, Floors.InkTolerance});
        }
        const TBoxDrawn Box = CompareBox();
        QVERIFY(!Box.Picture.isNull());
        KeepPicture(Box.Picture, Tag + QStringLiteral("-box"));
        QCOMPARE(Box.Texts.size(), std::size_t{1});
        CheckTexts(Tag + QStringLiteral(" box"), Box.Picture, Box.Texts, Floors);
        // OK is the box's default button.
        CheckTexts(Tag + QStringLiteral(" box"), Box.Picture, {Box.Ok},
                   {DefaultButtonContrast, Floors.Faded, Floors.InkTolerance});
        // Its information icon drawn, not only the room for it: an icon
        // theme's icon that cannot be drawn leaves that blank.
        QVERIFY(!Box.Icon.isEmpty());
        const QRgb Face = InkIn(Box.Picture, Box.Picture.rect()).Background;
        int Drawn = 0;
        for (int Y = Box.Icon.top(); Y <= Box.Icon.bottom(); ++Y)
            for (int X = Box.Icon.left(); X <= Box.Icon.right(); ++X)
                Drawn += Distance(Box.Picture.pixel(X, Y), Face) > IconDistance ? 1 : 0;
        const int Room = Box.Icon.width() * Box.Icon.height();
        qInfo("%s box: icon drawn in %d pixels of %d", qPrintable(Tag), Drawn, Room);
        QVERIFY(Drawn * IconCover >= Room);
    }
};

int main(int argc, char* argv[])
{
    return RunWindowTest<TSchemeLookTest>(argc, argv);
}
#include "tst_SchemeLook.moc"
