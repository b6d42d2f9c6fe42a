// The look of the program's windows on Windows' own platform and native styles,
// as drawn (run under Wine on Xvfb, tests/wine/check-windows-look, with Windows'
// version set to 10 and to 11 and the system light and dark): the style Qt
// takes for the system, the two step looks and the explanation in their
// colours, every text standing out from what lies behind it, the fields on
// their colours, the digest whole in its field; and all of it again after the
// system has switched between light and dark while the window was open.
//
// WERTSPIEGEL_WINDOWS (10 or 11) and WERTSPIEGEL_APPS_LIGHT (1 or 0: the
// AppsUseLightTheme value) say how the prefix was set at the start;
// WERTSPIEGEL_CONTRAST_COLOURS=1 that its system colours are those of one of
// Windows' contrast themes (Windows 10, light), which Qt's light palette is
// then to take;
// WERTSPIEGEL_LOOK_PICTURES, where given, is a folder for pictures of what
// was checked.
#include <QApplication>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QOperatingSystemVersion>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "AppShell.h"
#include "DrawnText.h"
#include "MainWindowLook.h"
#include "SchemeColours.h"
#include "ScreenDensity.h"
#include "WertspiegelFrmAbout.h"
#include "WertspiegelFrmMain.h"
#include "WindowTestSupport.h"

namespace {

// Text meant to be read stands out at least as much as normal text must
// (4.5:1); what is faded on purpose (a step not yet due, the explanation
// before its step, a disabled button) no less than the explanation does on a
// white window in the classic look, silver on white (1.8:1).
constexpr TFloors Floors{4.5, 1.6};
// Backgrounds meant to be the same colour: those of Windows 11 are partly
// transparent, and where two of them lie over each other they add up a little.
constexpr int BackgroundTolerance = 6;

QColor WindowText()
{
    return QApplication::palette().color(QPalette::WindowText);
}

bool IsEmphasised(const QLabel* Step)
{
    return Step->font().bold();
}

HWND Handle(const QWidget* Window)
{
    return reinterpret_cast<HWND>(Window->winId());
}

// As Windows' settings do: the value that Qt reads, then the message that
// tells the windows of it.
void SetAppsUseLightTheme(const QWidget* Window, bool Light)
{
    const DWORD Value = Light ? 1 : 0;
    RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                    L"AppsUseLightTheme", REG_DWORD, &Value, sizeof Value);
    SendMessageW(Handle(Window), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
}

bool WindowIsDark()
{
    return QApplication::palette().color(QPalette::Window).lightness() < 128;
}

QColor SystemColour(int Index)
{
    const COLORREF Colour = GetSysColor(Index);
    return QColor(GetRValue(Colour), GetGValue(Colour), GetBValue(Colour));
}

} // namespace

class TWindowsLookTest : public TMainWindowLookTest {
    Q_OBJECT

private:
    int Windows = 0;
    bool StartsLight = true, DarkAtStart = false, ContrastColours = false;

    // Every text of the main window as it stands: the step labels in their
    // looks, the explanation silver until the digest is shown and then in the
    // window-text colour, the fields on their colours, the digest whole.
    void CheckMainWindow(const QString& Name)
    {
        // The focus on a button that is not checked for its look.
        const QImage Picture = GrabMainWindow(Form->ButtonInfo, Name);

        const bool DigestShown = !Form->Edit1->text().isEmpty();
        std::vector<TText> Texts;
        std::vector<const QLabel*> Emphasised, Subdued;
        for (const QLabel* Step : {Form->LabelStep1, Form->LabelStep2, Form->LabelStep3}) {
            const bool Bold = IsEmphasised(Step);
            (Bold ? Emphasised : Subdued).push_back(Step);
            Texts.push_back(Text(Form, Step, Bold ? TMeant::Read : TMeant::Faded,
                                 Bold ? WindowText() : SchemeColours::SubduedStep(QApplication::palette())));
        }
        QCOMPARE(Emphasised.size(), std::size_t{1});
        if (QTest::currentTestFailed())
            return;
        Texts.push_back(Text(Form, Form->Memo1, DigestShown ? TMeant::Read : TMeant::Faded,
                             DigestShown ? WindowText() : SchemeColours::SubduedExplanation(QApplication::palette())));
        // With Wine's theme off for a contrast theme's colours, the Vista style
        // asks that theme for the group box title's colour, in vain, and draws it
        // in whatever the failed call left (#FF6F00 here); a contrast theme on
        // Windows is a theme, which gives the title its colour.
        if (!ContrastColours)
            Texts.push_back(Text(Form, Form->GroupBox1, TMeant::Read));
        for (const QWidget* Control : std::initializer_list<const QWidget*>{
                 Form->Label1, Form->Label2, Form->ButtonOpenEXE, Form->ButtonClose, Form->ButtonInfo})
            Texts.push_back(Text(Form, Control, TMeant::Read));
        for (const QPushButton* Button : {Form->ButtonHash, Form->ButtonVergleich})
            Texts.push_back(Text(Form, Button, Button->isEnabled() ? TMeant::Read : TMeant::Faded));
        Texts.push_back(Text(Form, Form->EditWebHash, TMeant::Read));
        if (!Form->ChosenPath().isEmpty())
            Texts.push_back(Text(Form, Form->StaticTextEXE, TMeant::Read));
        if (DigestShown)
            Texts.push_back(Text(Form, Form->Edit1, TMeant::Read));
        CheckTexts(Name, Picture, Texts, Floors);
        if (QTest::currentTestFailed())
            return;

        const auto InkOf = [&](const QWidget* Control) { return InkIn(Picture, AreaIn(Form, Control)); };
        // The two looks apart: the step that is due stands out more than the
        // others, and in thicker strokes.
        const TInk Due = InkOf(Emphasised.front());
        for (const QLabel* Step : Subdued) {
            const TInk Other = InkOf(Step);
            QVERIFY2(Due.Contrast() > 1.5 * Other.Contrast(), qPrintable(Step->objectName()));
            QVERIFY2(Due.Thickness() > 1.25 * Other.Thickness(), qPrintable(Step->objectName()));
        }

        // The window on the button face, the result too; the explanation and
        // the reference field on the window colour.
        const QRgb Face = InkIn(Picture, QRect(0, 0, Form->width(), ScreenDensity::MulDiv(8, Form->logicalDpiY(), 96)))
                              .Background;
        const QRgb Result = InkOf(Form->Edit1).Background;
        const QRgb Explanation = InkOf(Form->Memo1).Background, Reference = InkOf(Form->EditWebHash).Background;
        qInfo("%s: button face %s, result field %s, explanation %s, reference field %s", qPrintable(Name),
              qPrintable(::Name(Face)), qPrintable(::Name(Result)), qPrintable(::Name(Explanation)),
              qPrintable(::Name(Reference)));
        QVERIFY2(Distance(Result, Face) <= BackgroundTolerance, qPrintable(::Name(Result)));
        QVERIFY2(Distance(Explanation, Reference) <= BackgroundTolerance, qPrintable(::Name(Explanation)));

        // The digest whole in its field: its strokes span the width of the
        // 40 digits, not cut at the field's edge.
        if (DigestShown) {
            const TInk Digest = InkOf(Form->Edit1);
            const int Width = Form->Edit1->fontMetrics().tightBoundingRect(DigestOfAbc).width();
            const int Room = TextArea(Form->Edit1).width();
            qInfo("%s: digest strokes in columns %d to %d of %d, its digits %d wide", qPrintable(Name), Digest.Left,
                  Digest.Right, Room, Width);
            QVERIFY(Digest.Right - Digest.Left + 1 >= Width - 2);
            QVERIFY(Digest.Right < Room - 1);
        }
    }

    void SetUpCase() override
    {
        Windows = qEnvironmentVariableIntValue("WERTSPIEGEL_WINDOWS");
        if (Windows == 0)
            QSKIP("WERTSPIEGEL_WINDOWS not set");
        StartsLight = qEnvironmentVariableIntValue("WERTSPIEGEL_APPS_LIGHT") != 0;
        ContrastColours = qEnvironmentVariableIntValue("WERTSPIEGEL_CONTRAST_COLOURS") != 0;
        MakeFile();
    }

    void SetUp() override
    {
        DarkAtStart = WindowIsDark();
    }

    void TearDown() override
    {
        // The prefix as it was set, for the next test.
        SetAppsUseLightTheme(Form, StartsLight);
        QVERIFY(QTest::qWaitFor([this] { return WindowIsDark() == DarkAtStart; }, 5000));
    }

private slots:
    // Windows 10 in its own style, light as its desktop programs are; Windows 11
    // in its own, dark where the system is set so.
    void StyleOfTheSystem()
    {
        const bool Eleven = QOperatingSystemVersion::current() >= QOperatingSystemVersion::Windows11;
        QCOMPARE(Eleven, Windows == 11);
        QCOMPARE(QApplication::style()->name(), Eleven ? QStringLiteral("windows11") : QStringLiteral("windowsvista"));
        // A contrast theme's colours as Qt's light palette takes them from
        // the system: its window text, and its button face as the window.
        if (ContrastColours) {
            QVERIFY(StartsLight);
            QCOMPARE(WindowText(), SystemColour(COLOR_WINDOWTEXT));
            QCOMPARE(QApplication::palette().color(QPalette::Window), SystemColour(COLOR_BTNFACE));
        }
        QCOMPARE(WindowIsDark(), (Eleven && !StartsLight) || SystemColour(COLOR_BTNFACE).lightness() < 128);
        // Those that show a hint too, with the hint's timing over the same style.
        for (const QWidget* Control : {static_cast<const QWidget*>(Form), static_cast<const QWidget*>(Form->ButtonHash),
                                       static_cast<const QWidget*>(Form->Edit1)}) {
            const auto* Proxy = qobject_cast<const QProxyStyle*>(Control->style());
            QCOMPARE((Proxy ? Proxy->baseStyle() : Control->style())->name(), QApplication::style()->name());
        }
    }

    void MainWindowAsDrawn_data()
    {
        QTest::addColumn<TState>("State");
        QTest::newRow("start") << TState::Start;
        QTest::newRow("chosen") << TState::Chosen;
        QTest::newRow("digest") << TState::Digest;
    }

    void MainWindowAsDrawn()
    {
        QFETCH(TState, State);
        Reach(State);
        CheckMainWindow(QStringLiteral("main-") + QLatin1String(QTest::currentDataTag()));
    }

    // The system switched to the other scheme while the window is open, as
    // the user does in Windows' settings: Windows 11 follows it, Windows 10
    // stays as it was, and every text still reads as it is meant to.
    void MainWindowAfterTheSystemSwitched_data()
    {
        MainWindowAsDrawn_data();
    }

    void MainWindowAfterTheSystemSwitched()
    {
        QFETCH(TState, State);
        Reach(State);
        SetAppsUseLightTheme(Form, !StartsLight);
        QTRY_COMPARE(WindowIsDark(), Windows == 11 ? StartsLight : DarkAtStart);
        CheckMainWindow(QStringLiteral("switched-") + QLatin1String(QTest::currentDataTag()));
    }

    void AboutAsDrawn()
    {
        TFormAbout About(Form);
        QVERIFY(ShowActive(&About));
        About.ButtonClose->clearFocus();
        QTest::qWait(100);
        const QImage Picture = About.grab().toImage().convertToFormat(QImage::Format_RGB32);
        KeepPicture(Picture, QStringLiteral("about"));
        std::vector<TText> Texts;
        for (const QWidget* Control : std::initializer_list<const QWidget*>{About.Label2, About.Label3, About.Label4,
                                                                           About.ButtonClose})
            Texts.push_back(Text(&About, Control, TMeant::Read));
        CheckTexts(QStringLiteral("about"), Picture, Texts, Floors);
    }

    // The box of a comparison: its text and its button.
    void MessageBoxAsDrawn()
    {
        TBoxDrawn Box = CompareBox();
        QVERIFY(!Box.Picture.isNull());
        KeepPicture(Box.Picture, QStringLiteral("box"));
        QCOMPARE(Box.Said, QStringLiteral("Die Hash-Werte sind identisch."));
        Box.Texts.push_back(Box.Ok);
        CheckTexts(QStringLiteral("box"), Box.Picture, Box.Texts, Floors);
    }
};

int main(int argc, char* argv[])
{
    return RunWindowTest<TWindowsLookTest>(argc, argv);
}
#include "tst_WindowsLook.moc"
